#pragma once
// Fitting the game's portrait screen into a window of any size: the largest
// rectangle of the game's aspect, centred, with bars around it. Maps window
// pixels to game screen pixels (origin bottom-left, as the engine's input
// expects) and back, and screen pixels to canvas units.

#include "platform/core/math.h"

struct Letterbox {
    int windowWidth = 540;
    int windowHeight = 960;
    int screenWidth = 540;  // the game's screen in pixels
    int screenHeight = 960;

    // The viewport inside the window, in window pixels (top-left origin).
    Rect Viewport() const;
    // A window point (top-left origin) to a screen point (bottom-left origin);
    // false when it falls on a bar.
    bool WindowToScreen(Vector2 window, Vector2& screen) const;
    Vector2 ScreenToWindow(Vector2 screen) const;
    // Screen pixels (bottom-left origin) to canvas units (1920 high).
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;
    float CanvasWidth() const {
        return 1920.0f * static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    }
};
