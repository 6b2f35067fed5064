/*
 * Draws a scene through SDL: world sprites and text meshes first, in sorting order, then each root
 * canvas with its children. Sprites are painted at their size in window pixels and kept in
 * sprites_; labels are split into segments whose textures live in glyphRuns_ and whose positions
 * live in layouts_. Render advances frame_ before drawing, the sprite lookups stamp what they use
 * with it, and TrimSprites relies on those stamps at the end. Alpha is left out of the sprite
 * textures and applied at each draw, so fading a sprite repaints nothing.
 */
#include "frontend/scene_renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "frontend/art.h"
#include "frontend/rich_text.h"
#include "platform/core/debug.h"
#include "platform/core/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"

namespace {
// `alpha` scales only the alpha channel. Values outside 0 to 1 are clamped and the rest rounded,
// so 0.5 becomes 128.
SDL_Color ToSdl(const Color& c, float alpha) {
    auto u = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {u(c.r), u(c.g), u(c.b), u(c.a * alpha)};
}

uint32_t Pack(SDL_Color c) {
    // The cast matters: red would otherwise be promoted to int, and shifting 255 by 24 bits does
    // not fit there.
    return static_cast<uint32_t>(c.r) << 24 | c.g << 16 | c.b << 8 | c.a;
}

// Leaves alpha out, because sprite textures are shared between all alphas of a colour.
uint32_t Rgb(SDL_Color c) {
    return static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b;
}

// Index in the high half and generation in the low half, so handles that differ in either get
// different keys.
uint64_t OwnerKey(const Object& o) {
    return static_cast<uint64_t>(o.handleId().index) << 32 | o.handleId().generation;
}

// Past this a texture is not painted larger (the window is letterboxed into it).
constexpr int kMaxPaint = 4096;
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontChain& fonts)
    : renderer_(renderer), fonts_(fonts) {}

// The renderer must still exist here, since SDL destroys a renderer's textures along with it. The
// layouts only borrow textures from glyphRuns_, so they free nothing.
SceneRenderer::~SceneRenderer() {
    for (auto& [name, family] : sprites_) {
        for (SpriteEntry& e : family) SDL_DestroyTexture(e.texture);
    }
    for (auto& [k, t] : glyphRuns_) SDL_DestroyTexture(t);
    for (auto& [k, v] : rawImages_) SDL_DestroyTexture(v.second);
}

