/*
 * Builds a JSON snapshot of what is active in the scene. Two recursive walks fill two flat lists:
 * one goes down from the root canvases for the interface, the other from the scene roots for
 * sprites and labels in the world. Both add a parent before its children, which keeps the lists in
 * hierarchy order, and both drop the whole subtree of an inactive object.
 */
#include "platform/automation/scene_dump.h"

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"

namespace {
// An object gets an entry even with no component of interest; a disabled text, image or button
// merely leaves out its key.
void DumpElement(const GameObject& o, nlohmann::json& out) {
    if (!o.activeInHierarchy()) return;
    nlohmann::json e{{"path", o.Path()}};
    if (auto* rt = o.GetComponent<RectTransform>()) {
        const Rect r = rt->ScreenRect();
        e["rect"] = {r.x, r.y, r.width, r.height};
    }
    if (auto* text = o.GetComponent<Text>(); text && text->enabled()) e["text"] = text->text;
    if (auto* image = o.GetComponent<Image>(); image && image->enabled())
        e["sprite"] = image->sprite;
    if (auto* button = o.GetComponent<Button>(); button && button->enabled()) {
        e["button"] = {{"interactable", button->IsInteractable()}};
    }
    out.push_back(std::move(e));
    for (const auto& child : o.children()) DumpElement(*child, out);
}

void DumpWorld(const GameObject& o, nlohmann::json& out) {
    // Stopping at a canvas keeps interface elements out of the world list.
    if (!o.activeInHierarchy() || o.GetComponent<Canvas>()) return;
    auto* sprite = o.GetComponent<SpriteRenderer>();
    auto* label = o.GetComponent<TextMesh>();
    // An object with nothing enabled to show gets no entry, but its children are still visited.
    if ((sprite && sprite->enabled()) || (label && label->enabled())) {
        const Vector3 p = o.transform().position();
        nlohmann::json e{{"path", o.Path()}, {"position", {p.x, p.y}}};
        if (sprite && sprite->enabled()) e["sprite"] = sprite->sprite;
        if (label && label->enabled()) e["text"] = label->text;
        out.push_back(std::move(e));
    }
    for (const auto& child : o.children()) DumpWorld(*child, out);
}
}  // namespace

nlohmann::json DumpScene(Scene& scene) {
    // Must come before the walks, which read rects that depend on a current layout.
    Canvas::ForceUpdateCanvases(scene);
    const Vector2 screen = Screen::Size();
    const Vector2 canvas = Canvas::Size();
    nlohmann::json objects = nlohmann::json::array();
    for (Canvas* c : Canvas::RootCanvases(scene)) DumpElement(c->gameObject(), objects);
    nlohmann::json world = nlohmann::json::array();
    for (const auto& root : scene.roots()) DumpWorld(*root, world);
    // The JSON library turns a list of pairs that each start with a string into an object, while
    // the plain number pairs become arrays.
    return {{"screen", {screen.x, screen.y}},
            {"canvas", {canvas.x, canvas.y}},
            {"objects", objects},
            {"world", world}};
}
