/*
 * Builds the common pieces of popup templates as scene objects under a given parent. Each builder
 * creates an object, gives it its rectangle through Place, then adds the graphic and, for buttons,
 * the Button. LabelButton puts its text in a child named "Text", and ButtonLabel finds it again by
 * that name.
 */
#include "shell/popup_prefabs.h"

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace popup_prefabs {
// Adds the RectTransform itself, so it is meant for a new object that has none yet. Both anchors
// sit at the middle, which makes sizeDelta the plain size.
RectTransform& Place(GameObject& go, Vector2 position, Vector2 size) {
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = {0.5f, 0.5f};
    rt.anchorMax = {0.5f, 0.5f};
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

GameObject& Panel(Scene& scene, GameObject* parent, const std::string& name, Vector2 size) {
    GameObject& go = scene.CreateGameObject(name, parent);
    Place(go, {0.0f, 0.0f}, size);
    auto& image = go.AddComponent<Image>();
    image.color = Color(0.16f, 0.2f, 0.16f, 0.97f);
    return go;
}

Text& Label(Scene& scene, GameObject& parent, const char* name, const std::string& text,
            Vector2 position, Vector2 size, int fontSize) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    Place(go, position, size);
    auto& label = go.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = Color::white();
    // Text takes no touches, so a press on a button's label reaches the button beneath.
    label.raycastTarget = false;
    return label;
}

Button& LabelButton(Scene& scene, GameObject& parent, const char* name, const std::string& text,
                    Vector2 position, Vector2 size, const char* sprite) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    Place(go, position, size);
    go.AddComponent<Image>().sprite = sprite;
    auto& button = go.AddComponent<Button>();
    // As large as the button and centred on it, so the middle alignment centres the text on the
    // button.
    Label(scene, go, "Text", text, {0.0f, 0.0f}, size, 48);
    return button;
}

// Centred 60 units in from the right and top edges. A panel of 860 by 900 gives (370, 390); half
// of the 100 unit button leaves a margin of 10.
Button& CloseButton(Scene& scene, GameObject& panel, Vector2 panelSize) {
    return LabelButton(scene, panel, "CloseButton", "X",
                       {panelSize.x * 0.5f - 60.0f, panelSize.y * 0.5f - 60.0f}, {100.0f, 100.0f},
                       "button_gray");
}

Image& Picture(Scene& scene, GameObject& parent, const char* name, const std::string& sprite,
               Vector2 position, Vector2 size) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    Place(go, position, size);
    auto& image = go.AddComponent<Image>();
    image.sprite = sprite;
    image.raycastTarget = false;
    return image;
}

Text* ButtonLabel(Button& button) {
    // Null if the child was renamed or removed.
    GameObject* label = button.gameObject().Find("Text");
    return label ? label->GetComponent<Text>() : nullptr;
}
}  // namespace popup_prefabs
