#pragma once
// Tweens of interface and sprite values, on top of Tween::To. Each tween's
// target is the component it changes, so it dies with it (or its object).
//
//   DoFade(bannerImage, 0.0f, 0.7f).SetDelay(0.7f);
//   DoColor(supplyText, Color::red(), 0.15f);
//   DoFillAmount(timerRing, 0.0f, 1.0f).SetEase(Ease::Linear);
//   DoAnchorPos(panel, {0.0f, -200.0f}, 0.3f);
//
// Fades change only the alpha, so a colour tween of the same graphic (or a
// tint set meanwhile) keeps its red, green and blue.

#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"

// Image, Text and RawImage.
Tween DoColor(Graphic& graphic, Color to, float duration);
Tween DoFade(Graphic& graphic, float alpha, float duration);
Tween DoColor(SpriteRenderer& sprite, Color to, float duration);
Tween DoFade(SpriteRenderer& sprite, float alpha, float duration);
Tween DoColor(TextMesh& text, Color to, float duration);
Tween DoFade(TextMesh& text, float alpha, float duration);
Tween DoFillAmount(Image& image, float to, float duration);
Tween DoAnchorPos(RectTransform& rect, Vector2 to, float duration);
Tween DoAnchorPosX(RectTransform& rect, float to, float duration);
Tween DoAnchorPosY(RectTransform& rect, float to, float duration);
