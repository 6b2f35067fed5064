/*
 * Rasterises flat shapes into an RgbaImage. Each Canvas shape is turned into a list of points and
 * handed to Canvas::Poly, which measures how much of a pixel is covered and passes that to Blend,
 * the one place that writes pixels. Pen sits on top and converts from a centred, scaled frame into
 * the canvas's unit coordinates before calling it. Shapes are composited at once in call order, so
 * callers draw from back to front.
 */
#pragma once
// The painter's internals shared by the art files: a supersampled polygon
// canvas in unit coordinates and the colour helpers. Not for other folders.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/art.h"

namespace art_paint {

// Holds canvas units when given to Canvas and frame units when given to Pen; the type does not
// tell them apart.
struct P {
    float x, y;
};

// Channels run from 0 to 1 and the colour is not multiplied by alpha; Blend does that itself.
struct Rgba {
    float r, g, b, a;
};

// Takes 0xRRGGBB and ignores the top byte; opacity comes only from a. 0xFF3A2A becomes about 1.0,
// 0.23, 0.16.
inline Rgba Hex(uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

class Canvas {
  public:
    // Keeps a reference and copies the size, so the image must outlive the canvas and must not be
    // resized while it is in use.
    explicit Canvas(RgbaImage& img) : img_(img), w_(img.width), h_(img.height) {}

    // Fills a polygon (even-odd), 4x4 supersampled for smooth edges. Points
    // are in unit coordinates (0..1 across, 0..1 down).
    void Poly(const std::vector<P>& pts, Rgba c) {
        if (pts.size() < 3) return;
        float minY = 1e9f, maxY = -1e9f;
        for (auto& p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        // Clips the rows to the image. A shape wholly above or below it gives y0 > y1 and the loop
        // does not run.
        int y0 = std::max(0, static_cast<int>(std::floor(minY * h_))),
            y1 = std::min(h_ - 1, static_cast<int>(std::ceil(maxY * h_)));
        std::vector<float> cover(static_cast<size_t>(w_));
        for (int y = y0; y <= y1; ++y) {
            std::fill(cover.begin(), cover.end(), 0.0f);
            for (int sy = 0; sy < 4; ++sy) {
                // Four sample lines per pixel row, at 0.125, 0.375, 0.625 and 0.875 of its height.
                float fy = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) /
                           static_cast<float>(h_);
                std::vector<float> xs;
                for (size_t i = 0; i < pts.size(); ++i) {
                    P a = pts[i], b = pts[(i + 1) % pts.size()];
                    // Each edge includes its upper end and excludes its lower one. A corner lying
                    // on the sample line is thus not counted twice along a side, level edges are
                    // skipped, and the division below never has a zero divisor.
                    if ((a.y <= fy && b.y > fy) || (b.y <= fy && a.y > fy))
                        xs.push_back(a.x + (fy - a.y) / (b.y - a.y) * (b.x - a.x));
                }
                // Even-odd filling needs the crossings from left to right: the inside lies between
                // the first and second, the third and fourth, and so on.
                std::sort(xs.begin(), xs.end());
                for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                    float xa = xs[k] * static_cast<float>(w_),
                          xb = xs[k + 1] * static_cast<float>(w_);
                    for (int sx = 0; sx < 4; ++sx) {
                        float off = (static_cast<float>(sx) + 0.5f) / 4.0f;
                        // Pixel x is sampled at x + off, so it counts when xa <= x + off <= xb.
                        // For xa = 2.3 and xb = 5.0, offset 0.125 starts at pixel 3 and the other
                        // three at pixel 2, so pixel 2 gets 3 of its 4 samples on this line.
                        int from = std::max(0, static_cast<int>(std::ceil(xa - off)));
                        int to = std::min(w_ - 1, static_cast<int>(std::floor(xb - off)));
                        for (int x = from; x <= to; ++x)
                            cover[static_cast<size_t>(x)] += 1.0f / 16.0f;
                    }
                }
            }
            for (int x = 0; x < w_; ++x) {
                // Blends once per pixel with the summed coverage; blending per sample would build
                // up translucent colours wrongly. The cap handles a sample that falls exactly on
                // an edge shared by two spans.
                if (cover[static_cast<size_t>(x)] > 0)
                    Blend(x, y, c, std::min(1.0f, cover[static_cast<size_t>(x)]));
            }
        }
    }
    void Rect(float x, float y, float w, float h, Rgba c) {
        Poly({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c);
    }
    void Ellipse(float cx, float cy, float rx, float ry, Rgba c, int n = 48) {
        std::vector<P> pts;
        for (int i = 0; i < n; ++i) {
            float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            pts.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
        }
        Poly(pts, c);
    }
    void Circle(float cx, float cy, float r, Rgba c) { Ellipse(cx, cy, r, r, c); }
    // r is the outer radius and t the thickness inwards from it. The outline goes round the outer
    // circle, then back round the inner one; the two joining edges coincide, so they leave no
    // visible cut.
    void Ring(float cx, float cy, float r, float t, Rgba c) {
        std::vector<P> pts;
        const int n = 48;
        for (int i = 0; i <= n; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / n;
            pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        for (int i = n; i >= 0; --i) {
            float a = 6.2831853f * static_cast<float>(i) / n;
            pts.push_back({cx + (r - t) * std::cos(a), cy + (r - t) * std::sin(a)});
        }
        Poly(pts, c);
    }
    // Corners alternate between r and r * inner, half a point apart. The default rot puts the
    // first tip straight up, as y grows downwards.
    void Star(float cx, float cy, float r, int points, Rgba c, float inner = 0.42f,
              float rot = -1.5707963f) {
        std::vector<P> pts;
        for (int i = 0; i < points * 2; ++i) {
            float rr = (i % 2 == 0) ? r : r * inner;
            float a = rot + 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
            pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        Poly(pts, c);
    }
    // Joins four quarter arcs clockwise from the top right; the straight sides are the edges
    // between them. r should be at most half of the shorter side, or the arcs overlap.
    void RoundRect(float x, float y, float w, float h, float r, Rgba c) {
        std::vector<P> pts;
        auto arc = [&](float cx, float cy, float a0) {
            for (int i = 0; i <= 8; ++i) {
                float a = a0 + 1.5707963f * static_cast<float>(i) / 8.0f;
                pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
            }
        };
        arc(x + w - r, y + r, -1.5707963f);
        arc(x + w - r, y + h - r, 0.0f);
        arc(x + r, y + h - r, 1.5707963f);
        arc(x + r, y + r, 3.14159265f);
        Poly(pts, c);
    }
    // A chevron: a thick V, pointing up (dir -1) or down (dir +1).
    void Chevron(float cx, float cy, float halfW, float thick, float depth, int dir, Rgba c) {
        // cy is the upper edge at the arm ends, and thick is measured vertically. With cy = 0.5,
        // depth = 0.2 and dir = -1 the upper tip lands at 0.3.
        float d = depth * static_cast<float>(dir);
        Poly({{cx - halfW, cy},
              {cx, cy + d},
              {cx + halfW, cy},
              {cx + halfW, cy + thick},
              {cx, cy + d + thick},
              {cx - halfW, cy + thick}},
             c);
    }
    // A rocker: an arc under the chevrons.
    void Rocker(float cx, float cy, float halfW, float thick, float sag, Rgba c) {
        std::vector<P> pts;
        const int n = 16;
        for (int i = 0; i <= n; ++i) {
            // t runs from -1 to 1, so the parabola gives no sag at the ends and the full sag in
            // the middle. The second loop walks back along the same curve, lowered by thick, to
            // close the band.
            float t = static_cast<float>(i) / n * 2.0f - 1.0f;
            pts.push_back({cx + t * halfW, cy + sag * (1.0f - t * t)});
        }
        for (int i = n; i >= 0; --i) {
            float t = static_cast<float>(i) / n * 2.0f - 1.0f;
            pts.push_back({cx + t * halfW, cy + sag * (1.0f - t * t) + thick});
        }
        Poly(pts, c);
    }
    void VGradient(Rgba top, Rgba bottom) {
        for (int y = 0; y < h_; ++y) {
            // Reaches exactly 1 on the last row; the max avoids dividing by zero in an image one
            // row high.
            float t = static_cast<float>(y) / static_cast<float>(std::max(1, h_ - 1));
            Rgba c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                   top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
            for (int x = 0; x < w_; ++x) Blend(x, y, c, 1.0f);
        }
    }

  private:
    // Source-over compositing with unmultiplied colours. It does no bounds check, so callers must
    // clip x and y first.
    void Blend(int x, int y, Rgba c, float cover) {
        uint8_t* p = &img_.pixels[(static_cast<size_t>(y) * w_ + x) * 4];
        float a = c.a * cover;
        float da = p[3] / 255.0f;
        float oa = a + da * (1.0f - a);
        auto mix = [&](int i, float src) {
            float d = p[i] / 255.0f;
            // Dividing by the resulting alpha restores the plain colour. On an empty pixel this
            // yields src itself, so soft edges do not darken; zero alpha would divide by zero,
            // hence the test.
            float v = oa > 0 ? (src * a + d * da * (1.0f - a)) / oa : 0.0f;
            p[i] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        mix(0, c.r);
        mix(1, c.g);
        mix(2, c.b);
        p[3] = static_cast<uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255.0f));
    }
    RgbaImage& img_;
    int w_, h_;
};

// 32-bit FNV-1a, relying on unsigned wrap-around. The cast to uint8_t gives the same hash whether
// char is signed or not.
inline uint32_t HashName(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// Converts hue, saturation and value to RGB. h = 120 gives hue = 2, c = 0.44, x = 0 and m = 0.36,
// hence the green 0.36, 0.8, 0.36. The remainder keeps seg within 0 to 5, so default is sector 5.
inline Rgba HueColor(uint32_t h, float sat = 0.55f, float val = 0.8f) {
    float hue = static_cast<float>(h % 360) / 60.0f;
    float c = val * sat, x = c * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f)), m = val - c;
    float r = 0, g = 0, b = 0;
    int seg = static_cast<int>(hue);
    switch (seg) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
    }
    return {r + m, g + m, b + m, 1.0f};
}

// Multiplies a colour's brightness, keeping its alpha.
inline Rgba Shade(Rgba c, float f) {
    return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
}

// Draws in a frame centred on the tile, one unit across, scaled by `s`.
struct Pen {
    // Borrowed; the canvas must outlive the pen.
    Canvas& c;
    float s;
    float ox = 0.5f, oy = 0.5f;

