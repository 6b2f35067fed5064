#pragma once
// What an interface element draws: images, raw pictures and labels. A graphic
// is drawn and hit only while its component is enabled and its object active.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

// Native sizes of sprites in pixels, filled by the front end from its art.
// Unknown sprites are 100 x 100.
class SpriteSizes {
  public:
    static constexpr Vector2 kDefault{100.0f, 100.0f};
    // A size that is not positive and finite is refused (logged).
    static void Set(std::string name, Vector2 size);
    static Vector2 Get(std::string_view name);
    static bool Has(std::string_view name);
    static void Clear();
};

class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // Drawn, and hit when raycastTarget is on.
    bool IsDrawn() const { return isActiveAndEnabled(); }
    bool IsRaycastTarget() const { return raycastTarget && isActiveAndEnabled(); }
};

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;  // a name from the sprite catalogue; empty draws a plain rect
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;  // 0 ... 1, of a Filled image
    int fillOrigin = 0;       // radial: 0 bottom, 1 right, 2 top, 3 left; linear: 0 left/bottom
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Sizes the rect to the sprite's native size (SpriteSizes).
    void SetNativeSize();
};

// A picture given as the bytes of an image file (the front end decodes it)
// with its size in pixels.
class RawImage : public Graphic {
  public:
    std::vector<uint8_t> texture;
    int textureWidth = 0;
    int textureHeight = 0;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    // A negative size is refused (logged) and clears the texture.
    void SetTexture(std::vector<uint8_t> bytes, int width, int height);
    void ClearTexture();
    bool hasTexture() const { return !texture.empty(); }
    // Grows by one on every change, so a drawer can cache its decoding.
    uint64_t textureVersion() const { return textureVersion_; }
    void SetNativeSize();

  private:
    uint64_t textureVersion_ = 0;
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A label. Rich colour tags ("<color=red>", "<color=#RRGGBBAA>", "</color>")
// stay in `text` as written; the front end draws them.
class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;

    Text() {
        raycastTarget = false;
        color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
    }

    // The text without its colour tags.
    static std::string StripRichText(std::string_view text);
    std::string PlainText() const { return richText ? StripRichText(text) : text; }
};
