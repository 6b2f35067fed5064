#pragma once
// How a popup's fields read in `dump popup`: a text as {text, color}, an
// object as shown or not, an image as {sprite, color}; a text or image on a
// hidden object, an image switched off, or either gone, as null. Colours and
// sprites by the name of the sprite-registry entry they equal (else
// "#rrggbbaa" and the sprite's own name).

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/math.h"

class GameObject;
class Image;
class Text;
class Popup;

namespace popup_fields {
nlohmann::json TextField(const Handle<Text>& text);
nlohmann::json ShownField(const Handle<GameObject>& object);
nlohmann::json ImageField(const Handle<Image>& image);
nlohmann::json ColorField(const Color& color);
nlohmann::json SpriteField(const std::string& sprite);
}  // namespace popup_fields

// {"type", ...fields} of one popup.
nlohmann::json DumpPopupFields(const Popup& popup);
// {"type", ...top popup's fields, "stack": [types oldest first]}, or {"type": null}.
nlohmann::json DumpPopup();
