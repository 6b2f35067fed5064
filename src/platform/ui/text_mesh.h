#pragma once
// A label in the world (the battle field's numbers and floating texts).

#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Behaviour {
  public:
    std::string text;
    Color color = Color::white();
    int fontSize = 0;            // 0: the font's own size
    float characterSize = 1.0f;  // world scale of one font pixel, times 0.1
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;
    int sortingOrder = 0;
};
