// The eighteen bosses: six theatres of three, each boss its own machine.
// Within a theatre the hull changes shape and the turrets, engines or guns
// grow in number, so no two bosses share a picture.
#include <array>
#include <vector>

#include "frontend/art_canvas.h"

namespace art_paint {
namespace {

// Paints one boss tile by its number. PaintBoss splits the number into a theatre, which picks a
// row of kTheatres and one of the six painters below, and a variant k from 0 to 2, which picks the
// hull colour and the shape inside that painter. The painters draw through a Pen in a frame
// centred on the tile, where +y is down the screen and the way the machines face. Nothing is kept
// between calls; later shapes cover earlier ones, so the order of the drawing calls is the
// layering.
struct Theatre {
    uint32_t ground;
    std::array<uint32_t, 3> hulls;
};

// Land, desert, fortress, sky, sea and space.
constexpr std::array<Theatre, 6> kTheatres = {{
    {0xD5E0C4, {0x56733A, 0x3F5E40, 0x6B6630}},
    {0xEEDFB8, {0xA87A26, 0x8E5528, 0xB09A4A}},
    {0xDADCDF, {0x6A717A, 0x556272, 0x7A7466}},
    {0xDCEAF6, {0x6F8396, 0x55687F, 0x3E4C60}},
    {0xB8D0E6, {0x5C6773, 0x6E6A5E, 0x45505C}},
    {0xDCD2EE, {0x8A45C0, 0x2E8C9C, 0xB03A6C}},
}};

// Hex is not constexpr, so these two may be filled in only during static initialisation. Painting
// from another source file's static initialiser could therefore see them still zero.
const Rgba kRed = Hex(0xFF3A2A), kGun = Hex(0x25272A);

// x is the barrel's centre line, while y is its root: the barrel runs from y towards +y and is not
// centred on it.
void Barrel(const Pen& p, float x, float y, float w, float len) {
    p.Rect(x - w * 0.5f, y, w, len, kGun);
}

void Turret(const Pen& p, float x, float y, float r, Rgba hull, int guns) {
    // Spreads the guns evenly about x. With three guns the offsets are -0.45 r, 0 and 0.45 r; with
    // one the offset is 0. Each barrel is 0.28 r wide, which leaves a gap of 0.17 r between
    // neighbours.
    for (int i = 0; i < guns; ++i)
        Barrel(p, x + (F(i) - F(guns - 1) * 0.5f) * r * 0.45f, y, r * 0.28f, r * 2.3f);
    // The full disc in gun colour stays visible as a rim around the smaller hull-coloured one.
    p.Circle(x, y, r, kGun);
    p.Circle(x, y, r * 0.82f, hull);
    p.Circle(x + r * 0.35f, y - r * 0.3f, r * 0.18f, Shade(hull, 1.35f));
}

// Super-heavy tanks on two or four tracks, one to three turrets.
void Titan(const Pen& p, int k, Rgba hull) {
    const Rgba track = Hex(0x1C1C18), tread = Hex(0x45453B);
    // A pair is one track on each side, as BothRect mirrors it.
    const int pairs = k == 0 ? 1 : 2;
    for (int t = 0; t < pairs; ++t) {
        // The first pair covers x from 0.36 to 0.48, the second from 0.23 to 0.35. The hull's half
        // width w below is chosen to stop just short of the innermost track: 0.34 for one pair,
        // 0.22 for two. Change these together.
        const float x = 0.36f - 0.13f * F(t);
        p.BothRect(x, -0.46f, 0.12f, 0.9f, track);
        for (int i = 0; i < 11; ++i) p.BothRect(x, -0.44f + 0.08f * F(i), 0.12f, 0.025f, tread);
    }
    const float w = k == 0 ? 0.34f : 0.22f;
    p.Poly({{-w, -0.44f},
            {w, -0.44f},
            {w, 0.32f},
            {w - 0.08f, 0.44f},
            {-w + 0.08f, 0.44f},
            {-w, 0.32f}},
           hull);
    for (int i = 0; i < 4; ++i)
        p.Rect(-w + 0.05f, -0.4f + 0.04f * F(i), 2 * w - 0.1f, 0.018f, kGun);
    if (k == 0) {
        Turret(p, 0.0f, -0.02f, 0.24f, hull, 2);
    } else if (k == 1) {
        // The rear turret comes second on purpose: its barrels reach y = 0.145 and must lie over
        // the front turret, whose disc begins at y = -0.05.
        Turret(p, 0.0f, 0.12f, 0.17f, hull, 1);
        Turret(p, 0.0f, -0.2f, 0.15f, hull, 2);
    } else {
        Turret(p, -0.13f, -0.22f, 0.1f, hull, 1);
        Turret(p, 0.13f, -0.22f, 0.1f, hull, 1);
        // Drawn last, so this larger turret covers part of the barrels of the two behind it.
        Turret(p, 0.0f, 0.08f, 0.19f, hull, 3);
    }
    // Measured from w, so the lights keep their place near the edge of either hull width.
    p.BothRect(w - 0.1f, 0.38f, 0.06f, 0.03f, kRed);  // headlights
}

// Desert crawlers: a long hull on many wheels, rocket pods along the sides.
void Crawler(const Pen& p, int k, Rgba hull) {
    const Rgba tyre = Hex(0x2A241C), light = Shade(hull, 1.3f);
    const int wheels = 4 + k;
    for (int i = 0; i < wheels; ++i) {
        // Spaces the wheels evenly from y = -0.38 to 0.38 whatever their number. There are at
        // least four, so the divisor is never zero.
        const float y = -0.38f + 0.76f * F(i) / F(wheels - 1);
        p.Ellipse(0.4f, y, 0.08f, 0.07f, tyre);
        p.Ellipse(-0.4f, y, 0.08f, 0.07f, tyre);
    }
    // The hull goes over the wheels: they reach in to x = 0.32 and it reaches out to 0.34, so no
    // gap shows between them.
    p.Poly({{0.0f, 0.48f},
            {0.34f, 0.3f},
            {0.34f, -0.36f},
            {0.2f, -0.48f},
            {-0.2f, -0.48f},
            {-0.34f, -0.36f},
            {-0.34f, 0.3f}},
           hull);
    const int pods = k + 1;
    for (int i = 0; i < pods; ++i) {
        // Rows are 0.2 apart and a pod is 0.16 long, leaving 0.04 between them; three rows start
        // at -0.34, -0.14 and 0.06.
        const float y = -0.34f + 0.2f * F(i);
        p.BothRect(0.18f, y, 0.13f, 0.16f, Shade(hull, 0.55f));
        for (int r = 0; r < 2; ++r) {
            for (int q = 0; q < 2; ++q) {
                // Four rocket tips in a two by two grid inside the pod. Pen has no mirrored
                // circle, so the left side is written out with the sign of x turned.
                p.Circle(0.215f + 0.06f * F(q), y + 0.045f + 0.07f * F(r), 0.02f, kRed);
                p.Circle(-0.215f - 0.06f * F(q), y + 0.045f + 0.07f * F(r), 0.02f, kRed);
            }
        }
    }
    p.Ring(0.0f, -0.3f, 0.1f, 0.03f, light);  // radar dish
    p.Rect(-0.01f, -0.3f, 0.02f, 0.1f, light);
    if (k == 2) {
        // The barrel precedes the hexagon so that its root is hidden under the mount.
        Barrel(p, 0.0f, 0.0f, 0.07f, 0.46f);
        p.Regular(0.0f, 0.02f, 0.14f, 6, 0.0f, Shade(hull, 0.7f));
    } else {
        // Gives a triangle for k = 0 and a square for k = 1. The quarter turn puts the first
        // corner at +y, so both point forward.
        p.Regular(0.0f, 0.12f, 0.12f, 3 + k, 1.5708f, Shade(hull, 0.7f));  // cab
        p.Circle(0.0f, 0.14f, 0.04f, kRed);
    }
}

// Fortresses: an octagon, a keep with corner towers, a star; guns all round.
void Fortress(const Pen& p, int k, Rgba hull) {
    const int guns = 4 + 2 * k;
    for (int i = 0; i < guns; ++i) {  // radial guns
        // Starts an eighth of pi off the axis. The four guns of k = 0 thus leave through alternate
        // corners of the octagon, and the eight of k = 2 through the notches of the star.
        const float a = 6.2832f * F(i) / F(guns) + 0.3927f;
        const float ca = std::cos(a), sa = std::sin(a), pa = 0.025f;
        // A rectangle turned to angle a: (ca, sa) runs along the gun from radius 0.2 to 0.49, and
        // (-sa, ca) times pa steps half its width to either side. The walls drawn afterwards cover
        // the inner ends.
        p.Poly({{0.2f * ca - pa * sa, 0.2f * sa + pa * ca},
                {0.49f * ca - pa * sa, 0.49f * sa + pa * ca},
                {0.49f * ca + pa * sa, 0.49f * sa - pa * ca},
                {0.2f * ca + pa * sa, 0.2f * sa - pa * ca}},
               kGun);
    }
    if (k == 0) {
        p.Regular(0.0f, 0.0f, 0.4f, 8, 0.3927f, Shade(hull, 0.6f));
        p.Regular(0.0f, 0.0f, 0.35f, 8, 0.3927f, hull);
    } else if (k == 1) {
        p.Rect(-0.3f, -0.3f, 0.6f, 0.6f, Shade(hull, 0.6f));
        p.Rect(-0.26f, -0.26f, 0.52f, 0.52f, hull);
        for (int i = 0; i < 4; ++i) {
            // The low bit of i picks left or right and its upper half picks bottom, so 0 to 3
            // visit each corner once.
            const float x = i % 2 ? 0.3f : -0.3f, y = i < 2 ? -0.3f : 0.3f;
            p.Circle(x, y, 0.12f, Shade(hull, 0.6f));
            p.Circle(x, y, 0.08f, Shade(hull, 1.25f));
        }
    } else {
        std::vector<P> star;
        for (int i = 0; i < 16; ++i) {
            // Even steps lie on the outer radius and odd ones on the inner, which makes eight
            // points from sixteen corners.
            const float a = 6.2832f * F(i) / 16.0f, r = i % 2 ? 0.28f : 0.44f;
            star.push_back({r * std::cos(a), r * std::sin(a)});
        }
        p.Poly(star, Shade(hull, 0.6f));
        // Shrinks the same outline about the centre for the inner fill, leaving the darker star as
        // a border. Pen::Poly works on its own copy, so the points are still in frame units here.
        for (P& q : star) q = {q.x * 0.85f, q.y * 0.85f};
        p.Poly(star, hull);
    }
    p.Ring(0.0f, 0.0f, 0.2f, 0.025f, Shade(hull, 0.6f));
    Turret(p, 0.0f, 0.0f, 0.15f, Shade(hull, 1.15f), 1 + k);
}

// Aircraft: a flying wing, a four-engined bomber, a twin-boom gunship.
void Airship(const Pen& p, int k, Rgba hull) {
    const Rgba dark = Shade(hull, 0.55f), glass = Hex(0x9FE0FF);
    // n counts the engines on one side, so engines(2, ...) draws four. Each step outwards moves
    // 0.1 along the wing and 0.02 forward.
    auto engines = [&](int n, float y0) {
        for (int i = 0; i < n; ++i) {
            const float x = 0.14f + 0.1f * F(i);
            p.BothRect(x - 0.03f, y0 + 0.02f * F(i), 0.06f, 0.16f, dark);
            p.BothRect(x - 0.02f, y0 - 0.03f + 0.02f * F(i), 0.04f, 0.04f, kRed);  // exhaust
        }
    };
    if (k == 0) {
        // Only the right half is listed. Its first and last points lie on x = 0, so the mirrored
        // half meets it along the centre line.
        p.Both({{0.0f, 0.3f},
                {0.49f, -0.2f},
                {0.46f, -0.3f},
                {0.3f, -0.18f},
                {0.14f, -0.3f},
                {0.0f, -0.16f}},
               hull);
        engines(2, -0.12f);
        p.Ellipse(0.0f, 0.12f, 0.06f, 0.1f, glass);
    } else if (k == 1) {
        p.Both({{0.0f, -0.08f}, {0.49f, 0.0f}, {0.49f, 0.12f}, {0.0f, 0.14f}}, hull);
        p.Both({{0.0f, -0.44f}, {0.22f, -0.42f}, {0.22f, -0.34f}, {0.0f, -0.33f}}, hull);
        engines(4, -0.04f);
        // The fuselage follows the wings and tail to cover the line where their halves meet.
        p.Poly({{0.0f, 0.5f}, {0.08f, 0.36f}, {0.08f, -0.44f}, {-0.08f, -0.44f}, {-0.08f, 0.36f}},
               hull);
        p.Ellipse(0.0f, 0.36f, 0.05f, 0.08f, glass);
        p.Circle(0.0f, -0.2f, 0.05f, dark);
    } else {
        p.Both({{0.0f, -0.1f}, {0.49f, -0.04f}, {0.49f, 0.1f}, {0.0f, 0.12f}}, hull);
        p.Rect(-0.26f, -0.46f, 0.52f, 0.06f, hull);
        engines(3, -0.02f);
        // The booms overlie the engines at x = 0.14 and 0.24 and leave the outer pair at 0.34
        // uncovered.
        for (float x : {-0.2f, 0.2f}) {
            p.Poly({{x, 0.48f},
                    {x + 0.07f, 0.34f},
                    {x + 0.06f, -0.46f},
                    {x - 0.06f, -0.46f},
                    {x - 0.07f, 0.34f}},
                   hull);
            p.Ellipse(x, 0.34f, 0.04f, 0.07f, glass);
        }
        p.RoundRect(-0.1f, -0.18f, 0.2f, 0.36f, 0.05f, dark);  // gun pod
        Barrel(p, -0.04f, 0.1f, 0.025f, 0.22f);
        Barrel(p, 0.04f, 0.1f, 0.025f, 0.22f);
    }
}

// Warships: a battleship, a carrier, a twin-hulled monitor.
void Flagship(const Pen& p, int k, Rgba hull) {
    const Rgba deck = Hex(0xB99A68), dark = Shade(hull, 0.6f);
    // x is the hull's centre line and w its half width. Only the width scales; the bow stays at y
    // = 0.5 and the stern at -0.48, so the twin hulls keep the full length.
    auto boat = [&](float x, float w) {
        p.Poly({{x, 0.5f},
                {x + w, 0.22f},
                {x + w, -0.4f},
                {x + w * 0.6f, -0.48f},
                {x - w * 0.6f, -0.48f},
                {x - w, -0.4f},
                {x - w, 0.22f}},
               hull);
    };
    if (k == 0) {
        boat(0.0f, 0.26f);
        p.Poly({{0.0f, 0.44f}, {0.21f, 0.21f}, {0.21f, -0.38f}, {-0.21f, -0.38f}, {-0.21f, 0.21f}},
               deck);
        p.RoundRect(-0.13f, -0.14f, 0.26f, 0.24f, 0.04f, hull);
        p.Circle(0.0f, -0.05f, 0.06f, dark);
        Turret(p, 0.0f, 0.31f, 0.08f, hull, 2);
        // Follows the foremost turret so that its barrels, reaching y = 0.377, pass over that
        // turret's disc.
        Turret(p, 0.0f, 0.17f, 0.09f, hull, 3);
        Turret(p, 0.0f, -0.27f, 0.09f, hull, 3);
    } else if (k == 1) {
        boat(0.0f, 0.3f);
        p.Rect(-0.3f, -0.44f, 0.56f, 0.8f, Hex(0x3A3F44));  // flight deck
        p.Poly({{-0.3f, 0.3f}, {-0.22f, 0.36f}, {0.18f, -0.4f}, {0.1f, -0.44f}}, Hex(0x4C5258));
        for (int i = 0; i < 6; ++i) p.Rect(-0.04f, -0.38f + 0.12f * F(i), 0.03f, 0.06f, deck);
        p.RoundRect(0.2f, -0.1f, 0.1f, 0.22f, 0.02f, hull);  // island
        for (int i = 0; i < 3; ++i) {                        // planes on deck
            const float y = -0.3f + 0.14f * F(i), x = -0.18f;
            p.Poly({{x, y + 0.07f}, {x + 0.07f, y}, {x, y - 0.03f}, {x - 0.07f, y}}, Hex(0x8FA3B8));
        }
    } else {
        boat(-0.27f, 0.15f);
        boat(0.27f, 0.15f);
        // The deck spans the two centre lines and is drawn over both boats, tying them into one
        // ship.
        p.Rect(-0.27f, -0.3f, 0.54f, 0.5f, deck);
        p.RoundRect(-0.1f, -0.1f, 0.2f, 0.18f, 0.03f, hull);
        for (float x : {-0.27f, 0.27f}) {
            Turret(p, x, 0.28f, 0.08f, hull, 2);
            Turret(p, x, -0.34f, 0.07f, hull, 2);
        }
    }
}

// Space: a ring station, a delta cruiser, a spiked mothership.
void Starship(const Pen& p, int k, Rgba hull) {
    const Rgba glow = Hex(0x72F0FF), dark = Shade(hull, 0.5f);
    if (k == 0) {
        for (int i = 0; i < 6; ++i) {
            const float a = 1.0472f * F(i);
            // A spoke tapers in angle to keep a nearly even width: 0.25 radians each way at radius
            // 0.1 is about 0.05 across, and 0.07 at radius 0.42 about 0.06.
            p.Poly({{0.1f * std::cos(a - 0.25f), 0.1f * std::sin(a - 0.25f)},
                    {0.42f * std::cos(a - 0.07f), 0.42f * std::sin(a - 0.07f)},
                    {0.42f * std::cos(a + 0.07f), 0.42f * std::sin(a + 0.07f)},
                    {0.1f * std::cos(a + 0.25f), 0.1f * std::sin(a + 0.25f)}},
                   dark);
            p.Circle(0.44f * std::cos(a), 0.44f * std::sin(a), 0.04f, glow);
        }
        // Covers radius 0.38 to 0.47, which hides the spoke ends at 0.42.
        p.Ring(0.0f, 0.0f, 0.47f, 0.09f, hull);
        p.Circle(0.0f, 0.0f, 0.16f, hull);
        p.Circle(0.0f, 0.0f, 0.08f, glow);
    } else if (k == 1) {
        p.Poly({{0.0f, 0.5f}, {0.46f, -0.36f}, {-0.46f, -0.36f}}, dark);
        p.Poly({{0.0f, 0.4f}, {0.38f, -0.32f}, {-0.38f, -0.32f}}, hull);
        for (int i = 0; i < 3; ++i) {  // engines at the stern
            const float x = -0.22f + 0.22f * F(i);
            p.Rect(x - 0.06f, -0.44f, 0.12f, 0.1f, dark);
            p.Ellipse(x, -0.46f, 0.05f, 0.03f, glow);
        }
        p.Poly({{0.0f, 0.16f}, {0.1f, -0.2f}, {-0.1f, -0.2f}}, Shade(hull, 1.3f));
        p.Circle(0.0f, -0.1f, 0.05f, glow);
    } else {
        std::vector<P> spikes;
        for (int i = 0; i < 20; ++i) {
            const float a = 6.2832f * F(i) / 20.0f, r = i % 2 ? 0.3f : 0.49f;
            spikes.push_back({r * std::cos(a), r * std::sin(a)});
        }
        p.Poly(spikes, dark);
        // Slightly wider than the spikes' inner radius of 0.3, so the notches vanish and separate
        // spikes stick out of a round hull.
        p.Circle(0.0f, 0.0f, 0.32f, hull);
        for (int i = 0; i < 10; ++i) {
            // Steps of a tenth of a turn line the lamps up with the ten spike tips.
            const float a = 0.6283f * F(i);
            p.Circle(0.24f * std::cos(a), 0.24f * std::sin(a), 0.03f, glow);
        }
        p.Circle(0.0f, 0.0f, 0.14f, dark);
        p.Circle(0.0f, 0.0f, 0.09f, kRed);
    }
}
}  // namespace

void PaintBoss(Canvas& c, int number) {
    // Out-of-range numbers paint the nearest boss, which also keeps both table indices valid. Boss
    // 8 gives n = 7, so g = 2 and k = 1: the second fortress.
    const int n = std::clamp(number, 1, 18) - 1, g = n / 3, k = n % 3;
    const Theatre& t = kTheatres[static_cast<size_t>(g)];
    const Rgba hull = Hex(t.hulls[static_cast<size_t>(k)]);
    // A boss's tile: the theatre's ground in a red and gold frame.
    c.RoundRect(0.0f, 0.0f, 1.0f, 1.0f, 0.12f, Hex(0x8A1616));
    c.RoundRect(0.025f, 0.025f, 0.95f, 0.95f, 0.1f, Hex(0xE0B040));
    c.RoundRect(0.04f, 0.04f, 0.92f, 0.92f, 0.09f, Hex(t.ground));
    // At this scale the frame's -0.5 to 0.5 maps to 0.07 to 0.93 of the tile, inside the ground's
    // 0.04 to 0.96.
    const Pen p{c, 0.86f};
    switch (g) {
        case 0:
            Titan(p, k, hull);
            break;
        case 1:
            Crawler(p, k, hull);
            break;
        case 2:
            Fortress(p, k, hull);
            break;
        case 3:
            Airship(p, k, hull);
            break;
        case 4:
            Flagship(p, k, hull);
            break;
        default:
            Starship(p, k, hull);
    }
}

}  // namespace art_paint
