#pragma once
// The one home of the game's arithmetic and number-text helpers.
//
// The formulas are single precision evaluated left to right (the build sets
// -ffp-contract=off, so no fused multiply-add changes a result), real numbers
// are rounded to integers with halves to the even neighbour, and integer
// division truncates toward zero (C++'s own rule). Texts never follow the
// process locale: numbers are written and read with std::to_chars and
// std::from_chars.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class GameMath {
  public:
    // Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
    // -2.5 -> -2). Not a number gives 0; values past the int range saturate.
    static int RoundToIntHalfEven(float value);

    // Truncation toward zero into 64 bits, saturating (not a number gives 0).
    static int64_t TruncToInt64(double value);
    // Narrows to 32 bits, saturating.
    static int32_t SaturateToInt32(int64_t value);
    // 64-bit products and sums that saturate instead of overflowing; only
    // damaged levels can reach the limits.
    static int64_t MulSat(int64_t a, int64_t b);
    static int64_t AddSat(int64_t a, int64_t b);

    // A float in its shortest form that reads back to the same float ("7",
    // "6.9", "1800").
    static std::string FloatText(float value);
    static std::string IntText(int64_t value);
    // The digits of the value, zero-padded to at least minDigits ("05", "-05").
    static std::string PaddedInt(int64_t value, int minDigits);
    // Digits in groups of three separated by commas ("12,345", "-1,000", "0").
    static std::string GroupedInt(int64_t value);

    // Whole-text parses: the entire text must be the number, nothing else.
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<int64_t> ParseInt64(std::string_view text);
    // Finite values only.
    static std::optional<float> ParseFloat(std::string_view text);
};
