#include "frontend/font_chain.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

TEST(FontChainTest, ChoosesAFaceForEveryScript) {
    ASSERT_EQ(TTF_Init(), 0);
    {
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
        EXPECT_GE(runs.size(), 2u);
        EXPECT_EQ(FontChain::DecodeUtf8("a\xFF"
                                        "b")
                      .size(),
                  3u);  // a broken byte is one replacement
    }
    TTF_Quit();
}
