#include "platform/ui/canvas.h"

#include <algorithm>
#include <cstring>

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
// A subtree holding no UI part has nothing to lay out.
void UpdateSubtree(GameObject& object, const Rect* parentRect) {
    if (!object.activeInHierarchy() || object.uiPartsBelow() == 0) return;
    const bool parts = object.uiParts() > 0;
    if (auto* grid = parts ? object.GetComponent<GridLayoutGroup>() : nullptr;
        grid && grid->enabled())
        grid->Rebuild();
    Rect own;
    const Rect* ownPtr = nullptr;
    if (auto* rt = parts ? object.GetComponent<RectTransform>() : nullptr) {
        rt->SyncTransformIn(parentRect);
        own = rt->RectIn(parentRect);
        ownPtr = &own;
    }
    for (const auto& child : object.children()) UpdateSubtree(*child, ownPtr);
}

// Over the subtrees that hold a UI part: the world's objects are not visited.
void CollectRoots(const GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy() || object.uiPartsBelow() == 0) return;
    if (auto* c = object.uiParts() > 0 ? object.GetComponent<Canvas>() : nullptr;
        c && c->isActiveAndEnabled() && c->isRootCanvas()) {
        out.push_back(c);
        return;
    }
    for (const auto& child : object.children()) CollectRoots(*child, out);
}

// The root canvases and their elements, flattened, kept per scene while its
// interface stays as it was (world objects coming and going leave it be): a
// frame with nothing changed walks no scene and looks up no component.
struct CanvasCache : Scene::Cache {
    struct Element {
        GameObject* object;
        RectTransform* rect;
        GridLayoutGroup* grid;
        int parent;  // index of the parent element; -1 below the root
    };
    uint64_t version = 0;
    std::vector<Canvas*> roots;        // hierarchy order
    std::vector<size_t> firstElement;  // roots[k]'s are [firstElement[k], firstElement[k + 1])
    // Depth first, inactive ones too; subtrees holding no UI part left out.
    std::vector<Element> elements;
    struct Placed {
        Rect rect;
        bool has;  // the element has a rect (its children are placed in it)
    };
    std::vector<Placed> placed;   // scratch of the sync walk, one per element
    std::vector<Canvas*> sorted;  // what RootCanvases last gave
    int syncing = 0;

    // What the last full walk laid out from, to find a frame with nothing
    // to redo without redoing it: the layout fields of every active
    // element and the local position the walk left it at, each grid's
    // settings, the canvas size and the interface's hierarchy.
    struct Seen {
        RectTransform* rect;
        const Transform* transform;
        float fields[10];  // anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
        float localX, localY;
    };
    struct SeenGrid {
        GridLayoutGroup* grid;
        bool enabled;
        GridLayoutGroup::Padding padding;
        Vector2 cellSize, spacing;
        GridLayoutGroup::Corner startCorner;
        GridLayoutGroup::Axis startAxis;
        TextAnchor childAlignment;
        GridLayoutGroup::Constraint constraint;
        int constraintCount;
    };
    std::vector<Seen> seen;
    std::vector<SeenGrid> seenGrids;
    uint64_t seenVersion = 0;  // 0: no walk to compare with
    Vector2 seenSize{};
};

// The five layout fields lie back to back (RectTransform::LayoutFields), so
// they are read and compared as one block.
void ReadFields(const RectTransform& r, float* out) {
    std::memcpy(out, r.LayoutFields(), RectTransform::kLayoutFieldsBytes);
}

CanvasCache::SeenGrid ReadGrid(GridLayoutGroup& g) {
    return {&g,          g.enabled(),      g.padding,    g.cellSize,       g.spacing, g.startCorner,
            g.startAxis, g.childAlignment, g.constraint, g.constraintCount};
}

bool SameBits(const void* a, const void* b, size_t n) {
    return std::memcmp(a, b, n) == 0;
}

bool SameGrid(const CanvasCache::SeenGrid& a, const CanvasCache::SeenGrid& b) {
    return a.enabled == b.enabled && SameBits(&a.padding, &b.padding, sizeof a.padding) &&
           SameBits(&a.cellSize, &b.cellSize, sizeof a.cellSize) &&
           SameBits(&a.spacing, &b.spacing, sizeof a.spacing) && a.startCorner == b.startCorner &&
           a.startAxis == b.startAxis && a.childAlignment == b.childAlignment &&
           a.constraint == b.constraint && a.constraintCount == b.constraintCount;
}

// Nothing a walk reads has changed since the last one: walking again would
// write what is already there. Bits are compared, so any write of another
// value (even -0 for 0) counts as a change.
bool NothingToRedo(const CanvasCache& cache, const Scene& scene) {
    if (cache.seenVersion != scene.uiVersion()) return false;
    const Vector2 size = Canvas::Size();
    if (!SameBits(&cache.seenSize, &size, sizeof size)) return false;
    for (const CanvasCache::SeenGrid& g : cache.seenGrids) {
        if (!SameGrid(g, ReadGrid(*g.grid))) return false;
    }
    // One pass over every active element, reading only what a walk reads
    // from it; a frame with nothing changed costs this and no more.
    for (const CanvasCache::Seen& e : cache.seen) {
        if (std::memcmp(e.rect->LayoutFields(), e.fields, RectTransform::kLayoutFieldsBytes) != 0)
            return false;
        const Vector3& local = e.transform->localPosition;
        const float seenLocal[2] = {e.localX, e.localY};
        if (std::memcmp(&local.x, seenLocal, 2 * sizeof(float)) != 0) return false;
    }
    return true;
}

