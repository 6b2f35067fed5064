#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the share of
// the way it has moved. Every curve gives 0 at 0 and 1 at 1; OutBack
// overshoots past 1 on the way.

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
};

// The ease of a tween that sets none. OutQuad: the panel slides, popup
// scale-ins and reward flights were tuned to start quickly and settle
// softly, which is what an out-quadratic curve does.
constexpr Ease kDefaultEase = Ease::OutQuad;

float EaseValue(Ease ease, float t);