    P At(P p) const { return {ox + p.x * s, oy + p.y * s}; }
    // Takes the points by value so it can convert them in place without touching the caller's
    // list.
    void Poly(std::vector<P> pts, Rgba col) const {
        for (P& p : pts) p = At(p);
        c.Poly(pts, col);
    }
    // The shape and its mirror image across the centre line.
    void Both(std::vector<P> pts, Rgba col) const {
        // This call converts a copy, so pts is still in frame units and can be mirrored about x =
        // 0.
        Poly(pts, col);
        for (P& p : pts) p.x = -p.x;
        Poly(pts, col);
    }
    void Rect(float x, float y, float w, float h, Rgba col) const {
        c.Rect(ox + x * s, oy + y * s, w * s, h * s, col);
    }
    void BothRect(float x, float y, float w, float h, Rgba col) const {
        Rect(x, y, w, h, col);
        // The mirror of x to x + w runs from -x - w to -x: 0.36 with width 0.12 becomes -0.48 to
        // -0.36.
        Rect(-x - w, y, w, h, col);
    }
    void RoundRect(float x, float y, float w, float h, float r, Rgba col) const {
        c.RoundRect(ox + x * s, oy + y * s, w * s, h * s, r * s, col);
    }
    void Ellipse(float x, float y, float rx, float ry, Rgba col) const {
        c.Ellipse(ox + x * s, oy + y * s, rx * s, ry * s, col, 32);
    }
    void Circle(float x, float y, float r, Rgba col) const { Ellipse(x, y, r, r, col); }
    void Ring(float x, float y, float r, float t, Rgba col) const {
        c.Ring(ox + x * s, oy + y * s, r * s, t * s, col);
    }
    // The first corner lies at angle rot. Points stay in frame units because Pen::Poly converts
    // them; converting here too would scale twice.
    void Regular(float x, float y, float r, int sides, float rot, Rgba col) const {
        std::vector<P> pts;
        for (int i = 0; i < sides; ++i) {
            const float a = rot + 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
            pts.push_back({x + r * std::cos(a), y + r * std::sin(a)});
        }
        Poly(pts, col);
    }
};

inline float F(int i) {
    return static_cast<float>(i);
}

// The enemy blocks (art_enemies.cpp, art_bosses.cpp). A band is one of the six enemy
// families ("Tank", "YellowTank", ...); -1 when the name is none of them.
int EnemyBand(std::string_view stem);
// Clamps band and size, so a -1 from EnemyBand would paint family 0; test for it before calling.
void PaintEnemy(Canvas& c, int band, int size);
void PaintBoss(Canvas& c, int number);

}  // namespace art_paint
