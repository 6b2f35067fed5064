/*
 * Holds the view size that other code computes with, and guards it at two points. SetResolution
 * turns away a bad size before it is stored, while Size checks again on reading because width and
 * height are public fields; Aspect goes through Size and so shares that check.
 */
#include "platform/ui/screen.h"

#include <string>

#include "platform/core/debug.h"

namespace {
// Keeps a bad size from logging on each call to Size; ResetForTests arms the message again.
bool g_warnedBadSize = false;
}

bool Screen::SetResolution(int w, int h) {
    if (w <= 0 || h <= 0) {
        Debug::LogError("Screen size " + std::to_string(w) + " x " + std::to_string(h) +
                        " refused: both sides must be positive");
        return false;
    }
    width = w;
    height = h;
    return true;
}

Vector2 Screen::Size() {
    if (width > 0 && height > 0) return {static_cast<float>(width), static_cast<float>(height)};
    if (!g_warnedBadSize) {
        g_warnedBadSize = true;
        Debug::LogError("Screen size " + std::to_string(width) + " x " + std::to_string(height) +
                        " is not usable; computing with 1080 x 1920");
    }
    return {static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
}

// Width over height, so the default 1080 x 1920 gives 0.5625. Size returns positive sides, so the
// division cannot be by zero.
float Screen::Aspect() {
    Vector2 s = Size();
    return s.x / s.y;
}

void Screen::ResetForTests() {
    width = kDefaultWidth;
    height = kDefaultHeight;
    g_warnedBadSize = false;
}
