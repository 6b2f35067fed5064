/*
 * Converts between numbers and text and does arithmetic that clamps at the type's limits instead
 * of overflowing. Conversions from floating point turn NaN into 0 and handle out-of-range values
 * before casting, because such a cast is undefined in C++. Formatting and parsing go through
 * to_chars and from_chars, so the results do not depend on the locale. The public parsers share
 * one template that accepts a text as a whole or not at all.
 */
#include "model/game_math.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

int GameMath::RoundToIntHalfEven(float value) {
    if (std::isnan(value)) return 0;
    // From 2^23 on every float is a whole number already.
    if (!(std::fabs(value) < 8388608.0f)) {
        // As a float, 2147483647 is rounded up to 2^31, so this comparison catches the first value
        // that no longer fits. Infinities end in these two tests as well.
        if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
        if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }
    // Integer part by truncation, then the fraction, which is exact in float
    // below 2^23; no library call and no dependence on the rounding mode.
    const int whole = static_cast<int>(value);
    const float fraction = value - static_cast<float>(whole);
    if (fraction > 0.5f) return whole + 1;
    if (fraction < -0.5f) return whole - 1;
    // An exact half goes to the even neighbour by adding the lowest bit: 2.5 has whole 2 and stays
    // 2, while 3.5 has whole 3 and becomes 4.
    if (fraction == 0.5f) return whole + (whole & 1);
    // The mirror case: -2.5 stays -2 and -3.5 becomes -4, since the lowest bit of -3 is also 1.
    if (fraction == -0.5f) return whole - (whole & 1);
    return whole;
}

int64_t GameMath::TruncToInt64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; anything at or past it saturates.
    if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

int32_t GameMath::SaturateToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int64_t GameMath::MulSat(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) {
        // A product that overflows has no zero factor, so the two signs alone tell which limit it
        // passed.
        return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min()
                                    : std::numeric_limits<int64_t>::max();
    }
    return r;
}

int64_t GameMath::AddSat(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        // A sum can overflow just when both operands have the same sign, so the sign of a decides
        // for both.
        return a < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return r;
}

std::string GameMath::FloatText(float value) {
    char buf[64];
    // Without a precision argument, to_chars writes the shortest text that reads back as the same
    // float, such as 0.1.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string GameMath::IntText(int64_t value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string GameMath::PaddedInt(int64_t value, int minDigits) {
    const bool negative = value < 0;
    // The magnitude as unsigned, so the most negative value has one too.
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    std::string digits(buf, res.ptr);
    std::string out;
    if (negative) out.push_back('-');
    // The minus sign does not count towards minDigits: -5 with two digits gives -05. Longer
    // numbers are left uncut.
    for (int i = static_cast<int>(digits.size()); i < minDigits; ++i) out.push_back('0');
    out += digits;
    return out;
}

std::string GameMath::GroupedInt(int64_t value) {
    const bool negative = value < 0;
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    const std::string_view digits(buf, static_cast<size_t>(res.ptr - buf));
    std::string out;
    if (negative) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5. The test on i keeps 123456 from starting with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

namespace {
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    // Must come first, as the sign test below reads the first character.
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars refuses a leading '+'; stored texts never carry one, but a
    // hand-typed value may.
    if (*first == '+' && text.size() > 1 && first[1] != '-') ++first;
    // The plus in "+-5" was left in place, so from_chars refuses that text instead of reading -5.
    T value{};
    auto res = std::from_chars(first, last, value);
    // Trailing characters, as in "12a", and values too large for T both give no result.
    if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
    return value;
}
}  // namespace

std::optional<int> GameMath::ParseInt(std::string_view text) {
    return ParseWhole<int>(text);
}

std::optional<int64_t> GameMath::ParseInt64(std::string_view text) {
    return ParseWhole<int64_t>(text);
}

std::optional<float> GameMath::ParseFloat(std::string_view text) {
    auto v = ParseWhole<float>(text);
    // from_chars also accepts texts such as "inf" and "nan", which are refused here.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}