// The y axis flips, so the top edge comes from r.y + r.height. With the default sizes, {0, 0, 100,
// 50} becomes {0, 910, 100, 50}.
SDL_FRect SceneRenderer::ToWindow(const Rect& r) const {
    Vector2 topLeft = letterbox_.ScreenToWindow({r.x, r.y + r.height});
    Vector2 bottomRight = letterbox_.ScreenToWindow({r.x + r.width, r.y});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

// Returns a texture for the sprite in this size and colour, null if none could be made. An exact
// match is reused; for an owner whose size is changing, the nearest size in the same colour stands
// in; otherwise a new one is painted. The caller must therefore accept a texture of another size
// and scale it.
SDL_Texture* SceneRenderer::SpriteTexture(const std::string& name, int width, int height,
                                          SDL_Color tint, uint64_t owner) {
    width = std::clamp(width, 1, kMaxPaint);
    height = std::clamp(height, 1, kMaxPaint);
    const uint32_t rgb = Rgb(tint);
    auto family = sprites_.find(std::string_view(name));
    SpriteEntry* nearest = nullptr;
    int nearestGap = 0;
    if (family != sprites_.end()) {
        for (SpriteEntry& e : family->second) {
            if (e.rgb != rgb) continue;
            // Sum of both differences: a cached 100x50 is 12 away from a wanted 110x48.
            const int gap = std::abs(e.width - width) + std::abs(e.height - height);
            if (gap == 0) {
                e.lastFrame = frame_;
                drawnSizes_[owner] = {width, height, frame_};
                return e.texture;
            }
            if (!nearest || gap < nearestGap) nearest = &e, nearestGap = gap;
        }
    }
    // Resized since the last frame: a tween is running, and painting every
    // step of it would cost more than the frame. Scale what there is.
    auto [drawn, fresh] = drawnSizes_.try_emplace(owner, Drawn{width, height, frame_});
    // True only for an owner drawn in this or the previous frame at another size. If frame 10 drew
    // 100x100 and frame 11 wants 104x104, the nearest texture is scaled; if frame 12 wants 104x104
    // again, the size has settled and it is painted exactly.
    const bool moving = !fresh && drawn->second.frame + 1 >= frame_ &&
                        (drawn->second.width != width || drawn->second.height != height);
    // Must follow the test above, which needs the previous size.
    drawn->second = {width, height, frame_};
    if (moving && nearest) {
        // Stamped like an exact hit, so that TrimSprites does not destroy it this frame.
        nearest->lastFrame = frame_;
        return nearest->texture;
    }
    return PaintTexture(name, width, height, tint);
}

// Paints the sprite in memory, multiplies the tint into its pixels, uploads it and adds it to the
// cache. An unknown name is still drawn with whatever PaintSprite returned.
SDL_Texture* SceneRenderer::PaintTexture(const std::string& name, int width, int height,
                                         SDL_Color tint) {
    bool known = false;
    RgbaImage img = PaintSprite(name, width, height, &known);
    ++spritesPainted_;
    if (!known || (!ResourceCatalogue::sprites().empty() && !ResourceCatalogue::HasSprite(name))) {
        // insert reports true only for a new name, so each missing sprite is logged once and not
        // every frame.
        if (warned_.insert(name).second) Debug::LogWarning("No art for the sprite " + name);
    }
    // White would leave the pixels as they are, so the loop is skipped. The alpha byte is not
    // touched.
    if (tint.r != 255 || tint.g != 255 || tint.b != 255) {
        // As SDL's colour mod would: each channel times tint / 255.
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            img.pixels[i] = static_cast<uint8_t>(img.pixels[i] * tint.r / 255);
            img.pixels[i + 1] = static_cast<uint8_t>(img.pixels[i + 1] * tint.g / 255);
            img.pixels[i + 2] = static_cast<uint8_t>(img.pixels[i + 2] * tint.b / 255);
        }
    }
    // The surface uses img.pixels without copying, so `img` must outlive it. The texture made from
    // it has its own copy.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.pixels.data(), img.width, img.height,
                                                        32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    // Nothing is cached on failure, so a later draw tries again.
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Four bytes per pixel, so 512x512 counts as 1048576. The same number is kept in the entry, so
    // that trimming subtracts exactly what was added here.
    const size_t bytes = static_cast<size_t>(img.width) * img.height * 4;
    sprites_[name].push_back({img.width, img.height, Rgb(tint), t, bytes, frame_});
    spriteBytes_ += bytes;
    return t;
}

void SceneRenderer::TrimSprites() {
    // Least recently drawn first, never what this frame drew; at the end of
    // a frame, so no texture in use goes.
    while (spriteBytes_ > spriteBudget_) {
        std::vector<SpriteEntry>* oldestFamily = nullptr;
        size_t oldest = 0;
        for (auto& [name, family] : sprites_) {
            for (size_t i = 0; i < family.size(); ++i) {
                // Each round scans the whole cache for the smallest stamp and then removes that
                // one entry, until the total is within the budget.
                if (!oldestFamily || family[i].lastFrame < (*oldestFamily)[oldest].lastFrame) {
                    oldestFamily = &family;
                    oldest = i;
                }
            }
        }
        // When even the oldest entry was drawn this frame, trimming stops, so one heavy frame may
        // stay over the budget.
        if (!oldestFamily || (*oldestFamily)[oldest].lastFrame >= frame_) break;
        SpriteEntry& e = (*oldestFamily)[oldest];
        SDL_DestroyTexture(e.texture);
        spriteBytes_ -= e.bytes;
        // The last entry fills the gap, which avoids shifting the others; the order within a
        // family has no meaning.
        e = oldestFamily->back();
        oldestFamily->pop_back();
    }
    // Sizes of owners not drawn lately are forgotten.
    if (frame_ % 256 == 0) {
        // SpriteTexture only compares with the previous frame, so older records have no effect. At
        // frame 512 an entry from 509 goes and one from 510 stays.
        std::erase_if(drawnSizes_, [this](const auto& kv) { return kv.second.frame + 2 < frame_; });
    }
}

