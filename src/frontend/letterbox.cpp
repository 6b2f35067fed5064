/*
 * Converts points between window pixels, game screen pixels and canvas units, all from the four
 * sizes in the struct. The window conversions recompute Viewport on every call, so a resize needs
 * no other update.
 */
#include "frontend/letterbox.h"

#include <algorithm>
#include <cmath>

Rect Letterbox::Viewport() const {
    // A window reported as zero wide or high counts as one pixel, so WindowToScreen never divides
    // by zero.
    const float ww = static_cast<float>(std::max(1, windowWidth));
    const float wh = static_cast<float>(std::max(1, windowHeight));
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    float w = ww, h = ww / aspect;
    // Full width is tried first. A 1920x1080 window with a 540x960 screen would need a height of
    // 3413, so the height becomes 1080, the width 607.5 and x 656.
    if (h > wh) {
        h = wh;
        w = wh * aspect;
    }
    return {std::floor((ww - w) * 0.5f), std::floor((wh - h) * 0.5f), w, h};
}

bool Letterbox::WindowToScreen(Vector2 window, Vector2& screen) const {
    Rect v = Viewport();
    const float sx = (window.x - v.x) / v.width * static_cast<float>(screenWidth);
    const float syTop = (window.y - v.y) / v.height * static_cast<float>(screenHeight);
    // Written even when the point is on a bar; only the return value tells the two apart.
    screen = {sx, static_cast<float>(screenHeight) - syTop};
    return window.x >= v.x && window.x <= v.x + v.width && window.y >= v.y &&
           window.y <= v.y + v.height;
}

Vector2 Letterbox::ScreenToWindow(Vector2 screen) const {
    Rect v = Viewport();
    const float x = v.x + screen.x / static_cast<float>(screenWidth) * v.width;
    const float y = v.y + (static_cast<float>(screenHeight) - screen.y) /
                              static_cast<float>(screenHeight) * v.height;
    return {x, y};
}

Vector2 Letterbox::ScreenToCanvas(Vector2 screen) const {
    const float k = 1920.0f / static_cast<float>(screenHeight);
    return {screen.x * k, screen.y * k};
}

Vector2 Letterbox::CanvasToScreen(Vector2 canvas) const {
    const float k = static_cast<float>(screenHeight) / 1920.0f;
    return {canvas.x * k, canvas.y * k};
}
