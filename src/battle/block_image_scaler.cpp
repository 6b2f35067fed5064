/*
 * Gives block pictures their size at start and records it as the scale that hit pulses return to.
 */
#include "battle/block_image_scaler.h"

#include "battle/block_start_scale.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite_renderer.h"

float BlockImageScale(float spritePixelWidth) {
    // Written as a negation so that NaN is caught along with zero and negative widths. A 180 pixel
    // sprite gets 90 / 180 = 0.5.
    if (!(spritePixelWidth > 0.0f)) return 1.0f;  // no art: leave the picture as made
    return 90.0f / spritePixelWidth;
}

namespace {
void ApplyUniform(Component& c, float s) {
    c.transform().localScale = Vector3{s, s, s};
    SetBlockStartScale(c.gameObject(), c.transform().localScale);
}
}  // namespace

void BlockImageScaler::Start() {
    float width = 0.0f;
    if (auto* r = GetComponent<SpriteRenderer>()) width = SpriteSizes::Get(r->sprite).x;
    ApplyUniform(*this, BlockImageScale(width));
}

void BossBlockImageScaler::Start() {
    ApplyUniform(*this, 0.8f);
}

void NewBlockImageScaler::Start() {
    ApplyUniform(*this, 0.8181818f);
}
