/*
 * Checks that resource text comes out as UTF-8 without its byte order mark, and that a load by
 * name reads the matching .xml file under the root or returns an empty result.
 */
#include "platform/core/resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/testing/harness.h"

TEST(ResourcesTest, ByteOrderMarksAreDecoded) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // The UTF-16 strings contain zero bytes, so they pass their length: 10 is a 2-byte mark plus
    // four 2-byte characters.
    const Case cases[] = {
        {"plain UTF-8", "<a>\xEB\xB3\x91</a>", "<a>\xEB\xB3\x91</a>"},
        {"UTF-8 mark", "\xEF\xBB\xBF<a/>", "<a/>"},
        {"UTF-16 LE", std::string("\xFF\xFE<\0a\0/\0>\0", 10), "<a/>"},
        {"UTF-16 BE", std::string("\xFE\xFF\0<\0a\0/\0>", 10), "<a/>"},
        // U+1F396 (a military medal) as a surrogate pair, little endian.
        {"surrogate pair", std::string("\xFF\xFE\x3C\xD8\x96\xDF", 6), "\xF0\x9F\x8E\x96"},
        {"lone surrogate", std::string("\xFF\xFE\x3C\xD8", 4), "\xEF\xBF\xBD"},
        {"odd trailing byte",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Resources::DecodeText(c.bytes), c.text) << c.name;
}

TEST(ResourcesTest, LoadTextFromTheRootAndMissingOnesLogOnce) {
    Harness h;
    Resources::SetRoot(h.dataDir());
    {
        // The inner scope closes the file, so its bytes are written out before LoadText reads
        // them.
        std::ofstream out(h.dataDir() + "/Table.xml", std::ios::binary);
        out << "\xEF\xBB\xBF<root/>";
    }
    auto text = Resources::LoadText("Table");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "<root/>");
    EXPECT_FALSE(Resources::LoadText("Nothing"));
    EXPECT_FALSE(Resources::LoadText("Nothing"));
    EXPECT_EQ(h.LogCount("Missing resource Nothing"), 1u);
    Resources::ResetForTests();
}
