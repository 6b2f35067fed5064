/*
 * Checks decoding, repair and encoding against each other and traps on the first mismatch: the
 * repaired text must be valid, equal the input exactly when the input was valid, decode to the
 * same code points, and come back byte for byte when those are encoded.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/utf8.h"

// Decoding, checking and replacing must agree on every input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = DecodeUtf8(text);
    const std::string fixed = ToValidUtf8(text);
    if (!IsValidUtf8(fixed)) __builtin_trap();
    if (IsValidUtf8(text) != (fixed == text)) __builtin_trap();
    if (DecodeUtf8(fixed) != decoded) __builtin_trap();
    std::string encoded;
    for (char32_t cp : decoded) {
        // Surrogates and values above 0x10FFFF are not Unicode scalar values, so the decoder must
        // not yield them.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) __builtin_trap();
        AppendUtf8(encoded, cp);
    }
    if (encoded != fixed) __builtin_trap();
    return 0;
}
