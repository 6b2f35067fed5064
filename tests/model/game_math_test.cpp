/*
 * Checks the pure number helpers: rounding, number text, parsing and saturating arithmetic. The
 * cases sit on the edges where a plain cast, a locale-aware parser or wrapping integer arithmetic
 * would give another answer. No state is shared, so the tests can run in any order.
 */
#include "model/game_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(GameMathTest, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    // A tie goes to the even neighbour: 2.5 gives 2, but 3.5 gives 4. Near 8388608 floats are at
    // most half a unit apart, so adding 0.5 and cutting could itself round wrongly. 2147483520 is
    // the largest float below the int limit; beyond it the result saturates, and NaN gives 0.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {2.49f, 2},
        {2.51f, 3},
        {0.0f, 0},
        {-0.4f, 0},
        {7.0f, 7},
        // the float just below and above 2.5: no longer halves
        {std::nextafter(2.5f, 0.0f), 2},
        {std::nextafter(2.5f, 3.0f), 3},
        {1.4999999f, 1},
        {16777215.0f, 16777215},
        {-3.5f, -4},
        {4194303.5f, 4194304},
        {8388607.5f, 8388608},
        {-8388607.5f, -8388608},
        {8388609.0f, 8388609},
        {2147483520.0f, 2147483520},
        {3e9f, std::numeric_limits<int>::max()},
        {-3e9f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) EXPECT_EQ(GameMath::RoundToIntHalfEven(c.in), c.out) << c.in;
}

TEST(GameMathTest, FloatTextIsTheShortestThatReadsBack) {
    struct Case {
        float in;
        const char* out;
    };
    // 0.1f + 0.2f is the same float as 0.3f, so one digit is enough, while a third needs eight
    // digits to read back unchanged.
    const Case cases[] = {{7.0f, "7"},   {6.9f, "6.9"},        {1800.0f, "1800"},
                          {0.1f, "0.1"}, {5.1f, "5.1"},        {-2.5f, "-2.5"},
                          {0.0f, "0"},   {0.1f + 0.2f, "0.3"}, {1.0f / 3.0f, "0.33333334"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameMath::FloatText(c.in), c.out);
        EXPECT_EQ(GameMath::ParseFloat(GameMath::FloatText(c.in)), c.in);
    }
}

TEST(GameMathTest, GroupsDigitsInThrees) {
    struct Case {
        int64_t in;
        const char* out;
    };
    // The int64 minimum has no positive counterpart, so its digits can't be had by simply negating
    // it.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {1234567, "1,234,567"},
        {-1000, "-1,000"},
        {-999, "-999"},
        {5000000000LL, "5,000,000,000"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameMath::GroupedInt(c.in), c.out);
}

TEST(GameMathTest, PaddedIntKeepsTheSignInFront) {
    // The width counts digits and not the sign, so -5 at width 2 takes three characters.
    EXPECT_EQ(GameMath::PaddedInt(5, 2), "05");
    EXPECT_EQ(GameMath::PaddedInt(123, 2), "123");
    EXPECT_EQ(GameMath::PaddedInt(0, 1), "0");
    EXPECT_EQ(GameMath::PaddedInt(-5, 2), "-05");
}

TEST(GameMathTest, ParsesWholeTextsOnly) {
    EXPECT_EQ(GameMath::ParseInt("42"), 42);
    EXPECT_EQ(GameMath::ParseInt("-7"), -7);
    EXPECT_EQ(GameMath::ParseInt("+5"), 5);
    // Spaces, trailing characters, a lone or doubled sign and hex are all refused, as is
    // 2147483648, one above the int maximum.
    for (const char* bad : {"", " 1", "1 ", "12a", "1.5", "2147483648", "+", "+-1", "0x10"}) {
        EXPECT_EQ(GameMath::ParseInt(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(GameMath::ParseInt64("9000000000"), 9000000000LL);
    EXPECT_EQ(GameMath::ParseInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(GameMath::ParseFloat("6.9"), 6.9f);
    EXPECT_EQ(GameMath::ParseFloat("1e3"), 1000.0f);
    // A float must be finite and use a point: 1e99 overflows single precision and is refused
    // instead of becoming infinity.
    for (const char* bad : {"", "inf", "nan", "-inf", "6,9", "1e99", "abc"}) {
        EXPECT_EQ(GameMath::ParseFloat(bad), std::nullopt) << bad;
    }
}

TEST(GameMathTest, SaturatingArithmetic) {
    const int64_t max = std::numeric_limits<int64_t>::max();
    const int64_t min = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(GameMath::MulSat(3, 4), 12);
    // One and a half times the maximum can't be held, so the result stops at the limit on the side
    // of the true sign.
    EXPECT_EQ(GameMath::MulSat(max / 2, 3), max);
    EXPECT_EQ(GameMath::MulSat(max / 2, -3), min);
    EXPECT_EQ(GameMath::AddSat(max, 1), max);
    EXPECT_EQ(GameMath::AddSat(min, -1), min);
    EXPECT_EQ(GameMath::SaturateToInt32(5000000000LL), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(GameMath::SaturateToInt32(-5000000000LL), std::numeric_limits<int32_t>::min());
    // Cuts toward zero; a floor would give -2.
    EXPECT_EQ(GameMath::TruncToInt64(-1.9), -1);
    EXPECT_EQ(GameMath::TruncToInt64(1e300), max);
    EXPECT_EQ(GameMath::TruncToInt64(std::nan("")), 0);
}
