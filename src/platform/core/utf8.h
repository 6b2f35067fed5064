#pragma once
// UTF-8 encoding and decoding shared by the text loader and the font code.
//
// Broken input follows the Unicode rule of maximal subparts: each maximal
// prefix of a well-formed sequence, and each byte that cannot start one,
// becomes one U+FFFD. Overlong forms, surrogates (ED A0..BF) and code points
// above U+10FFFF (F4 90.., F5..FF) are broken.

#include <string>
#include <string_view>
#include <vector>

void AppendUtf8(std::string& out, char32_t codepoint);
std::vector<char32_t> DecodeUtf8(std::string_view utf8);
bool IsValidUtf8(std::string_view text);
// The text with every broken part replaced by U+FFFD; valid text comes back unchanged.
std::string ToValidUtf8(std::string_view text);
