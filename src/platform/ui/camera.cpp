/*
 * Picks the scene's main camera and converts points between world, viewport and screen. The screen
 * conversions go through the viewport ones, which measure from the camera's position in half
 * extents: the usable orthographic size vertically, and that size times the aspect horizontally.
 * The list of cameras is cached per scene and rebuilt when the scene's component version moves on.
 */
#include "platform/ui/camera.h"

#include <cmath>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/screen.h"

namespace {
// The scene's cameras in creation order, kept while its component set stays
// as it was; which one is main is decided at each ask, from their activity
// and tags as they are then.
struct CameraCache : Scene::Cache {
    uint64_t version = 0;
    std::vector<Camera*> cameras;
};

Camera* MainOf(const std::vector<Camera*>& cameras) {
    Camera* first = nullptr;
    for (Camera* c : cameras) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}
}  // namespace

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    // Every canvas rect asks for the main camera: no scan of the scene each time.
    const Scene& scene = Engine::Current().scene();
    CameraCache& cache = scene.cache<CameraCache>();
    if (cache.version != scene.componentVersion()) {
        // Inactive cameras are listed too: MainOf tests activity at each call, so one switched on
        // later is found without a rebuild.
        cache.cameras = scene.FindObjectsOfType<Camera>(true);
        cache.version = scene.componentVersion();
    }
    return MainOf(cache.cameras);
}

// Scans the scene at each call instead of using the cache, and unlike main() does not check
// HasCurrent() first.
Camera* Camera::FindMain() {
    return MainOf(Engine::Current().scene().FindObjectsOfType<Camera>());
}

float Camera::aspect() const {
    return Screen::Aspect();
}

float Camera::usableOrthographicSize() const {
    // A size of zero would make WorldToViewport divide by zero, and a NaN would spread into every
    // converted point.
    if (std::isfinite(orthographicSize) && orthographicSize > 0.0f) return orthographicSize;
    if (!warnedSize_) {
        warnedSize_ = true;
        Debug::LogError("Camera " + name() + ": orthographic size " +
                        std::to_string(orthographicSize) + " is not usable; using 5");
    }
    return kDefaultOrthographicSize;
}

Vector3 Camera::ViewportToWorld(Vector2 viewport) const {
    const float h = usableOrthographicSize();
    const float w = h * aspect();
    const Vector2 c = transform().position().xy();
    // Maps 0..1 to -1..1, then scales by the half extent: with size 5 and aspect 2, w is 10, so
    // viewport x 0.75 gives c.x + 0.5 * 10 = c.x + 5.
    return {c.x + (viewport.x * 2.0f - 1.0f) * w, c.y + (viewport.y * 2.0f - 1.0f) * h, 0.0f};
}

Vector2 Camera::WorldToViewport(Vector3 world) const {
    const float h = usableOrthographicSize();
    const float w = h * aspect();
    const Vector2 c = transform().position().xy();
    // The inverse of ViewportToWorld: with w = 10, a point at c.x + 5 gives (0.5 + 1) * 0.5 =
    // 0.75. Points outside the view are not clamped and fall outside 0..1.
    return {((world.x - c.x) / w + 1.0f) * 0.5f, ((world.y - c.y) / h + 1.0f) * 0.5f};
}

Vector3 Camera::ScreenToWorld(Vector2 screenPx) const {
    const Vector2 s = Screen::Size();
    return ViewportToWorld({screenPx.x / s.x, screenPx.y / s.y});
}

Vector2 Camera::WorldToScreen(Vector3 world) const {
    const Vector2 s = Screen::Size();
    const Vector2 v = WorldToViewport(world);
    return {v.x * s.x, v.y * s.y};
}

Rect Camera::VisibleWorldRect() const {
    const float h = usableOrthographicSize();
    const float w = h * aspect();
    const Vector2 c = transform().position().xy();
    // Lower left corner, then full width and height: size 5 and aspect 2 at the origin give {-10,
    // -5, 20, 10}.
    return {c.x - w, c.y - h, 2.0f * w, 2.0f * h};
}
