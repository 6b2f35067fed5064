#pragma once
// Size a block's picture when it starts, then hand the resulting scale to the
// block as its resting scale.

#include "platform/core/object.h"

// Uniform 90 / the sprite's width in pixels.
class BlockImageScaler : public Behaviour {
  public:
    void Start() override;
};

// Uniform 0.8.
class BossBlockImageScaler : public Behaviour {
  public:
    void Start() override;
};

// Uniform 9 / 11.
class NewBlockImageScaler : public Behaviour {
  public:
    void Start() override;
};

// The uniform scale BlockImageScaler gives a sprite of that pixel width.
float BlockImageScale(float spritePixelWidth);
