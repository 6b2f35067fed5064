#pragma once
// A sprite in the world (the battle field). Drawn after the world's
// lower sortingOrder values, then in hierarchy order.

#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"

class SpriteRenderer : public Behaviour {
  public:
    enum class DrawMode { Simple, Sliced, Tiled };
    // Native sprite pixels per world unit.
    static constexpr float kPixelsPerUnit = 100.0f;

    std::string sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    DrawMode drawMode = DrawMode::Simple;
    Vector2 size{1.0f, 1.0f};  // world size before scale, for Sliced and Tiled
    bool flipX = false;
    bool flipY = false;

    // Size before the object's scale: the sprite's native size for Simple, else `size`.
    Vector2 LocalSize() const;
    // The world rectangle covered, about the object's position (rotation ignored).
    Rect WorldBounds() const;
};
