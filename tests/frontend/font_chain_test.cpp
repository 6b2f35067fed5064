/*
 * Checks how text is cut into runs by the font face that draws it, and which three font files the
 * lookup returns. The first test opens a whole chain between TTF_Init and TTF_Quit and compares
 * its runs with short samples. The other two only call the static lookup, once with fontconfig
 * pointed at an empty configuration and once with the machine's own, and expect the same three
 * families in the same order.
 */
#include "frontend/font_chain.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

TEST(FontChainTest, ChoosesAFaceForEveryScript) {
    ASSERT_EQ(TTF_Init(), 0);
    {
        // The inner block ends the chain's life before TTF_Quit runs, because SDL_ttf fonts must
        // not be closed after the library has shut down.
        FontChain chain;
        ASSERT_TRUE(chain.Open());
        ASSERT_GE(chain.faceCount(), 3u)
            << "the Noto CJK, Lohit Devanagari and DejaVu fonts are installed by install-deps";
        struct Case {
            const char* sample;
            const char* file;  // part of the face's file name
        };
        const Case cases[] = {
            {"Sergeant", "NotoSansCJK"}, {"Сержант", "NotoSansCJK"},  {"병장", "NotoSansCJK"},
            {"軍曹", "NotoSansCJK"},     {"ぐんそう", "NotoSansCJK"}, {"सार्जेंट", "Lohit-Devanagari"},
        };
        for (const auto& c : cases) {
            auto runs = chain.SplitByFace(c.sample);
            ASSERT_EQ(runs.size(), 1u) << c.sample;
            EXPECT_NE(chain.faceFile(runs[0].face).find(c.file), std::string::npos) << c.sample;
            EXPECT_EQ(runs[0].text, c.sample);
        }
        // Mixed scripts split into runs that rebuild the text.
        auto runs = chain.SplitByFace("Rank सार्जेंट 3");
        std::string joined;
        for (auto& r : runs) joined += r.text;
        EXPECT_EQ(joined, "Rank सार्जेंट 3");
        // Only a lower bound: Latin and Devanagari need different faces, while the run that the
        // spaces and the digit join is left open.
        EXPECT_GE(runs.size(), 2u);
        // The literal is split because a hex escape takes every hex digit after it, so "\xFFb"
        // would be read as one escape.
        EXPECT_EQ(FontChain::DecodeUtf8("a\xFF"
                                        "b")
                      .size(),
                  3u);  // a broken byte is one replacement
    }
    TTF_Quit();
}

TEST(FontChainTest, FallsBackToTheDebianPathsWhenFontconfigKnowsNoFonts) {
    // A configuration with no font folders: fontconfig matches nothing.
    const std::string conf = ::testing::TempDir() + "font_chain_empty_fonts.conf";
    {
        FILE* f = std::fopen(conf.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
        std::fclose(f);
    }
    const char* before = std::getenv("FONTCONFIG_FILE");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string keep = before ? before : "";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    const std::vector<std::string> files = FontChain::FindFontFiles();
    if (before) {
        setenv("FONTCONFIG_FILE", keep.c_str(), 1);
    } else {
        unsetenv("FONTCONFIG_FILE");
    }
    std::remove(conf.c_str());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
    EXPECT_EQ(files[1], "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf");
    EXPECT_EQ(files[2], "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
}

TEST(FontChainTest, FontconfigFindsTheSameFaces) {
    const std::vector<std::string> files = FontChain::FindFontFiles();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_NE(files[0].find("NotoSansCJK"), std::string::npos) << files[0];
    EXPECT_NE(files[1].find("Lohit-Devanagari"), std::string::npos) << files[1];
    EXPECT_NE(files[2].find("DejaVuSans-Bold"), std::string::npos) << files[2];
}
