/*
 * Evaluates the easing curves as plain functions of a time fraction t and compares them with
 * values worked out by hand. Points inside the range are checked within a small tolerance, while
 * the two ends, and times beyond them, must be exact. The tween tests lean on that exactness when
 * they compare end values with EXPECT_EQ.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(EaseTest, CurvesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The sine and cosine of 45 degrees, which the sine curves meet at t = 0.5.
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InSine, 0.5f, 1.0f - r},
        {Ease::OutSine, 0.5f, r},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.5f * (1.0f - r)},
        // Overshoot: (s + 1)(-0.5)^3 + s(0.25) + 1 with s = 1.70158.
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f)
            << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InSine,
                   Ease::OutSine, Ease::InOutSine, Ease::OutBack}) {
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << static_cast<int>(e);
        // Times outside 0 to 1 are held at the nearer end, so a late frame cannot push a value
        // past its end.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << static_cast<int>(e);
    }
}

TEST(EaseTest, OutBackOvershootsThenSettles) {
    float peak = 0.0f;
    for (int i = 1; i < 100; ++i)
        peak = std::fmax(peak, EaseValue(Ease::OutBack, static_cast<float>(i) / 100.0f));
    // With s = 1.70158 the curve peaks near t = 0.58 at about 1.1, so the bounds sit just around
    // it.
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
    // Just before the end the curve is still above 1, about 1.00017, so it comes down to its end
    // value from above.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.99f), 1.0f);
}

TEST(EaseTest, DefaultIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}
