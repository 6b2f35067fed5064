#pragma once
// Draws the scene into the window: the world camera's sprites and text
// meshes first, then every root canvas in hierarchy order (later siblings on
// top), with tints, group alpha, fills, sliced images, rotation and scale,
// and colour tags in labels.

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "frontend/font_chain.h"
#include "frontend/letterbox.h"
#include "platform/core/scene.h"

class Image;
class Text;
class RawImage;

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, FontChain& fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void SetLetterbox(const Letterbox& lb) { letterbox_ = lb; }
    void Render(Scene& scene);

    // A texture of the sprite painted at the drawn size with the tint's
    // colour in its pixels, so it is drawn 1:1 without a colour mod (the
    // software renderer's fast blit). `owner` is the drawing component: one
    // whose size changes from frame to frame (a growing tween) is given the
    // nearest texture already painted, scaled, and is painted at its size
    // once it holds still.
    SDL_Texture* SpriteTexture(const std::string& name, int width, int height, SDL_Color tint,
                               uint64_t owner);
    // Bytes of sprite pixels kept; past the budget the least recently drawn go.
    size_t spriteBytes() const { return spriteBytes_; }
    static constexpr size_t kSpriteBudgetBytes = size_t{24} << 20;
    void SetSpriteBudgetBytes(size_t bytes) { spriteBudget_ = bytes; }
    // Sprite textures painted so far.
    size_t spritesPainted() const { return spritesPainted_; }
    // Draws `text` with colour tags into the window rectangle.
    void DrawLabel(const std::string& text, int pixelSize, SDL_Color color, const SDL_FRect& box,
                   int anchor, float lineSpacing, bool rich, float alpha);

    size_t drawCalls() const { return drawCalls_; }

  private:
    struct Segment {
        std::string text;
        size_t face;
        SDL_Color color;
        int width = 0;
        int height = 0;
    };
    void DrawObject(GameObject& object, float alpha);
    void DrawImage(Image& image, const SDL_FRect& dst, float angle, float alpha);
    void DrawRawImage(RawImage& image, const SDL_FRect& dst, float alpha);
    void DrawText(Text& text, const SDL_FRect& dst, float alpha);
    void DrawWorld(Scene& scene);
    SDL_FRect ToWindow(const Rect& screenRect) const;
    SDL_Texture* SegmentTexture(const Segment& s, int pixelSize);
    struct Placed {
        SDL_Texture* texture;
        float x, y, w, h;  // relative to the label's box
    };
    std::vector<Placed> Layout(const std::string& text, int pixelSize, SDL_Color color,
                               const SDL_FRect& box, int anchor, float lineSpacing, bool rich);
    using LayoutKey = std::tuple<std::string, int, uint32_t, int, int, int, int, bool>;
    std::map<LayoutKey, std::vector<Placed>> layouts_;
    void Measure(Segment& s, int pixelSize);

    SDL_Renderer* renderer_;
    FontChain& fonts_;
    Letterbox letterbox_;
    struct SpriteEntry {
        int width, height;
        uint32_t rgb;
        SDL_Texture* texture;
        size_t bytes;
        uint64_t lastFrame;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // By name, then the sizes and tints painted.
    std::unordered_map<std::string, std::vector<SpriteEntry>, NameHash, std::equal_to<>> sprites_;
    size_t spriteBytes_ = 0;
    size_t spriteBudget_ = kSpriteBudgetBytes;
    size_t spritesPainted_ = 0;
    struct Drawn {
        int width, height;
        uint64_t frame;
    };
    std::unordered_map<uint64_t, Drawn> drawnSizes_;  // by owner
    uint64_t frame_ = 0;
    SDL_Texture* PaintTexture(const std::string& name, int width, int height, SDL_Color tint);
    void TrimSprites();
    std::map<std::tuple<std::string, size_t, int, uint32_t>, SDL_Texture*> glyphRuns_;
    std::map<uint64_t, std::pair<uint64_t, SDL_Texture*>>
        rawImages_;  // object handle -> version, texture
    std::set<std::string> warned_;
    size_t drawCalls_ = 0;
};