void SceneRenderer::Render(Scene& scene) {
    drawCalls_ = 0;
    // Comes before any drawing, so that everything used in this frame carries the number
    // TrimSprites compares with.
    ++frame_;
    // Labels that change every frame must not grow the caches forever; the
    // layouts point at the runs' textures, so both go together.
    if (glyphRuns_.size() > 4000 || layouts_.size() > 2000) {
        for (auto& [k, tex] : glyphRuns_) SDL_DestroyTexture(tex);
        glyphRuns_.clear();
        layouts_.clear();
    }
    Canvas::ForceUpdateCanvases(scene);
    DrawWorld(scene);
    // Canvases come after the world and therefore cover it.
    for (Canvas* canvas : Canvas::RootCanvases(scene)) DrawObject(canvas->gameObject(), 1.0f);
    TrimSprites();
}

namespace {
// Walks the tree with parents before children. An inactive object or a canvas ends the walk for
// its whole subtree.
void CollectWorld(GameObject& o, std::vector<Component*>& out) {
    if (!o.activeInHierarchy() || o.GetComponent<Canvas>()) return;  // canvases draw later
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (dynamic_cast<SpriteRenderer*>(c.get()) || dynamic_cast<TextMesh*>(c.get()))
            out.push_back(c.get());
    }
    for (const auto& child : o.children()) CollectWorld(*child, out);
}

int SortingOrder(Component* c) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(c)) return s->sortingOrder;
    // The static_cast holds because CollectWorld gathers only these two types.
    return static_cast<TextMesh*>(c)->sortingOrder;
}
}  // namespace

void SceneRenderer::DrawWorld(Scene& scene) {
    Camera* camera = Camera::main();
    // Without a camera the world is skipped, but Render still draws the canvases.
    if (!camera) return;
    std::vector<Component*> items;
    for (const auto& root : scene.roots()) CollectWorld(*root, items);
    // Sorting order first; hierarchy order among equals.
    std::stable_sort(items.begin(), items.end(),
                     [](Component* a, Component* b) { return SortingOrder(a) < SortingOrder(b); });
    // Window pixels per world unit; the orthographic size is half the visible height. A 960 pixel
    // viewport with size 5 gives 96.
    const float unitPx = letterbox_.Viewport().height / (2.0f * camera->usableOrthographicSize());
    for (Component* c : items) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
            if (sr->sprite.empty() || sr->color.a <= 0.0f) continue;
            Rect b = sr->WorldBounds();
            // Two opposite corners are projected, and their difference is the size on screen.
            Vector2 lo = camera->WorldToScreen(Vector3{b.x, b.y, 0});
            Vector2 hi = camera->WorldToScreen(Vector3{b.x + b.width, b.y + b.height, 0});
            SDL_FRect dst = ToWindow({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
            SDL_Color col = ToSdl(sr->color, 1.0f);
            SDL_Texture* tex =
                SpriteTexture(sr->sprite, static_cast<int>(std::lround(dst.w)),
                              static_cast<int>(std::lround(dst.h)), col, OwnerKey(*sr));
            if (!tex) continue;
            // Colour and alpha mod stay on a texture between draws, and several objects may share
            // it, so both are set before each copy. The colour mod is white because the tint is
            // already in the pixels.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, col.a);
            int flip = (sr->flipX ? SDL_FLIP_HORIZONTAL : 0) | (sr->flipY ? SDL_FLIP_VERTICAL : 0);
            // SDL turns clockwise for positive angles, hence the minus sign. The null centre
            // further on means the middle of `dst`.
            float angle = -sr->transform().rotation();
            SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            ++drawCalls_;
        } else if (auto* tm = static_cast<TextMesh*>(c); !tm->text.empty()) {
            // One font pixel is characterSize / 100 world units, scaled by the object.
            const float fontPx = static_cast<float>(tm->fontSize > 0 ? tm->fontSize : 32);
            // Font size 32 with character size 1, scale 1 and 96 pixels per unit gives 30.72, so
            // 31. Tiny results are raised to 6.
            const int px =
                std::max(6, static_cast<int>(std::lround(fontPx * tm->characterSize * 0.01f *
                                                         tm->transform().lossyScale().y * unitPx)));
            Vector2 at = camera->WorldToScreen(tm->transform().position());
            Vector2 w = letterbox_.ScreenToWindow(at);
            // Four window widths leave room so that ordinary labels do not wrap. The height of 0
            // makes Layout's row rule start, centre or end the text at the point itself.
            const float wide = static_cast<float>(letterbox_.windowWidth) * 4.0f;
            const int anchor = static_cast<int>(tm->anchor);
            const int col = anchor % 3;
            // The box is anchored at the object: its column and row say which
            // side of the text sits on the point.
            SDL_FRect box{col == 0 ? w.x : col == 1 ? w.x - wide / 2 : w.x - wide, w.y, wide, 0.0f};
            DrawLabel(tm->text, px, ToSdl(tm->color, 1.0f), box, anchor, tm->lineSpacing, true,
                      tm->color.a);
        }
    }
}

