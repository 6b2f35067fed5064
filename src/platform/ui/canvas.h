#pragma once
// The interface canvas: 1920 units high, 1920 x screen width / screen height
// wide, no safe area. A root canvas is a Canvas on an object whose parent is
// no interface element; a Canvas below another element is an ordinary
// element.
//
// World space: a canvas in ScreenSpaceCamera mode (the default) spans its
// camera's view, so world points from Camera::ScreenToWorld and the world
// positions of interface objects agree (a dragged icon follows the finger,
// an effect shows at a piece's place). Without a camera, and in
// ScreenSpaceOverlay mode, world space is screen pixels. The canvas owns its
// object's Transform: position, scale and rotation are set at every sync.
//
// Drawing and hit-testing follow hierarchy order: later siblings on top,
// children above their parent, root canvases by sortingOrder and then in
// hierarchy order.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

class Camera;
class Scene;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Behaviour {
  public:
    static constexpr float kReferenceHeight = 1920.0f;

    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Handle<Camera> worldCamera;  // none: the main camera
    int sortingOrder = 0;

    Canvas() { MarkUiPart(); }

    // Builds an object with a RectTransform and a Canvas.
    static Canvas& Create(Scene& scene, std::string name, GameObject* parent = nullptr);

    static Vector2 Size();
    static float Width();
    static float Height() { return kReferenceHeight; }
    static Vector2 ScreenToCanvas(Vector2 screenPx);
    static Vector2 CanvasToScreen(Vector2 canvasPoint);

    bool isRootCanvas() const;
    // The camera the canvas spans, or null (then world space is screen pixels).
    Camera* camera() const;
    // Canvas points (origin at the canvas's bottom left) to world and back,
    // through the canvas's Transform as last synced.
    Vector2 WorldToCanvas(Vector2 world) const;
    Vector2 CanvasToWorld(Vector2 canvasPoint) const;

    // Places the root: its rect and Transform.
    void SyncRoot();

    // Lays out the grids and syncs every active element of every root canvas.
    static void ForceUpdateCanvases(Scene& scene);
    // Active root canvases, bottom to top. Kept by the scene until its
    // interface changes (Scene::uiVersion); the list is valid until the next
    // call.
    static const std::vector<Canvas*>& RootCanvases(const Scene& scene);

    void Awake() override;
};

// Fades and gates a subtree. Disabled groups count for nothing.
class CanvasGroup : public Behaviour {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Over the enabled groups on the object and its ancestors.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
};

// Clips the subtree to this element's rect, for drawing and hit-testing.
class RectMask2D : public Behaviour {};
