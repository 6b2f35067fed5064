/*
 * Checks UTF-8 decoding, repair and validation against one table, so that the three agree on which
 * bytes are broken. Each case gives raw bytes and the code points expected from them, and the loop
 * also rebuilds the repaired text from those code points.
 */
#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<char32_t> expected;
};

constexpr char32_t R = 0xFFFD;

}  // namespace

TEST(Utf8Test, BrokenInputBecomesOneReplacementPerMaximalSubpart) {
    // A broken run is replaced as a whole only while it could still begin a valid character: F0 9F
    // 8E is one replacement. In F4 90 80 80 the second byte already passes the limit of 8F after
    // F4, so all four bytes count singly.
    const std::vector<DecodeCase> cases = {
        {"ascii", "ab", {'a', 'b'}},
        {"two, three and four bytes",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\x96",
         {0xE9, 0x20AC, 0x1F396}},
        {"last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"just below the surrogates", "\xED\x9F\xBF", {0xD7FF}},
        {"just above the surrogates", "\xEE\x80\x80", {0xE000}},
        {"a real U+FFFD stays one", "\xEF\xBF\xBD", {R}},
        {"lone continuation",
         "a\x80"
         "b",
         {'a', R, 'b'}},
        {"lead past U+10FFFF (F6)", "\xF6\xBD\x96\x81", {R, R, R, R}},
        {"lead F5", "\xF5\x80", {R, R}},
        {"F4 above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"overlong NUL", "\xC0\x80", {R, R}},
        {"overlong C1", "\xC1\xBF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"cut at the end", "a\xE2\x82", {'a', R}},
        {"cut four-byte at the end", "\xF0\x9F\x8E", {R}},
        {"FF and FE", "\xFF\xFE", {R, R}},
        // The example of the Unicode standard's table of maximal subparts.
        {"standard example",
         "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {0x61, R, R, R, 0x62, R, 0x63, R, R, 0x64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
        // Replacing and decoding agree: the replaced text decodes to the same
        // code points and is itself valid.
        const std::string fixed = ToValidUtf8(c.bytes);
        EXPECT_TRUE(IsValidUtf8(fixed));
        EXPECT_EQ(DecodeUtf8(fixed), c.expected);
        std::string encoded;
        for (char32_t cp : c.expected) AppendUtf8(encoded, cp);
        EXPECT_EQ(fixed, encoded);
        // Repair changes the text exactly when it was invalid; a real U+FFFD in the input is valid
        // and stays as it is.
        EXPECT_EQ(IsValidUtf8(c.bytes), fixed == c.bytes);
    }
}

TEST(Utf8Test, ValidTextIsLeftUnchanged) {
    const std::string text = "Rank \xE0\xA4\xB8\xE0\xA4\xBE 3 \xE4\xB8\xAD\xF0\x9F\x8E\x96";
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_EQ(ToValidUtf8(text), text);
    // The explicit length keeps the zero byte, which is valid UTF-8.
    EXPECT_TRUE(IsValidUtf8(std::string("a\0b", 3)));
}
