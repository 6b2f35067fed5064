/*
 * Paints sprites in code from nothing but their name and size. PaintSprite has ClassifySprite sort
 * the name into a kind, then hands a canvas over the new image to that kind's painter. Positions
 * and sizes are fractions of the image with y growing downward, so one drawing serves every size.
 * Later shapes cover earlier ones, which makes the order of calls inside a painter part of the
 * picture. Names without a special kind are matched by the words in them, and many of their
 * colours come from a hash of the name.
 */
#include "frontend/art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "frontend/art_canvas.h"

namespace {
using namespace art_paint;

// ------------------------------------------------------------ insignia

// Each insignia style has its own badge shape, field colour and metal.
struct Style {
    // The part of a sprite name before "_rank_" or "_upgrade_"; StyleFor compares it whole.
    const char* prefix;
    int shape;       // 0 shield, 1 circle, 2 rounded square, 3 hexagon, 4 diamond, 5 octagon
    uint32_t field;  // badge background
    uint32_t edge;   // badge rim
    int chevronDir;  // -1 point up, +1 point down
    int starPoints;  // 5, 4 or 6
    uint32_t metal;  // enlisted stripes
};

// The first row doubles as the fallback for unknown prefixes, so putting another row on top
// changes how those look.
const Style kStyles[] = {
    {"us", 0, 0x3E4A2E, 0xC9B16B, -1, 5, 0xE8D18A},
    {"us2", 1, 0x1B2A4A, 0xD8C27A, +1, 5, 0xF2F2F2},
    {"us3", 2, 0x7A1F1F, 0xE0C060, -1, 5, 0xF3D36B},
    {"us4", 3, 0x24406E, 0xC0C8D8, -1, 5, 0xDDE6F5},
    {"kr", 4, 0x2F4F3A, 0xD9D2B0, -1, 6, 0xE9E2C0},
    {"kr2", 5, 0x0F2744, 0xBFD3E6, +1, 6, 0xE6EEF6},
    {"jp", 1, 0x4B5320, 0xE8C547, -1, 4, 0xF5D55A},
    {"gb", 0, 0x5B2333, 0xD4AF37, +1, 4, 0xEEE0B0},
    {"fr", 2, 0x23395B, 0xE3C16F, -1, 5, 0xF0D080},
    {"de", 3, 0x4D5D53, 0xBFBFBF, -1, 4, 0xD9D9D9},
    {"au", 5, 0x6B4E2E, 0xE0B050, +1, 6, 0xF4CF7A},
    {"ca", 4, 0x7F1D1D, 0xEBC46A, +1, 5, 0xF8E2A0},
    {"ru", 0, 0x3A3A1E, 0xE6B422, -1, 5, 0xF6CD3C},
    {"cn", 1, 0x5E1414, 0xF2C230, -1, 5, 0xFFD84A},
    {"tw", 2, 0x1F3B2D, 0xCFE0C4, +1, 6, 0xEAF4E4},
    {"hi", 3, 0x5A4321, 0xF0B35A, -1, 5, 0xFFCD80},
    {"un", 5, 0x2A2035, 0xE8D6FF, -1, 5, 0xFFFFFF},
};

// The match is exact, so "us2" never stops at "us" and the order of the rows doesn't affect a
// known prefix.
const Style& StyleFor(std::string_view prefix) {
    for (const auto& s : kStyles) {
        if (prefix == s.prefix) return s;
    }
    return kStyles[0];
}

// Each shape is drawn twice, first large in the edge colour and then smaller in the field colour;
// the part left uncovered is the rim. For the circle that is 0.46 - 0.41 = 0.05 wide. The colours
// are parameters because PaintRank replaces the style's own for high ranks.
void Badge(Canvas& c, const Style& s, Rgba field, Rgba edge) {
    switch (s.shape) {
        case 0:
            c.Poly({{0.1f, 0.06f}, {0.9f, 0.06f}, {0.9f, 0.55f}, {0.5f, 0.95f}, {0.1f, 0.55f}},
                   edge);
            c.Poly({{0.15f, 0.11f}, {0.85f, 0.11f}, {0.85f, 0.53f}, {0.5f, 0.89f}, {0.15f, 0.53f}},
                   field);
            break;
        case 1:
            c.Circle(0.5f, 0.5f, 0.46f, edge);
            c.Circle(0.5f, 0.5f, 0.41f, field);
            break;
        case 2:
            c.RoundRect(0.05f, 0.05f, 0.9f, 0.9f, 0.16f, edge);
            c.RoundRect(0.1f, 0.1f, 0.8f, 0.8f, 0.12f, field);
            break;
        case 3:
        case 5: {
            int n = s.shape == 3 ? 6 : 8;
            auto poly = [&](float r) {
                std::vector<P> pts;
                for (int i = 0; i < n; ++i) {
                    // The half step turns the shape: the hexagon's corners start at 30 degrees,
                    // which puts one at the top and one at the bottom, and the octagon's at 22.5
                    // degrees, which lays flat sides on all four edges.
                    float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
                    pts.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
                }
                return pts;
            };
            c.Poly(poly(0.48f), edge);
            c.Poly(poly(0.42f), field);
            break;
        }
        // Shape 4, and also the answer to a number outside the list.
        default:
            c.Poly({{0.5f, 0.03f}, {0.97f, 0.5f}, {0.5f, 0.97f}, {0.03f, 0.5f}}, edge);
            c.Poly({{0.5f, 0.1f}, {0.9f, 0.5f}, {0.5f, 0.9f}, {0.1f, 0.5f}}, field);
    }
}

void Stars(Canvas& c, int count, int points, Rgba col, float y, float size) {
    // Stars stand 0.17 apart until the row would grow too wide, then share 0.72. Five stars get a
    // gap of 0.144 and run from 0.212 to 0.788. The max keeps a count of zero from dividing by
    // zero; the loop then draws nothing.
    float gap = std::min(0.17f, 0.72f / static_cast<float>(std::max(1, count)));
    float start = 0.5f - gap * static_cast<float>(count - 1) * 0.5f;
    for (int i = 0; i < count; ++i)
        c.Star(start + gap * static_cast<float>(i), y, size, points, col);
}

// Expects a rank from 1 to 40, the range ClassifySprite lets through. The badge goes down first
// and the marks of the rank's group on top of it. Marks that cut into others use the local field
// colour, so they match the badge as it was actually painted.
void PaintRank(Canvas& c, const Style& s, int rank) {
    Rgba gold = Hex(0xF2C641), silver = Hex(0xE3E6EA), metal = Hex(s.metal);
    Rgba field = Hex(s.field), edge = Hex(s.edge);
    // Rank bands tint the badge so the band reads at a glance.
    if (rank >= 21) {
        static const uint32_t kBand[4] = {0x5A1E6E, 0x0E5A6E, 0x6E3A0E, 0x111111};
        // Ranks 21 to 25 take the first colour, 26 to 30 the second, and so on; the min keeps a
        // rank above 40 inside the array.
        field = Hex(kBand[std::min(3, (rank - 21) / 5)]);
        edge = Hex(0xF5E08A);
    }
    Badge(c, s, field, edge);
    const int dir = s.chevronDir;
    if (rank <= 4) {  // junior enlisted: one to three chevrons (rank 1 a single bar)
        if (rank == 1) {
            c.RoundRect(0.3f, 0.45f, 0.4f, 0.09f, 0.03f, metal);
        } else {
            // Rank 2 gets one chevron, rank 3 two and rank 4 three, with a star below them.
            for (int i = 0; i < rank - 1; ++i) {
                // Chevrons that point down start higher.
                c.Chevron(0.5f, (dir < 0 ? 0.46f : 0.32f) + 0.11f * static_cast<float>(i), 0.26f,
                          0.07f, 0.1f, dir, metal);
            }
            if (rank == 4) c.Star(0.5f, 0.78f, 0.06f, s.starPoints, metal);
        }
    } else if (rank <= 9) {  // NCO: three chevrons over one to three rockers
        for (int i = 0; i < 3; ++i)
            c.Chevron(0.5f, (dir < 0 ? 0.3f : 0.2f) + 0.1f * static_cast<float>(i), 0.27f, 0.06f,
                      0.09f, dir, metal);
        // Rank 5 has one rocker, rank 6 two, and ranks 7 to 9 three. From there on the emblem
        // tells the ranks apart.
        int rockers = std::min(3, rank - 4);
        for (int i = 0; i < rockers; ++i)
            c.Rocker(0.5f, 0.58f + 0.08f * static_cast<float>(i), 0.27f, 0.055f, 0.05f, metal);
        // Senior NCOs carry an emblem in the middle: a star, then a wreathed gold star.
        if (rank >= 8) {
            // A disc in the badge colour clears the stripes behind the emblem, so it has to come
            // after them and before the star.
            c.Circle(0.5f, 0.47f, 0.13f, field);
            c.Star(0.5f, 0.47f, 0.1f, s.starPoints, rank == 9 ? gold : metal);
        }
        if (rank == 9) c.Ring(0.5f, 0.47f, 0.15f, 0.035f, gold);
    } else if (rank <= 20) {  // officers
        switch (rank) {
            case 10:
                c.RoundRect(0.4f, 0.28f, 0.2f, 0.44f, 0.03f, gold);
                break;
            case 11:
                c.RoundRect(0.4f, 0.28f, 0.2f, 0.44f, 0.03f, silver);
                break;
            case 12:
                c.RoundRect(0.3f, 0.28f, 0.15f, 0.44f, 0.03f, silver);
                c.RoundRect(0.55f, 0.28f, 0.15f, 0.44f, 0.03f, silver);
                break;
            case 13:
            case 14: {  // a leaf
                Rgba leaf = rank == 13 ? gold : silver;
                c.Ellipse(0.5f, 0.47f, 0.2f, 0.26f, leaf);
                c.Rect(0.48f, 0.66f, 0.04f, 0.14f, leaf);
                // A thin wedge in the badge colour laid over the leaf reads as its middle vein.
                c.Poly({{0.5f, 0.24f}, {0.53f, 0.7f}, {0.47f, 0.7f}}, field);
                break;
            }
            case 15: {  // an eagle: spread wings and a head
                c.Poly({{0.14f, 0.32f},
                        {0.45f, 0.5f},
                        {0.55f, 0.5f},
                        {0.86f, 0.32f},
                        {0.74f, 0.56f},
                        {0.55f, 0.64f},
                        {0.58f, 0.8f},
                        {0.42f, 0.8f},
                        {0.45f, 0.64f},
                        {0.26f, 0.56f}},
                       silver);
                c.Circle(0.5f, 0.4f, 0.07f, silver);
                break;
            }
            default: {  // generals: one to five stars
                // Rank 16 has one star and rank 20 five. Rows of four or five use smaller stars to
                // fit the width.
                int n = rank - 15;
                Stars(c, n, s.starPoints, silver, 0.5f, n <= 3 ? 0.11f : 0.085f);
                if (rank == 20) c.Ring(0.5f, 0.5f, 0.44f, 0.03f, gold);
            }
        }
    } else {  // grand insignia beyond the generals: a wreath, stars and a crown
        // The star count starts over every five ranks while the band adds a crown: rank 27 has
        // step 2 and band 1, so two stars and two crowns.
        const int step = (rank - 21) % 5 + 1;
        Rgba wreath = Hex(0xF2D16B);
        for (int i = 0; i < 9; ++i) {
            // The angles run from 2.4 to 4.16 radians, around the left side from low to high.
            // Adding the cosine term draws that half, and subtracting it below mirrors the leaf to
            // the right.
            float a = 2.4f + 0.22f * static_cast<float>(i);
            c.Ellipse(0.5f + 0.34f * std::cos(a), 0.52f + 0.3f * std::sin(a), 0.045f, 0.07f, wreath,
                      16);
            c.Ellipse(0.5f - 0.34f * std::cos(a), 0.52f + 0.3f * std::sin(a), 0.045f, 0.07f, wreath,
                      16);
        }
        Stars(c, step, s.starPoints, gold, 0.5f, step <= 3 ? 0.1f : 0.075f);
        const int band = (rank - 21) / 5;
        for (int k = 0; k <= band; ++k) {
            float y = 0.24f - 0.0f * static_cast<float>(k);
            // Centres the row of crowns. With band 3 the four stand at 0.32, 0.44, 0.56 and 0.68,
            // and as each is 0.12 wide they touch side by side.
            float x = 0.5f + (static_cast<float>(k) - static_cast<float>(band) * 0.5f) * 0.12f;
            c.Poly({{x - 0.06f, y + 0.06f},
                    {x - 0.06f, y - 0.02f},
                    {x - 0.03f, y + 0.02f},
                    {x, y - 0.05f},
                    {x + 0.03f, y + 0.02f},
                    {x + 0.06f, y - 0.02f},
                    {x + 0.06f, y + 0.06f}},
                   gold);
        }
    }
}

// ------------------------------------------------------------ other art

bool Contains(std::string_view s, std::string_view part) {
    // Case counts, and the part may sit anywhere, even inside a longer word.
    return s.find(part) != std::string_view::npos;
}

void PaintIcon(Canvas& c, std::string_view name) {
    // The first matching word decides, so the order of the tests matters. "block" contains "lock"
    // and must be tried before it, or blocks would be drawn as padlocks. In the same way a name
    // with both "gold" and "button" becomes a coin. A new word needs checking against the ones
    // above it.
    const uint32_t h = HashName(name);
    Rgba base = HueColor(h);
    if (Contains(name, "jewel") || Contains(name, "diamond")) {
        c.Poly({{0.5f, 0.1f}, {0.85f, 0.38f}, {0.5f, 0.9f}, {0.15f, 0.38f}}, Hex(0x36C5F0));
        c.Poly({{0.5f, 0.1f}, {0.62f, 0.38f}, {0.5f, 0.9f}, {0.38f, 0.38f}}, Hex(0x9BE7FF));
    } else if (Contains(name, "gold") || Contains(name, "coin")) {
        c.Circle(0.5f, 0.5f, 0.4f, Hex(0xC8961E));
        c.Circle(0.5f, 0.5f, 0.33f, Hex(0xF5C842));
        c.Star(0.5f, 0.5f, 0.16f, 5, Hex(0xC8961E));
    } else if (Contains(name, "reputation") || Contains(name, "medal")) {
        c.Poly({{0.35f, 0.05f}, {0.5f, 0.35f}, {0.65f, 0.05f}}, Hex(0xB22222));
        c.Circle(0.5f, 0.6f, 0.3f, Hex(0xD4AF37));
        c.Star(0.5f, 0.6f, 0.18f, 5, Hex(0xFFF3B0));
    } else if (Contains(name, "block") || Contains(name, "enemy") || Contains(name, "cell")) {
        c.RoundRect(0.04f, 0.04f, 0.92f, 0.92f, 0.12f, base);
        c.RoundRect(0.12f, 0.12f, 0.76f, 0.76f, 0.08f,
                    {base.r * 0.8f, base.g * 0.8f, base.b * 0.8f, 1});
    } else if (Contains(name, "lock")) {
        c.Ring(0.5f, 0.4f, 0.2f, 0.07f, Hex(0xDDDDDD));
        c.RoundRect(0.25f, 0.42f, 0.5f, 0.42f, 0.06f, Hex(0xDDDDDD));
    } else if (Contains(name, "ball")) {
        c.Circle(0.5f, 0.5f, 0.45f, Hex(0xFFFFFF));
        c.Circle(0.4f, 0.4f, 0.12f, Hex(0xFFFFFF, 0.5f));
    } else if (Contains(name, "boss")) {
        c.RoundRect(0.05f, 0.05f, 0.9f, 0.9f, 0.1f, Hex(0x3A0A0A));
        c.Poly({{0.2f, 0.35f}, {0.42f, 0.45f}, {0.2f, 0.5f}}, Hex(0xFF3030));
        c.Poly({{0.8f, 0.35f}, {0.58f, 0.45f}, {0.8f, 0.5f}}, Hex(0xFF3030));
        c.Rect(0.3f, 0.68f, 0.4f, 0.08f, Hex(0xFF3030));
    } else if (Contains(name, "button") || Contains(name, "btn")) {
        // The first colour word found wins; a button without one takes the colour hashed from its
        // name.
        Rgba col = Contains(name, "white")    ? Hex(0xF4F4F4)
                   : Contains(name, "blue")   ? Hex(0x2F7FD8)
                   : Contains(name, "gray")   ? Hex(0x8C8C8C)
                   : Contains(name, "green")  ? Hex(0x3DAA4D)
                   : Contains(name, "yellow") ? Hex(0xF0C419)
                                              : base;
        // The darker plate reaches down to 0.96 and the face only to 0.88, which leaves a lip
        // along the bottom. The face must be drawn second.
        c.RoundRect(0.02f, 0.06f, 0.96f, 0.9f, 0.2f, {col.r * 0.7f, col.g * 0.7f, col.b * 0.7f, 1});
        c.RoundRect(0.02f, 0.02f, 0.96f, 0.86f, 0.2f, col);
    } else {
        // A generic icon: a tinted disc with a mark drawn from the name.
        c.Circle(0.5f, 0.5f, 0.44f, base);
        // The remainder is 0 to 3, so the mark has three to six points.
        int pts = 3 + static_cast<int>(h % 4);
        c.Star(0.5f, 0.5f, 0.26f, pts, Hex(0xFFFFFF, 0.9f), 0.5f);
    }
}

void PaintBackground(Canvas& c, std::string_view name) {
    const uint32_t h = HashName(name);
    // The sum may wrap around, which is well defined for unsigned values.
    Rgba top = HueColor(h, 0.35f, 0.45f), bottom = HueColor(h + 40, 0.45f, 0.2f);
    c.VGradient(top, bottom);
    for (int i = 0; i < 12; ++i) {
        // The dots are scattered by bits of the hash rather than by a random source, so repainting
        // a name with the same hash puts them in the same places. The shift stays below 32, and
        // the product for y wraps harmlessly as an unsigned value.
        float x = static_cast<float>((h >> (i % 16)) % 100) / 100.0f;
        float y = static_cast<float>((h * static_cast<uint32_t>(i + 7)) % 100) / 100.0f;
        c.Circle(x, y, 0.03f + 0.02f * static_cast<float>(i % 3), Hex(0xFFFFFF, 0.06f));
    }
}

void PaintTitle(Canvas& c, std::string_view name) {
    const bool start = name.rfind("start_", 0) == 0;
    // A "start_" name gets a dark translucent plate with a triangle pointing right and returns
    // before the logo.
    if (start) {
        c.RoundRect(0.02f, 0.1f, 0.96f, 0.8f, 0.3f, Hex(0x000000, 0.55f));
        c.Poly({{0.42f, 0.3f}, {0.62f, 0.5f}, {0.42f, 0.7f}}, Hex(0xF5D55A));
        return;
    }
    // The logo: a shield with crossed sabres and a star, tinted per language.
    Rgba tint = HueColor(HashName(name), 0.5f, 0.75f);
    // Gold shield first, then the smaller tinted one that leaves a gold rim, then the two blades
    // across both, and the star last so that it covers them.
    c.Poly({{0.3f, 0.1f}, {0.7f, 0.1f}, {0.7f, 0.55f}, {0.5f, 0.9f}, {0.3f, 0.55f}}, Hex(0xD4AF37));
    c.Poly({{0.33f, 0.14f}, {0.67f, 0.14f}, {0.67f, 0.53f}, {0.5f, 0.84f}, {0.33f, 0.53f}}, tint);
    c.Poly({{0.1f, 0.85f}, {0.13f, 0.88f}, {0.9f, 0.18f}, {0.87f, 0.15f}}, Hex(0xE3E6EA));
    c.Poly({{0.9f, 0.85f}, {0.87f, 0.88f}, {0.1f, 0.18f}, {0.13f, 0.15f}}, Hex(0xE3E6EA));
    c.Star(0.5f, 0.4f, 0.14f, 5, Hex(0xFFF3B0));
}

void PaintIllustration(Canvas& c, std::string_view name) {
    Rgba sky = Contains(name, "_kr") ? Hex(0x24406E) : Hex(0x3E4A2E);
    c.VGradient(sky, Hex(0x101010));
    // "02" anywhere in the name moves the three figures right by 0.05, from 0.2, 0.5 and 0.8 to
    // 0.25, 0.55 and 0.85.
    bool second = Contains(name, "02");
    for (int i = 0; i < 3; ++i) {  // soldier silhouettes
        float x = 0.2f + 0.3f * static_cast<float>(i) + (second ? 0.05f : 0.0f);
        c.Circle(x, 0.45f, 0.06f, Hex(0x0A0A0A));
        c.Poly({{x - 0.09f, 0.95f}, {x - 0.07f, 0.52f}, {x + 0.07f, 0.52f}, {x + 0.09f, 0.95f}},
               Hex(0x0A0A0A));
    }
    c.Star(0.85f, 0.15f, 0.06f, 5, Hex(0xFFF3B0));
}

// Reads the digits at the very end of the name, so "enemy_Boss12" gives 12. On failure n is left
// as it was.
bool ParseTrailingNumber(std::string_view s, int& n) {
    size_t i = s.size();
    while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') --i;
    // Fails without a final digit or with more than six; six digits reach at most 999999, so the
    // sum below can't overflow an int.
    if (i == s.size() || s.size() - i > 6) return false;
    n = 0;
    for (size_t k = i; k < s.size(); ++k) n = n * 10 + (s[k] - '0');
    return true;
}
}  // namespace

