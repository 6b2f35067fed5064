/*
 * Converts between UTF-8 bytes and code points, and checks or repairs text. Decoding, checking and
 * repair all step through the input with NextSequence, so they agree on where a broken part ends.
 * It consumes at least one byte per call, which is what ends their loops.
 */
#include "platform/core/utf8.h"

namespace {

// Reads one sequence at s[i]. Returns the bytes it covers; cp is the code
// point, or U+FFFD (and broken set) for a maximal subpart of a sequence or a
// byte that starts none.
size_t NextSequence(std::string_view s, size_t i, char32_t& cp, bool& broken) {
    // Set up front so that each early return below reports a broken part; only the two successful
    // exits clear it.
    broken = true;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        cp = c;
        broken = false;
        return 1;
    }
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    // C0 and C1 could only begin overlong forms, so they fall to the last branch with stray
    // continuation bytes and F5..FF.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;  // overlong below
        if (c == 0xED) hi = 0x9F;  // surrogates above
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;  // overlong below
        if (c == 0xF4) hi = 0x8F;  // past U+10FFFF above
    } else {
        cp = 0xFFFD;
        return 1;
    }
    // Keeps the payload bits of the lead byte: 5, 4 or 3 for lengths 2, 3 and 4. E2 82 AC gives
    // 0x2, then 0x82, then 0x20AC.
    char32_t v = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        if (i + k >= s.size()) {
            cp = 0xFFFD;
            return k;
        }
        const auto cc = static_cast<unsigned char>(s[i + k]);
        const unsigned char min = k == 1 ? lo : 0x80;
        const unsigned char max = k == 1 ? hi : 0xBF;
        // The offending byte is not consumed, since it may start a sequence itself: E2 41 yields
        // U+FFFD and then 'A'.
        if (cc < min || cc > max) {
            cp = 0xFFFD;
            return k;
        }
        v = (v << 6) | (cc & 0x3F);
    }
    cp = v;
    broken = false;
    return len;
}

}  // namespace

// The size of cp alone picks the length, one to four bytes: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    // Each code point takes at least one byte, so the vector never has to grow.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        bool broken;
        i += NextSequence(s, i, cp, broken);
        out.push_back(cp);
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        bool broken;
        const size_t n = NextSequence(s, i, cp, broken);
        if (broken) return false;
        i += n;
    }
    return true;
}

std::string ToValidUtf8(std::string_view s) {
    if (IsValidUtf8(s)) return std::string(s);
    std::string out;
    // A broken byte grows to the three bytes of U+FFFD, so the result can be longer than the
    // input.
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        bool broken;
        const size_t n = NextSequence(s, i, cp, broken);
        if (broken)
            AppendUtf8(out, 0xFFFD);
        else
            out.append(s.substr(i, n));
        i += n;
    }
    return out;
}