// A subtree holding no UI part (a text or sprite child without a rect) has
// nothing the walk would place and is left out.
void Flatten(GameObject& object, int parent, std::vector<CanvasCache::Element>& out) {
    if (object.uiPartsBelow() == 0) return;
    const int self = static_cast<int>(out.size());
    const bool parts = object.uiParts() > 0;
    out.push_back({&object, parts ? object.GetComponent<RectTransform>() : nullptr,
                   parts ? object.GetComponent<GridLayoutGroup>() : nullptr, parent});
    for (const auto& child : object.children()) Flatten(*child, self, out);
}

CanvasCache& Current(const Scene& scene) {
    CanvasCache& cache = scene.cache<CanvasCache>();
    if (cache.version == scene.uiVersion()) return cache;
    cache.roots.clear();
    cache.elements.clear();
    cache.firstElement.clear();
    for (const auto& root : scene.roots()) CollectRoots(*root, cache.roots);
    for (Canvas* c : cache.roots) {
        cache.firstElement.push_back(cache.elements.size());
        for (const auto& child : c->gameObject().children()) Flatten(*child, -1, cache.elements);
    }
    cache.firstElement.push_back(cache.elements.size());
    cache.version = scene.uiVersion();
    return cache;
}
}  // namespace

const std::vector<Canvas*>& Canvas::RootCanvases(const Scene& scene) {
    CanvasCache& cache = Current(scene);
    // Sorted at every call: sortingOrder is a plain field. Insertion sort is
    // stable and needs no buffer; there are a handful of roots.
    std::vector<Canvas*>& out = cache.sorted;
    out.assign(cache.roots.begin(), cache.roots.end());
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && out[j - 1]->sortingOrder > c->sortingOrder; --j) out[j] = out[j - 1];
        out[j] = c;
    }
    return out;
}

void Canvas::ForceUpdateCanvases(Scene& scene) {
    CanvasCache& cache = Current(scene);
    const Rect rootRect{-Width() * 0.5f, -kReferenceHeight * 0.5f, Width(), kReferenceHeight};
    if (cache.syncing > 0) {
        // Asked again from inside a sync (a layout callback): walk the scene,
        // the flat lists are in use.
        std::vector<Canvas*> roots;
        for (const auto& root : scene.roots()) CollectRoots(*root, roots);
        for (Canvas* c : roots) {
            c->SyncRoot();
            for (const auto& child : c->gameObject().children()) UpdateSubtree(*child, &rootRect);
        }
        return;
    }
    if (NothingToRedo(cache, scene)) {
        // The roots follow their cameras; what lies below them stays put.
        for (Canvas* root : cache.roots) root->SyncRoot();
        return;
    }
    ++cache.syncing;
    cache.placed.resize(cache.elements.size());
    cache.seen.clear();
    cache.seenGrids.clear();
    // Objects are freed only at the end of the frame, so the pointers hold
    // for this walk even if a grid or sync changes the hierarchy under it.
    for (size_t k = 0; k < cache.roots.size(); ++k) {
        cache.roots[k]->SyncRoot();
        for (size_t i = cache.firstElement[k]; i < cache.firstElement[k + 1]; ++i) {
            const CanvasCache::Element& e = cache.elements[i];
            CanvasCache::Placed& placed = cache.placed[i];
            placed.has = false;
            // An inactive element's subtree is inactive too, and skipped.
            if (!e.object->activeInHierarchy()) continue;
            if (e.grid && e.grid->enabled()) e.grid->Rebuild();
            if (e.grid) cache.seenGrids.push_back(ReadGrid(*e.grid));
            if (!e.rect) continue;
            const Rect* parentRect = &rootRect;
            if (e.parent >= 0) {
                const CanvasCache::Placed& up = cache.placed[static_cast<size_t>(e.parent)];
                parentRect = up.has ? &up.rect : nullptr;
            }
            e.rect->SyncTransformIn(parentRect);
            placed.rect = e.rect->RectIn(parentRect);
            placed.has = true;
            CanvasCache::Seen seen{e.rect, &e.object->transform(), {}, 0.0f, 0.0f};
            ReadFields(*e.rect, seen.fields);
            seen.localX = seen.transform->localPosition.x;
            seen.localY = seen.transform->localPosition.y;
            cache.seen.push_back(seen);
        }
    }
    --cache.syncing;
    // A walk that changed the hierarchy under it (a grid or a sync callback)
    // leaves nothing to compare with: the next frame walks again.
    cache.seenVersion = cache.version == scene.uiVersion() ? scene.uiVersion() : 0;
    cache.seenSize = Canvas::Size();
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