// Draws an object and then its children, so children lie on top. Group alphas multiply on the way
// down: 0.5 inside 0.5 gives 0.25. An object without a RectTransform draws nothing itself, but its
// children are still visited.
void SceneRenderer::DrawObject(GameObject& object, float alpha) {
    if (!object.activeInHierarchy()) return;
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled())
        alpha *= group->alpha;
    // Nearly transparent groups are left with their whole subtree, which saves painting and
    // layout.
    if (alpha <= 0.001f) return;
    if (auto* rt = object.GetComponent<RectTransform>()) {
        SDL_FRect dst = ToWindow(rt->ScreenRect());
        float angle = -object.transform().rotation();
        for (const auto& c : object.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<Image*>(c.get())) {
                // A button tints the graphic that shows its state.
                Button* button = object.GetComponent<Button>();
                if (button && button->targetGraphic.Get() == image) {
                    // DrawImage reads the colour from the image, so the tint is put there for the
                    // call and taken back after it. Without the restore a tint of 0.8 would become
                    // 0.64 on the next frame.
                    Color keep = image->color;
                    Color t = button->tint();
                    image->color = {keep.r * t.r, keep.g * t.g, keep.b * t.b, keep.a * t.a};
                    DrawImage(*image, dst, angle, alpha);
                    image->color = keep;
                } else {
                    DrawImage(*image, dst, angle, alpha);
                }
            } else if (auto* raw = dynamic_cast<RawImage*>(c.get())) {
                DrawRawImage(*raw, dst, alpha);
            } else if (auto* text = dynamic_cast<Text*>(c.get())) {
                DrawText(*text, dst, alpha);
            }
        }
    }
    for (const auto& child : object.children()) DrawObject(*child, alpha);
}

