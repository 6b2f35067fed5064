// The battle's enemy blocks, seen from above and heading down the field at
// the player: six families of vehicles in four sizes, and eighteen bosses.
// Each family keeps one silhouette and colour; a bigger size is drawn larger
// and carries more kit, so a block's strength reads before its number does.
#include <array>
#include <string_view>
#include <vector>

#include "frontend/art_canvas.h"

namespace art_paint {
namespace {

// A family's colours: the tile's ground, the body, its dark parts and a light.
struct Band {
    const char* stem;
    uint32_t ground, body, dark, light;
};

// The battle tints a block by its strength, so the ground is pale (it takes
// the tint) and the vehicle darker (it keeps its outline under any tint).
constexpr std::array<Band, 6> kBands = {{
    {"Tank", 0xDDE8CF, 0x5E7A3A, 0x33451F, 0xA7C46A},
    {"YellowTank", 0xF0E6C8, 0x9C7A2A, 0x5E4712, 0xE8CF80},
    {"GrayTank", 0xE2E4E6, 0x6E747B, 0x3C4045, 0xB9BEC4},
    {"AirCraft", 0xD6E6F4, 0x4F7FB5, 0x24416A, 0xBFE6FF},
    {"Ship", 0xB8D0E6, 0x4A5A6B, 0x26313B, 0xB89A68},
    {"SpaceShip", 0xE0D8F0, 0x6A44B0, 0x33205E, 0x5FE0F0},
}};

// A top-down tank: tracks, hull, round turret, gun forward (down).
void Tank(const Pen& p, const Band& b, int size) {
    const Rgba body = Hex(b.body), dark = Hex(b.dark), light = Hex(b.light);
    const Rgba track = Hex(0x24241F), tread = Hex(0x4A4A40);
    p.BothRect(0.24f, -0.44f, 0.18f, 0.86f, track);
    for (int i = 0; i < 8 && size >= 2; ++i)
        p.BothRect(0.24f, -0.41f + 0.107f * F(i), 0.18f, 0.035f, tread);
    p.RoundRect(-0.27f, -0.4f, 0.54f, 0.8f, 0.05f, body);
    p.Poly({{-0.27f, 0.28f}, {0.27f, 0.28f}, {0.2f, 0.4f}, {-0.2f, 0.4f}}, Shade(body, 0.82f));
    if (size >= 2) {  // engine deck grille
        for (int i = 0; i < 3; ++i) p.Rect(-0.15f, -0.35f + 0.05f * F(i), 0.3f, 0.022f, dark);
    }
    if (size >= 3) {  // stowage boxes on the fenders
        p.BothRect(0.17f, -0.2f, 0.07f, 0.14f, Shade(body, 0.7f));
        p.BothRect(0.17f, 0.06f, 0.07f, 0.14f, Shade(body, 0.7f));
    }
    const float turret = 0.17f + 0.015f * F(size);
    if (size >= 4) {  // twin guns
        p.BothRect(0.025f, 0.05f, 0.045f, 0.45f, dark);
    } else {
        p.Rect(-0.032f, 0.05f, 0.064f, 0.3f + 0.05f * F(size), dark);
    }
    p.Circle(0.0f, -0.03f, turret + 0.02f, dark);
    p.Circle(0.0f, -0.03f, turret, body);
    if (size >= 2) p.Circle(0.08f, -0.1f, 0.045f, light);  // commander's hatch
    if (size >= 4) {
        p.Circle(-0.09f, -0.1f, 0.035f, light);
        p.Rect(-0.16f, -0.26f, 0.015f, 0.14f, dark);  // aerial
    }
}

// A wheeled armoured car: chamfered hull on wheels, hexagonal turret.
void Buggy(const Pen& p, const Band& b, int size) {
    const Rgba body = Hex(b.body), dark = Hex(b.dark), light = Hex(b.light);
    const Rgba tyre = Hex(0x2A241C);
    const int wheels = 2 + size;
    for (int i = 0; i < wheels; ++i) {
        const float y = -0.32f + 0.64f * F(i) / F(wheels - 1);
        p.Ellipse(0.34f, y, 0.075f, 0.085f, tyre);
        p.Ellipse(-0.34f, y, 0.075f, 0.085f, tyre);
    }
    p.Poly({{-0.26f, -0.44f},
            {0.26f, -0.44f},
            {0.33f, -0.32f},
            {0.33f, 0.26f},
            {0.17f, 0.46f},
            {-0.17f, 0.46f},
            {-0.33f, 0.26f},
            {-0.33f, -0.32f}},
           body);
    p.Poly({{-0.17f, 0.3f}, {0.17f, 0.3f}, {0.12f, 0.4f}, {-0.12f, 0.4f}}, light);  // windscreen
    if (size >= 2) p.BothRect(0.2f, -0.38f, 0.06f, 0.12f, dark);                    // jerrycans
    if (size >= 3) {                                                                // rocket pods
        p.BothRect(0.16f, -0.24f, 0.12f, 0.2f, dark);
        for (int i = 0; i < 3; ++i) {
            p.Circle(0.2f, -0.2f + 0.065f * F(i), 0.022f, light);
            p.Circle(-0.2f, -0.2f + 0.065f * F(i), 0.022f, light);
        }
    }
    p.Rect(-0.022f, 0.0f, 0.044f, 0.3f + 0.04f * F(size), dark);
    const float turret = 0.13f + 0.02f * F(size);
    p.Regular(0.0f, -0.04f, turret + 0.02f, 6, 0.0f, dark);
    p.Regular(0.0f, -0.04f, turret, 6, 0.0f, Shade(body, 0.75f));
    if (size >= 4) p.Circle(0.0f, -0.04f, 0.06f, light);  // sensor dome
}

// A heavy siege tank: wide skirted tracks, wedge hull, angular turret and a
// long gun with a muzzle brake.
void HeavyTank(const Pen& p, const Band& b, int size) {
    const Rgba body = Hex(b.body), dark = Hex(b.dark), light = Hex(b.light);
    p.BothRect(0.25f, -0.46f, 0.22f, 0.9f, Hex(0x35383C));
    for (int i = 0; i < 10; ++i)
        p.BothRect(0.25f, -0.44f + 0.09f * F(i), 0.22f, 0.03f, Hex(0x1E1F21));
    if (size >= 2) {  // armour skirts over the tracks
        for (int i = 0; i < 4; ++i)
            p.BothRect(0.3f, -0.44f + 0.22f * F(i), 0.17f, 0.2f, Shade(body, 0.75f));
    }
    p.Poly({{-0.27f, -0.45f},
            {0.27f, -0.45f},
            {0.27f, 0.3f},
            {0.14f, 0.44f},
            {-0.14f, 0.44f},
            {-0.27f, 0.3f}},
           body);
    if (size >= 3) {  // a second gun turret on the rear deck
        p.Rect(-0.015f, -0.42f, 0.03f, 0.1f, dark);
        p.Regular(0.0f, -0.34f, 0.075f, 4, 0.785f, dark);
    }
    if (size >= 4) {  // exhausts and smoke dischargers
        p.BothRect(0.16f, -0.44f, 0.06f, 0.04f, Hex(0x1E1F21));
        p.Both({{0.2f, 0.1f}, {0.25f, 0.1f}, {0.25f, 0.2f}, {0.2f, 0.2f}}, light);
    }
    const float len = 0.32f + 0.04f * F(size);
    p.Rect(-0.04f, 0.05f, 0.08f, len, dark);
    p.Rect(-0.065f, 0.05f + len - 0.07f, 0.13f, 0.07f, dark);  // muzzle brake
    const float w = 0.19f + 0.012f * F(size);
    p.Poly({{-w, -0.27f},
            {w, -0.27f},
            {w + 0.02f, 0.05f},
            {0.1f, 0.17f},
            {-0.1f, 0.17f},
            {-w - 0.02f, 0.05f}},
           dark);
    p.Poly({{-w + 0.03f, -0.24f},
            {w - 0.03f, -0.24f},
            {w - 0.01f, 0.04f},
            {0.08f, 0.14f},
            {-0.08f, 0.14f},
            {-w + 0.01f, 0.04f}},
           Shade(body, 0.85f));
    if (size >= 2) p.Rect(0.05f, -0.2f, 0.08f, 0.06f, light);  // periscope block
}

// A plane heading down: from a propeller fighter to a four-engined bomber.
void Plane(const Pen& p, const Band& b, int size) {
    const Rgba body = Hex(b.body), dark = Hex(b.dark), light = Hex(b.light);
    if (size == 1) {  // straight wings, a propeller
        p.Both({{0.0f, -0.02f}, {0.46f, -0.02f}, {0.44f, 0.12f}, {0.0f, 0.14f}}, body);
        p.Both({{0.0f, -0.4f}, {0.18f, -0.4f}, {0.17f, -0.32f}, {0.0f, -0.3f}}, body);
    } else if (size == 2) {  // swept jet wings
        p.Both({{0.0f, -0.12f}, {0.44f, 0.06f}, {0.44f, 0.16f}, {0.0f, 0.18f}}, body);
        p.Both({{0.0f, -0.44f}, {0.2f, -0.34f}, {0.2f, -0.28f}, {0.0f, -0.28f}}, body);
    } else {  // long swept wings with engine pods
        p.Both({{0.0f, -0.2f}, {0.48f, 0.04f}, {0.48f, 0.14f}, {0.0f, 0.12f}}, body);
        p.Both({{0.0f, -0.46f}, {0.24f, -0.38f}, {0.24f, -0.31f}, {0.0f, -0.32f}}, body);
        const int engines = size == 3 ? 1 : 2;
        for (int i = 0; i < engines; ++i) {
            const float x = 0.17f + 0.15f * F(i), y = -0.07f + 0.07f * F(i);
            p.BothRect(x - 0.035f, y, 0.07f, 0.16f, dark);
            p.BothRect(x - 0.02f, y + 0.14f, 0.04f, 0.04f, light);
        }
    }
    if (size >= 3) {  // twin fins
        p.BothRect(0.07f, -0.46f, 0.03f, 0.14f, dark);
    }
    const float half = 0.06f + 0.01f * F(size);
    p.Poly({{0.0f, 0.5f},
            {half, 0.34f},
            {half, -0.36f},
            {half * 0.6f, -0.48f},
            {-half * 0.6f, -0.48f},
            {-half, -0.36f},
            {-half, 0.34f}},
           body);
    p.Ellipse(0.0f, 0.24f, half * 0.6f, 0.09f, light);             // canopy
    if (size == 1) p.Rect(-0.14f, 0.46f, 0.28f, 0.025f, dark);     // propeller
    if (size >= 2) p.BothRect(0.25f, 0.02f, 0.15f, 0.025f, dark);  // wing stripes
    if (size >= 4) p.Circle(0.0f, -0.1f, 0.05f, dark);             // gun turret
}

// A warship heading down: bow first, one to four gun turrets.
void Warship(const Pen& p, const Band& b, int size) {
    const Rgba hull = Hex(b.body), dark = Hex(b.dark), deck = Hex(b.light);
    const Rgba foam = Hex(0xDDEEFF, 0.6f);
    const float w = 0.17f + 0.015f * F(size);
    p.Poly({{-w * 0.6f, -0.5f}, {w * 0.6f, -0.5f}, {w * 0.4f, -0.44f}, {-w * 0.4f, -0.44f}}, foam);
    p.Poly({{0.0f, 0.5f},
            {w, 0.24f},
            {w, -0.32f},
            {w * 0.7f, -0.46f},
            {-w * 0.7f, -0.46f},
            {-w, -0.32f},
            {-w, 0.24f}},
           hull);
    const float d = w - 0.035f;
    p.Poly({{0.0f, 0.44f},
            {d, 0.23f},
            {d, -0.31f},
            {d * 0.7f, -0.42f},
            {-d * 0.7f, -0.42f},
            {-d, -0.31f},
            {-d, 0.23f}},
           deck);
    p.RoundRect(-d * 0.6f, -0.12f, d * 1.2f, 0.2f, 0.03f, hull);  // bridge
    if (size >= 2) p.Circle(0.0f, -0.04f, 0.045f, dark);          // funnel
    if (size >= 3) p.Ring(0.0f, 0.04f, 0.035f, 0.012f, dark);     // radar
    // Turret spots: fore first, then aft, then the second fore and aft.
    const float ys[4] = {0.2f, -0.24f, 0.32f, -0.34f};
    const float dirs[4] = {1, -1, 1, -1};
    for (int i = 0; i < size; ++i) {
        const float y = ys[i], r = i < 2 ? 0.055f : 0.045f;
        p.BothRect(0.012f, dirs[i] > 0 ? y : y - 0.12f, 0.018f, 0.12f, dark);
        p.Circle(0.0f, y, r, dark);
        p.Circle(0.0f, y, r * 0.6f, hull);
    }
}

// A saucer: a disc with a glowing dome, lights, pods and finally a ring.
void Saucer(const Pen& p, const Band& b, int size) {
    const Rgba body = Hex(b.body), dark = Hex(b.dark), glow = Hex(b.light);
    if (size >= 4) {  // outer ring on spars
        p.Ring(0.0f, 0.0f, 0.48f, 0.05f, body);
        for (int i = 0; i < 4; ++i) {
            const float a = 0.785f + 1.5708f * F(i);
            p.Poly({{0.3f * std::cos(a - 0.1f), 0.3f * std::sin(a - 0.1f)},
                    {0.46f * std::cos(a - 0.05f), 0.46f * std::sin(a - 0.05f)},
                    {0.46f * std::cos(a + 0.05f), 0.46f * std::sin(a + 0.05f)},
                    {0.3f * std::cos(a + 0.1f), 0.3f * std::sin(a + 0.1f)}},
                   dark);
        }
    }
    if (size >= 3) {  // three engine pods
        for (int i = 0; i < 3; ++i) {
            const float a = -1.5708f + 2.0944f * F(i);
            const float x = 0.33f * std::cos(a), y = 0.33f * std::sin(a);
            p.Circle(x, y, 0.1f, dark);
            p.Circle(x, y, 0.05f, glow);
        }
    }
    const float r = 0.3f + 0.02f * F(size);
    p.Circle(0.0f, 0.0f, r, dark);
    p.Circle(0.0f, 0.0f, r - 0.04f, body);
    p.Ring(0.0f, 0.0f, r * 0.62f, 0.02f, dark);
    if (size >= 2) {
        const int lights = 4 + 2 * size;
        for (int i = 0; i < lights; ++i) {
            const float a = 6.2832f * F(i) / F(lights);
            p.Circle((r - 0.09f) * std::cos(a), (r - 0.09f) * std::sin(a), 0.025f, glow);
        }
    }
    p.Circle(0.0f, 0.0f, r * 0.4f, Shade(glow, 0.7f));
    p.Circle(-0.03f, -0.03f, r * 0.2f, glow);
}

void Ground(Canvas& c, const Band& b, int band) {
    const Rgba ground = Hex(b.ground);
    c.RoundRect(0.02f, 0.02f, 0.96f, 0.96f, 0.14f, Shade(ground, 0.7f));
    c.RoundRect(0.05f, 0.05f, 0.9f, 0.9f, 0.12f, ground);
    if (band == 3) {  // clouds
        c.Ellipse(0.25f, 0.2f, 0.12f, 0.04f, Hex(0xFFFFFF, 0.8f));
        c.Ellipse(0.72f, 0.7f, 0.14f, 0.045f, Hex(0xFFFFFF, 0.8f));
    } else if (band == 4) {  // waves
        for (int i = 0; i < 3; ++i)
            c.Rect(0.1f + 0.27f * F(i), 0.15f + 0.3f * F(i % 2), 0.12f, 0.015f, Hex(0x7FA6C8));
    } else if (band == 5) {  // stars
        for (int i = 0; i < 7; ++i)
            c.Circle(0.1f + 0.13f * F(i), 0.1f + 0.11f * F((i * 5) % 8), 0.008f, Hex(0x7A6AA8));
    }
}

void Vehicle(const Pen& p, int band, int size) {
    const Band& b = kBands[static_cast<size_t>(band)];
    switch (band) {
        case 0:
            Tank(p, b, size);
            break;
        case 1:
            Buggy(p, b, size);
            break;
        case 2:
            HeavyTank(p, b, size);
            break;
        case 3:
            Plane(p, b, size);
            break;
        case 4:
            Warship(p, b, size);
            break;
        default:
            Saucer(p, b, size);
    }
}
}  // namespace

int EnemyBand(std::string_view stem) {
    for (size_t i = 0; i < kBands.size(); ++i) {
        if (stem == kBands[i].stem) return static_cast<int>(i);
    }
    return -1;
}

void PaintEnemy(Canvas& c, int band, int size) {
    band = std::clamp(band, 0, static_cast<int>(kBands.size()) - 1);
    size = std::clamp(size, 1, 4);
    const Band& b = kBands[static_cast<size_t>(band)];
    Ground(c, b, band);
    Vehicle(Pen{c, 0.52f + 0.1f * F(size)}, band, size);
    // Size pips in the lower left, clear of the number and the trait icon.
    for (int i = 0; i < size; ++i) c.Circle(0.12f + 0.06f * F(i), 0.88f, 0.022f, Hex(b.light));
}

}  // namespace art_paint