// Packs one pixel with red in the highest byte and alpha in the lowest, so opaque red is
// 0xFF0000FF. The coordinates aren't checked and must lie inside the image.
uint32_t RgbaImage::At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Tries the special forms from rank to enemy block, and a name that fails one goes on to the next.
// A rank outside 1 to 40, such as "us_rank_41", therefore ends up as an ordinary named sprite
// instead of an error.
SpriteKind ClassifySprite(std::string_view name) {
    SpriteKind k;
    int n = 0;
    auto rank = name.find("_rank_");
    if (rank != std::string_view::npos && ParseTrailingNumber(name, n) && n >= 1 && n <= 40) {
        k.type = SpriteKind::Rank;
        k.style = std::string(name.substr(0, rank));
        k.number = n;
        return k;
    }
    auto up = name.find("_upgrade_");
    if (up != std::string_view::npos && ParseTrailingNumber(name, n)) {
        k.type = SpriteKind::Upgrade;
        k.style = std::string(name.substr(0, up));
        k.number = n;
        return k;
    }
    // Enemy blocks: "enemy_Tank3", "enemy_Boss12"; "boss_12" is the same boss.
    const bool enemy = name.rfind("enemy_", 0) == 0, boss = name.rfind("boss_", 0) == 0;
    if ((enemy || boss) && ParseTrailingNumber(name, n)) {
        // Cuts off the number and the prefix: "enemy_Tank3" leaves "Tank" and "boss_12" leaves
        // nothing. The underscore ends the run of digits, so the cut can't reach into the prefix.
        // The number's length is that of its plain form, so in "boss_03" the zero stays in the
        // stem and the name isn't taken as a boss.
        const std::string_view stem =
            name.substr(0, name.size() - std::to_string(n).size()).substr(enemy ? 6 : 5);
        if (n >= 1 && n <= 18 && (enemy ? stem == "Boss" : stem.empty())) {
            k.type = SpriteKind::Boss;
            k.number = n;
            return k;
        }
        // A negative EnemyBand rejects the stem here, so PaintSprite can pass the band on without
        // testing it again.
        if (enemy && n >= 1 && n <= 4 && EnemyBand(stem) >= 0) {
            k.type = SpriteKind::Enemy;
            k.style = std::string(stem);
            k.number = n;
            return k;
        }
    }
    // Only an empty name is Unknown; PaintIcon has a generic drawing for names that match nothing.
    k.type = name.empty() ? SpriteKind::Unknown : SpriteKind::Named;
    return k;
}

