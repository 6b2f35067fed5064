/*
 * Keeps a shared table of sprite sizes and sets the rect sizes, texture bytes and plain text of
 * graphics. Image takes its native size from the table, while RawImage goes by the size given to
 * SetTexture.
 */
#include "platform/ui/graphic.h"

#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"

namespace {
// The transparent comparison lets lookups take a string_view without building a string.
std::map<std::string, Vector2, std::less<>>& Sizes() {
    static auto& m = ProcessState::Hold<std::map<std::string, Vector2, std::less<>>>("SpriteSizes");
    return m;
}
}  // namespace

void SpriteSizes::Set(std::string name, Vector2 size) {
    // The finite test is needed besides the sign test because comparing NaN with zero is false and
    // would let it pass.
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0.0f || size.y <= 0.0f) {
        Debug::LogError("Sprite size for " + name + " refused: sides must be positive");
        return;
    }
    Sizes()[std::move(name)] = size;
}

Vector2 SpriteSizes::Get(std::string_view name) {
    auto it = Sizes().find(name);
    return it == Sizes().end() ? kDefault : it->second;
}

bool SpriteSizes::Has(std::string_view name) {
    return Sizes().find(name) != Sizes().end();
}

void SpriteSizes::Clear() {
    Sizes().clear();
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Vector2 s = SpriteSizes::Get(sprite);
    // With both anchors at one point the parent's size adds nothing, so sizeDelta is the whole
    // size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = s;
}

void RawImage::SetTexture(std::vector<uint8_t> bytes, int width, int height) {
    ++textureVersion_;
    if (width < 0 || height < 0) {
        Debug::LogError("RawImage " + name() + ": texture size must not be negative");
        ClearTexture();
        return;
    }
    texture = std::move(bytes);
    textureWidth = width;
    textureHeight = height;
}

void RawImage::ClearTexture() {
    ++textureVersion_;
    texture.clear();
    textureWidth = 0;
    textureHeight = 0;
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || textureWidth <= 0 || textureHeight <= 0) return;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {static_cast<float>(textureWidth), static_cast<float>(textureHeight)};
}

std::string Text::StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                // Other tags stay in the text, as does an opening bracket with no closing one
                // after it. When two opening brackets precede color=red, the first is kept, since
                // its tag text then begins with a bracket, and the second starts the tag that is
                // dropped.
                if (tag.starts_with("color=") || tag == "/color") {
                    i = close + 1;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}
