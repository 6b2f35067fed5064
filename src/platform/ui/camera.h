#pragma once
// The orthographic camera of the battle field. It looks down the z axis from
// its object's position; orthographicSize is half the visible height in world
// units, and the width follows the screen's aspect.

#include "platform/core/math.h"
#include "platform/core/object.h"

class Camera : public Behaviour {
  public:
    static constexpr float kDefaultOrthographicSize = 5.0f;

    float orthographicSize = kDefaultOrthographicSize;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    // The active camera tagged "MainCamera", else the first active camera.
    static Camera* main();
    static Camera* FindMain();

    float aspect() const;
    // orthographicSize when it is positive and finite, else the default (logged once).
    float usableOrthographicSize() const;

    // Screen pixels (origin bottom left) to world; z of the result is 0.
    Vector3 ScreenToWorld(Vector2 screenPx) const;
    Vector3 ScreenToWorld(Vector3 screenPx) const { return ScreenToWorld(screenPx.xy()); }
    Vector2 WorldToScreen(Vector3 world) const;
    // Viewport points run from (0, 0) at the bottom left to (1, 1).
    Vector3 ViewportToWorld(Vector2 viewport) const;
    Vector2 WorldToViewport(Vector3 world) const;
    // The world rectangle the camera shows.
    Rect VisibleWorldRect() const;

  private:
    mutable bool warnedSize_ = false;
};