RgbaImage PaintSprite(std::string_view name, int width, int height, bool* known) {
    // A zero or negative size becomes one pixel. Code below must use the image's own width and
    // height, not the arguments.
    RgbaImage img(std::max(1, width), std::max(1, height));
    Canvas c(img);
    SpriteKind k = ClassifySprite(name);
    bool ok = true;
    if (k.type == SpriteKind::Rank) {
        PaintRank(c, StyleFor(k.style), k.number);
    } else if (k.type == SpriteKind::Upgrade) {
        const Style& s = StyleFor(k.style);
        Badge(c, s, Hex(s.field), Hex(s.edge));
        // Points cycle through 3 to 7 and the radius through 0.22 to 0.28. Level 8 gets 6 points
        // at 0.23. As the cycles are 5 and 7 long, a pair repeats after 35 levels.
        int pts = 3 + k.number % 5;
        c.Star(0.5f, 0.5f, 0.22f + 0.01f * static_cast<float>(k.number % 7), pts, Hex(s.metal),
               0.45f);
        c.Ring(0.5f, 0.5f, 0.3f, 0.025f, Hex(s.metal));
    } else if (k.type == SpriteKind::Enemy) {
        PaintEnemy(c, EnemyBand(k.style), k.number);
    } else if (k.type == SpriteKind::Boss) {
        PaintBoss(c, k.number);
    } else if (k.type == SpriteKind::Named) {
        // The prefixes are tested before the loose words, so a title whose name also contains "bg"
        // still gets its title art. PaintIcon takes whatever is left.
        if (name.rfind("title_", 0) == 0 || name.rfind("start_", 0) == 0) {
            PaintTitle(c, name);
        } else if (name.rfind("illust", 0) == 0) {
            PaintIllustration(c, name);
        } else if (Contains(name, "bg") || Contains(name, "background") || Contains(name, "deco")) {
            PaintBackground(c, name);
        } else {
            PaintIcon(c, name);
        }
    } else {
        ok = false;
    }
    if (!ok) {  // a visible placeholder: magenta and black checks
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                // Scaling to 0 to 7 on each axis gives eight by eight checks at any size of at
                // least eight pixels: at width 64 a new column starts every 8 pixels.
                bool on = ((x * 8 / img.width) + (y * 8 / img.height)) % 2 == 0;
                uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
                p[0] = on ? 255 : 0, p[1] = 0, p[2] = on ? 255 : 0, p[3] = 255;
            }
        }
    }
    // The caller may pass null when it doesn't care whether the placeholder was used.
    if (known) *known = ok;
    return img;
}
