/*
 * Turns linear progress into eased progress with one closed formula per curve; it keeps no state,
 * so the result depends on the arguments alone.
 */
#include "platform/tween/ease.h"

#include <cmath>

#include "platform/core/math.h"

float EaseValue(Ease ease, float t) {
    // The ends are exact whatever the curve's rounding does in between.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad: {
            // Two parabolas that meet at t = 0.5, where both formulas give 0.5.
            if (t < 0.5f) return 2.0f * t * t;
            const float u = 1.0f - t;
            return 1.0f - 2.0f * u * u;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * Mathf::PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Mathf::PI * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * Mathf::PI));
        case Ease::OutBack: {
            // Overshoots by about 10 % before settling.
            constexpr float s = 1.70158f;
            // u runs from -1 to 0; at -1 the terms cancel out: 1 - (s + 1) + s = 0.
            const float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
    }
    return t;
}
