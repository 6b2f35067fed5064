#include "platform/ui/camera.h"

#include <cmath>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/ui/screen.h"

namespace {
struct MainCache {
    Handle<Camera> cached;
    uint64_t frame = ~0ULL;
    size_t count = 0;
    const Engine* engine = nullptr;
};
MainCache& Cache() {
    static auto& cache = ProcessState::Hold<MainCache>("Camera main cache");
    return cache;
}
}  // namespace

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    // Every canvas rect asks for the main camera; a scan of the whole scene
    // each time made drawing a frame slow. Within one frame, and while no
    // component is added or removed, the answer is kept.
    Engine& engine = Engine::Current();
    MainCache& cache = Cache();
    if (cache.engine == &engine && cache.frame == engine.frameCount() &&
        cache.count == engine.scene().componentCount()) {
        Camera* c = cache.cached.Get();
        if (!cache.cached.id()) return nullptr;  // no camera this frame
        if (c && c->isActiveAndEnabled()) return c;
    }
    Camera* found = FindMain();
    cache.cached = Handle<Camera>(found);
    cache.frame = engine.frameCount();
    cache.count = engine.scene().componentCount();
    cache.engine = &engine;
    return found;
}

Camera* Camera::FindMain() {
    Camera* first = nullptr;
    for (Camera* c : Engine::Current().scene().FindObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const {
    return Screen::Aspect();
}

float Camera::usableOrthographicSize() const {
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
    return {c.x + (viewport.x * 2.0f - 1.0f) * w, c.y + (viewport.y * 2.0f - 1.0f) * h, 0.0f};
}

Vector2 Camera::WorldToViewport(Vector3 world) const {
    const float h = usableOrthographicSize();
    const float w = h * aspect();
    const Vector2 c = transform().position().xy();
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
    return {c.x - w, c.y - h, 2.0f * w, 2.0f * h};
}
