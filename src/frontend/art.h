#pragma once
// The game's art, drawn from sprite names at start-up so the repository
// carries no image files: insignia for every rank in every style, and the
// blocks, balls, buttons, icons, backgrounds and title art in one flat style;
// enemy blocks ("enemy_<Band><Size>", "enemy_Boss<N>") as top-down vehicles.
// Paints into plain RGBA buffers; no SDL here, so it is tested headless.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA, rows top to bottom

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    uint32_t At(int x, int y) const;
};

// What a sprite name stands for, as the painter reads it.
struct SpriteKind {
    enum Type { Rank, Upgrade, Enemy, Boss, Named, Unknown } type = Unknown;
    std::string style;  // "us", "us2", "kr2", ... for ranks and upgrades; the band of an enemy
    int number = 0;     // rank, upgrade, enemy size (1-4) or boss (1-18)
};
SpriteKind ClassifySprite(std::string_view name);

// Paints the sprite of `name` at the given size. `known` is false when the
// name has no recipe: a placeholder is painted (the caller labels it).
RgbaImage PaintSprite(std::string_view name, int width, int height, bool* known = nullptr);