void SceneRenderer::DrawImage(Image& image, const SDL_FRect& dst, float angle, float alpha) {
    SDL_Color col = ToSdl(image.color, alpha);
    if (col.a == 0 || dst.w <= 0 || dst.h <= 0) return;
    ++drawCalls_;
    if (image.sprite.empty()) {
        // SDL's default draw blend mode ignores alpha, so blending is switched on before the fill.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    SDL_Texture* tex = SpriteTexture(image.sprite, static_cast<int>(std::lround(dst.w)),
                                     static_cast<int>(std::lround(dst.h)), col, OwnerKey(image));
    if (!tex) return;
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, col.a);
    int tw = 0, th = 0;
    // The real size is asked for because SpriteTexture may have returned one painted for another
    // size.
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);

    if (image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Radial360) {
        if (fill <= 0.0f) return;
        // A fan from the centre sweeping `fill` of a turn from the origin side.
        const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        const float start[4] = {90.0f, 0.0f, 270.0f, 180.0f};  // bottom, right, top, left (y down)
        float a0 = start[std::clamp(image.fillOrigin, 0, 3)] * 3.14159265f / 180.0f;
        float dir = image.fillClockwise ? -1.0f : 1.0f;
        // One triangle per 1/64 of a turn, with at least two: a half fill uses 32.
        const int steps = std::max(2, static_cast<int>(64 * fill));
        std::vector<SDL_Vertex> verts;
        auto vertexAt = [&](float ang) {
            // Project the direction onto the rectangle's edge.
            float dx = std::cos(ang), dy = std::sin(ang);
            // Scales the larger component to 1, so after halving the offset lies on the edge of a
            // unit square and serves both position and texture coordinate. At 45 degrees both
            // become 0.5, the bottom right corner.
            float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
            float px = dx * k * 0.5f, py = dy * k * 0.5f;
            return SDL_Vertex{{cx + px * dst.w, cy + py * dst.h}, col, {0.5f + px, 0.5f + py}};
        };
        SDL_Vertex centre{{cx, cy}, col, {0.5f, 0.5f}};
        for (int i = 0; i < steps; ++i) {
            // With y pointing down, growing angles run clockwise on screen, which is why `dir` is
            // -1 for clockwise and subtracted. From the top (270) a clockwise quarter ends at 360,
            // the right side.
            float t0 = a0 - dir * 6.2831853f * fill * static_cast<float>(i) / steps;
            float t1 = a0 - dir * 6.2831853f * fill * static_cast<float>(i + 1) / steps;
            verts.push_back(centre);
            verts.push_back(vertexAt(t0));
            verts.push_back(vertexAt(t1));
        }
        SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), nullptr,
                           0);
        return;
    }
    if (image.type == Image::Type::Filled) {
        // Source and target are cut by the same fraction, so the picture is uncovered, not
        // squeezed. With a 200 pixel wide texture, fill 0.25 and origin 1, the source is 50 wide
        // and starts at x 150.
        SDL_Rect src{0, 0, tw, th};
        SDL_FRect d = dst;
        if (image.fillMethod == Image::FillMethod::Horizontal) {
            src.w = static_cast<int>(tw * fill);
            d.w = dst.w * fill;
            if (image.fillOrigin == 1) src.x = tw - src.w, d.x = dst.x + dst.w - d.w;
        } else {
            src.h = static_cast<int>(th * fill);
            d.h = dst.h * fill;
            if (image.fillOrigin == 0)
                src.y = th - src.h, d.y = dst.y + dst.h - d.h;  // fills from the bottom
        }
        // A small fill can truncate to zero source pixels, and then nothing is drawn.
        if (src.w > 0 && src.h > 0) SDL_RenderCopyF(renderer_, tex, &src, &d);
        return;
    }
    // Only for upright images, since SDL_RenderCopyF cannot rotate; a rotated one falls through to
    // the stretched copy at the end.
    if (image.type == Image::Type::Sliced && std::fabs(angle) < 0.01f) {
        // Nine slices: corners keep their size, edges and middle stretch.
        const int b = std::min(tw, th) / 4;
        const float db = std::min(
            {static_cast<float>(b) * dst.h / static_cast<float>(th) * 2.0f, dst.w / 2, dst.h / 2});
        // Four cut lines per axis bound three columns and three rows. `db` is capped at half of
        // each side, so the lines may meet but never cross.
        const int sx[4] = {0, b, tw - b, tw}, sy[4] = {0, b, th - b, th};
        const float dx[4] = {dst.x, dst.x + db, dst.x + dst.w - db, dst.x + dst.w};
        const float dy[4] = {dst.y, dst.y + db, dst.y + dst.h - db, dst.y + dst.h};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                SDL_Rect s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
                SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                // Cells without area are skipped, such as the middle row when `db` is half the
                // height.
                if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0)
                    SDL_RenderCopyF(renderer_, tex, &s, &d);
            }
        }
        return;
    }
    if (std::fabs(angle) < 0.01f) {
        if (tw == std::lround(dst.w) && th == std::lround(dst.h)) {
            // Whole pixels, texture size: the renderer copies without scaling
            // (it truncates a fractional rect, and any difference scales).
            const SDL_FRect exact{std::round(dst.x), std::round(dst.y), static_cast<float>(tw),
                                  static_cast<float>(th)};
            SDL_RenderCopyF(renderer_, tex, nullptr, &exact);
            return;
        }
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
    }
}

