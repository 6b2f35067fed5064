#pragma once
// UTF-8 encoding and decoding shared by the text loader and the font code.

#include <string>
#include <string_view>
#include <vector>

void AppendUtf8(std::string& out, char32_t codepoint);
// Decodes UTF-8; every broken byte becomes one U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);
