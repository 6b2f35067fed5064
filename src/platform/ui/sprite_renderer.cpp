/*
 * Computes the area a sprite covers: LocalSize picks the unscaled size and WorldBounds scales it
 * and centres it on the object.
 */
#include "platform/ui/sprite_renderer.h"

#include <cmath>

#include "platform/ui/graphic.h"

Vector2 SpriteRenderer::LocalSize() const {
    if (drawMode != DrawMode::Simple) return size;
    // A 200 x 100 pixel sprite measures 2 x 1 units.
    return SpriteSizes::Get(sprite) / kPixelsPerUnit;
}

Rect SpriteRenderer::WorldBounds() const {
    const Vector2 s = LocalSize();
    const Vector3 scale = transform().lossyScale();
    // A mirroring negative scale must still give a positive width.
    const float w = std::fabs(s.x * scale.x);
    const float h = std::fabs(s.y * scale.y);
    const Vector2 c = transform().position().xy();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}
