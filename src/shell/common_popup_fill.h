#pragma once
// How the common popups take their records: an empty text keeps the
// template's own, and a given button action is wired to the popup's button.

#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

inline void SetIfGiven(const Handle<Text>& text, const std::string& value) {
    if (value.empty()) return;
    if (Text* t = text.Live()) t->text = value;
}

inline void ConnectIfGiven(const Handle<Button>& button, const Object& owner,
                           const std::function<void()>& action) {
    if (!action) return;
    if (Button* b = button.Live()) b->onClick.Connect(owner, action);
}