void SceneRenderer::DrawRawImage(RawImage& image, const SDL_FRect& dst, float alpha) {
    if (!image.hasTexture()) return;
    const uint64_t key =
        (static_cast<uint64_t>(image.handleId().index) << 32) | image.handleId().generation;
    // Holds the version the texture was decoded from, next to the texture. A new version replaces
    // the old texture, which is destroyed first.
    auto& slot = rawImages_[key];
    if (!slot.second || slot.first != image.textureVersion()) {
        if (slot.second) SDL_DestroyTexture(slot.second);
        slot.second = nullptr;
        // The bytes are an image file from outside (a downloaded picture): decode
        // with SDL_image and drop it if it does not decode.
        SDL_RWops* rw =
            SDL_RWFromConstMem(image.texture.data(), static_cast<int>(image.texture.size()));
        // The 1 makes IMG_Load_RW close `rw` itself, also when decoding fails.
        SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (s) {
            slot.second = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
        }
        slot.first = image.textureVersion();
    }
    if (!slot.second) return;
    SDL_Color col = ToSdl(image.color, alpha);
    // Unlike sprites, these pixels carry no tint, so the colour is applied here.
    SDL_SetTextureColorMod(slot.second, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(slot.second, col.a);
    SDL_RenderCopyF(renderer_, slot.second, nullptr, &dst);
    ++drawCalls_;
}

void SceneRenderer::Measure(Segment& s, int pixelSize) {
    TTF_Font* f = fonts_.Font(s.face, pixelSize);
    // A segment that cannot be measured gets size zero and takes no room in the line.
    if (!f || TTF_SizeUTF8(f, s.text.c_str(), &s.width, &s.height) != 0) s.width = s.height = 0;
}

SDL_Texture* SceneRenderer::SegmentTexture(const Segment& s, int pixelSize) {
    auto key = std::make_tuple(s.text, s.face, pixelSize, Pack(s.color));
    auto it = glyphRuns_.find(key);
    if (it != glyphRuns_.end()) return it->second;
    SDL_Texture* t = nullptr;
    if (TTF_Font* f = fonts_.Font(s.face, pixelSize)) {
        // Rendered opaque, since DrawLabel sets the transparency through the alpha mod.
        SDL_Color opaque{s.color.r, s.color.g, s.color.b, 255};
        if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.text.c_str(), opaque)) {
            t = SDL_CreateTextureFromSurface(renderer_, surf);
            SDL_FreeSurface(surf);
        }
    }
    // Null is stored as well, so a failed segment is not rendered again until Render empties the
    // cache.
    glyphRuns_[key] = t;
    return t;
}

