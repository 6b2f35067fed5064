#pragma once
// Pieces the popup templates are built from, shared by every folder that
// fills slots of the popup table.

#include <functional>
#include <string>

#include "platform/core/math.h"

class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;

namespace popup_prefabs {
// A rectangle anchored at its parent's centre, `position` from it.
RectTransform& Place(GameObject& go, Vector2 position, Vector2 size);
// A popup's panel: centred, `size` units, named by its type.
GameObject& Panel(Scene& scene, GameObject* parent, const std::string& name, Vector2 size);
// A label at a position from the panel's centre.
Text& Label(Scene& scene, GameObject& parent, const char* name, const std::string& text,
            Vector2 position, Vector2 size, int fontSize);
// A button with its label (named "Text").
Button& LabelButton(Scene& scene, GameObject& parent, const char* name, const std::string& text,
                    Vector2 position, Vector2 size, const char* sprite);
// The plain close button in the panel's top right corner.
Button& CloseButton(Scene& scene, GameObject& panel, Vector2 panelSize);
Image& Picture(Scene& scene, GameObject& parent, const char* name, const std::string& sprite,
               Vector2 position, Vector2 size);
// The label of a button built by LabelButton.
Text* ButtonLabel(Button& button);
}  // namespace popup_prefabs
