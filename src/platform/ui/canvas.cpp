#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/camera.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/screen.h"

Canvas& Canvas::Create(Scene& scene, std::string name, GameObject* parent) {
    GameObject& go = scene.CreateGameObject(std::move(name), parent);
    go.AddComponent<RectTransform>();
    return go.AddComponent<Canvas>();
}

Vector2 Canvas::Size() {
    return {Width(), kReferenceHeight};
}

float Canvas::Width() {
    const Vector2 s = Screen::Size();
    return kReferenceHeight * s.x / s.y;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPx) {
    const float k = kReferenceHeight / Screen::Size().y;
    return {screenPx.x * k, screenPx.y * k};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) {
    const float k = Screen::Size().y / kReferenceHeight;
    return {canvasPoint.x * k, canvasPoint.y * k};
}

bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject().parent();
    return !p || !p->GetComponent<RectTransform>();
}

Camera* Canvas::camera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    if (Camera* c = worldCamera.Get()) return c;
    return Camera::main();
}

Vector2 Canvas::WorldToCanvas(Vector2 world) const {
    const Vector2 local = transform().InverseTransformPoint(world);
    const Vector2 s = Size();
    return {local.x + s.x * 0.5f, local.y + s.y * 0.5f};
}

Vector2 Canvas::CanvasToWorld(Vector2 canvasPoint) const {
    const Vector2 s = Size();
    return transform().TransformPoint({canvasPoint.x - s.x * 0.5f, canvasPoint.y - s.y * 0.5f});
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::SyncRoot() {
    if (!isRootCanvas()) return;
    if (RectTransform* rt = GetComponent<RectTransform>()) {
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {};
        rt->sizeDelta = Size();
    }
    Transform& t = transform();
    float scale;
    Vector2 centre;
    if (Camera* cam = camera()) {
        scale = 2.0f * cam->usableOrthographicSize() / kReferenceHeight;
        centre = cam->transform().position().xy();
    } else {
        const Vector2 screen = Screen::Size();
        scale = screen.y / kReferenceHeight;
        centre = {screen.x * 0.5f, screen.y * 0.5f};
    }
    t.localRotation = 0.0f;
    t.localScale = {scale, scale, 1.0f};
    const Vector3 now = t.position();
    t.SetPosition({centre.x, centre.y, now.z});
}

namespace {
// Top down, each element placed in its parent's rect as computed just above.
void UpdateSubtree(GameObject& object, const Rect* parentRect) {
    if (!object.activeInHierarchy()) return;
    if (auto* grid = object.GetComponent<GridLayoutGroup>(); grid && grid->enabled())
        grid->Rebuild();
    Rect own;
    const Rect* ownPtr = nullptr;
    if (auto* rt = object.GetComponent<RectTransform>()) {
        rt->SyncTransformIn(parentRect);
        own = rt->RectIn(parentRect);
        ownPtr = &own;
    }
    for (const auto& child : object.children()) UpdateSubtree(*child, ownPtr);
}

void CollectRoots(const GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy()) return;
    if (auto* c = object.GetComponent<Canvas>();
        c && c->isActiveAndEnabled() && c->isRootCanvas()) {
        out.push_back(c);
        return;
    }
    for (const auto& child : object.children()) CollectRoots(*child, out);
}
}  // namespace

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
    std::vector<Canvas*> out;
    for (const auto& root : scene.roots()) CollectRoots(*root, out);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void Canvas::ForceUpdateCanvases(Scene& scene) {
    for (Canvas* c : RootCanvases(scene)) {
        c->SyncRoot();
        const Rect rootRect{-Width() * 0.5f, -kReferenceHeight * 0.5f, Width(), kReferenceHeight};
        for (const auto& child : c->gameObject().children()) UpdateSubtree(*child, &rootRect);
    }
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->enabled()) a *= g->alpha;
        }
    }
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->enabled() && !g->interactable) return false;
        }
    }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->enabled() && !g->blocksRaycasts) return false;
        }
    }
    return true;
}