void SceneRenderer::DrawText(Text& text, const SDL_FRect& dst, float alpha) {
    if (text.text.empty()) return;
    // Font sizes are in canvas units, 1920 to the viewport height: size 40 in a 960 pixel viewport
    // gives 20.
    const float scale = letterbox_.Viewport().height / 1920.0f;
    const int px =
        std::max(6, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    DrawLabel(text.text, px, ToSdl(text.color, 1.0f), dst, static_cast<int>(text.alignment),
              text.lineSpacing, text.richText, alpha * text.color.a);
}

void SceneRenderer::DrawLabel(const std::string& str, int px, SDL_Color base, const SDL_FRect& box,
                              int anchor, float lineSpacing, bool rich, float alpha) {
    // Laying out a label costs more than drawing it: keep the layout of each
    // label as long as its text, size, colour and box stay the same.
    LayoutKey key{str,
                  px,
                  Pack(base),
                  static_cast<int>(box.w),
                  static_cast<int>(box.h),
                  anchor,
                  static_cast<int>(lineSpacing * 100),
                  rich};
    auto found = layouts_.find(key);
    if (found == layouts_.end()) {
        found = layouts_.emplace(key, Layout(str, px, base, box, anchor, lineSpacing, rich)).first;
    }
    const Uint8 a = static_cast<Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    for (const Placed& p : found->second) {
        if (!p.texture) continue;
        SDL_SetTextureAlphaMod(p.texture, a);
        // Layout positions are relative to the box corner, which is added back here.
        SDL_FRect d{box.x + p.x, box.y + p.y, p.w, p.h};
        SDL_RenderCopyF(renderer_, p.texture, nullptr, &d);
        ++drawCalls_;
    }
}

// Breaks the text into lines of measured segments, then positions each line by the anchor. Line
// breaking has to finish first, because centred and bottom rows need the total height.
std::vector<SceneRenderer::Placed> SceneRenderer::Layout(const std::string& str, int px,
                                                         SDL_Color base, const SDL_FRect& box,
                                                         int anchor, float lineSpacing, bool rich) {
    std::vector<Placed> placed;
    std::vector<TextRun> runs =
        rich ? ParseRichText(str, {base.r / 255.0f, base.g / 255.0f, base.b / 255.0f, 1})
             : std::vector<TextRun>{{str, {base.r / 255.0f, base.g / 255.0f, base.b / 255.0f, 1}}};
    // Lay out words greedily into lines that fit the box.
    std::vector<std::vector<Segment>> lines(1);
    // Runs parallel to `lines`. Both start with one entry and grow together, so back() is valid
    // even for empty text.
    std::vector<int> widths(1, 0);
    int lineHeight = 0;
    auto pushWord = [&](const std::string& word, SDL_Color c) {
        for (const auto& fr : fonts_.SplitByFace(word)) {
            Segment s{fr.text, fr.face, c};
            Measure(s, px);
            lineHeight = std::max(lineHeight, s.height);
            // With a box of 100 and 80 used, a segment of 30 starts a new line. The test for a
            // used width keeps an oversized segment from leaving an empty line before it, and a
            // space never causes a break.
            if (widths.back() + s.width > box.w && widths.back() > 0 && fr.text != " ") {
                lines.emplace_back();
                widths.push_back(0);
            }
            // Spaces at the start of a line are dropped, so wrapped lines begin flush.
            if (widths.back() == 0 && fr.text == " ") continue;
            lines.back().push_back(s);
            widths.back() += s.width;
        }
    };
    for (const TextRun& run : runs) {
        SDL_Color c = ToSdl(run.color, 1.0f);
        std::string word;
        // Going byte by byte is fine for UTF-8, as no byte of a multi-byte character equals a
        // space or a newline.
        for (char ch : run.text) {
            if (ch == '\n') {
                if (!word.empty()) pushWord(word, c), word.clear();
                lines.emplace_back();
                widths.push_back(0);
            } else if (ch == ' ') {
                if (!word.empty()) pushWord(word, c), word.clear();
                pushWord(" ", c);
            } else {
                word += ch;
            }
        }
        // A colour change ends the word too, so a word in two colours is pushed as two pieces.
        if (!word.empty()) pushWord(word, c);
    }
    // Nothing was measured, for instance when the text is only newlines, so the font size stands
    // in.
    if (lineHeight == 0) lineHeight = px;
    // The tallest segment sets the step for all lines. A height of 20 with spacing 1.2 gives 24,
    // and three lines take 72.
    const float step = static_cast<float>(lineHeight) * std::max(0.5f, lineSpacing);
    const float total = step * static_cast<float>(lines.size());
    // Anchors count along the rows: 5 is column 2, row 1, so right-aligned and vertically centred.
    const int col = anchor % 3, row = anchor / 3;
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - total) / 2 : box.y + box.h - total;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float w = static_cast<float>(widths[i]);
        float x = col == 0 ? box.x : col == 1 ? box.x + (box.w - w) / 2 : box.x + box.w - w;
        for (const Segment& s : lines[i]) {
            // Stored relative to the box, so that DrawLabel can reuse the result wherever the box
            // moves.
            placed.push_back({SegmentTexture(s, px), x - box.x, y - box.y,
                              static_cast<float>(s.width), static_cast<float>(s.height)});
            x += static_cast<float>(s.width);
        }
        y += step;
    }
    return placed;
}
