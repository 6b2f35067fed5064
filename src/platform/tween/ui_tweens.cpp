/*
 * Builds each tween from a getter and a setter over one component field, through a single helper
 * that hands them to Tween::To and sets the component as the target. Both lambdas look the
 * component up through a handle on each call instead of keeping a pointer to it. The colour and
 * fade templates need only a color field, so graphics, sprites and text meshes share them. The
 * anchor tweens sync the layout before they read a position.
 */
#include "platform/tween/ui_tweens.h"

namespace {
// A tween of one value of a component, alive as long as the component.
template <class T, class C, class Get, class Set>
Tween ComponentTween(C& component, T to, float duration, Get get, Set set) {
    // Both lambdas copy this handle; a captured reference to the component would dangle once it is
    // destroyed.
    const Handle<C> h(&component);
    return Tween::To<T>(
               [h, get]() -> T {
                   C* c = h.Get();
                   // With the component gone there is nothing to read, so the getter yields a
                   // value-initialised T, and the setter below drops its write.
                   return c ? get(*c) : T{};
               },
               [h, set](T v) {
                   if (C* c = h.Get()) set(*c, v);
               },
               to, duration)
        .SetTarget(component);
}

template <class C>
Tween ColorTween(C& c, Color to, float duration) {
    return ComponentTween(
        c, to, duration, [](C& x) { return x.color; }, [](C& x, Color v) { x.color = v; });
}

template <class C>
Tween FadeTween(C& c, float alpha, float duration) {
    return ComponentTween(
        c, alpha, duration, [](C& x) { return x.color.a; }, [](C& x, float v) { x.color.a = v; });
}

// The anchored position as laid out now (a local-position write since the
// last layout pass counts).
Vector2 CurrentAnchorPos(RectTransform& r) {
    r.SyncChain();
    return r.anchoredPosition;
}
}  // namespace

Tween DoColor(Graphic& graphic, Color to, float duration) {
    return ColorTween(graphic, to, duration);
}
Tween DoFade(Graphic& graphic, float alpha, float duration) {
    return FadeTween(graphic, alpha, duration);
}
Tween DoColor(SpriteRenderer& sprite, Color to, float duration) {
    return ColorTween(sprite, to, duration);
}
Tween DoFade(SpriteRenderer& sprite, float alpha, float duration) {
    return FadeTween(sprite, alpha, duration);
}
Tween DoColor(TextMesh& text, Color to, float duration) {
    return ColorTween(text, to, duration);
}
Tween DoFade(TextMesh& text, float alpha, float duration) {
    return FadeTween(text, alpha, duration);
}

Tween DoFillAmount(Image& image, float to, float duration) {
    return ComponentTween(
        image, to, duration, [](Image& i) { return i.fillAmount; },
        [](Image& i, float v) { i.fillAmount = v; });
}

Tween DoAnchorPos(RectTransform& rect, Vector2 to, float duration) {
    return ComponentTween(
        rect, to, duration, [](RectTransform& r) { return CurrentAnchorPos(r); },
        [](RectTransform& r, Vector2 v) { r.anchoredPosition = v; });
}

Tween DoAnchorPosX(RectTransform& rect, float to, float duration) {
    // The setter writes x alone and leaves y as it is, so this tween and a DoAnchorPosY tween can
    // run on the same rect without overwriting each other.
    return ComponentTween(
        rect, to, duration, [](RectTransform& r) { return CurrentAnchorPos(r).x; },
        [](RectTransform& r, float v) { r.anchoredPosition.x = v; });
}

Tween DoAnchorPosY(RectTransform& rect, float to, float duration) {
    return ComponentTween(
        rect, to, duration, [](RectTransform& r) { return CurrentAnchorPos(r).y; },
        [](RectTransform& r, float v) { r.anchoredPosition.y = v; });
}
