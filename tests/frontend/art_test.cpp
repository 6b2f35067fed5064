/*
 * Checks the sprite painter and the name classifier through the names alone: each test builds
 * sprite names, paints them at a fixed size and compares the pixels. Difference turns two
 * paintings into a share between 0 and 1, and each test sets the least share that its kind of
 * picture must exceed. Ranks, enemies and bosses must also be reported as known, so that a
 * fallback picture can't pass for real art. The last test covers how names split into type, style
 * and number, and what a name without art yields.
 */
#include "frontend/art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Order matters: the style comparison pairs each entry only with the one before it, so us is
// checked against us2 but not against us3.
const char* const kStylePrefixes[] = {"us", "us2", "us3", "us4", "kr", "kr2", "jp", "gb",
                                      "fr", "de",  "au",  "ca",  "ru", "cn",  "tw", "hi"};

// The enemy families in battle order, each in sizes 1 to 4.
const char* const kEnemyBands[] = {"Tank",     "YellowTank", "GrayTank",
                                   "AirCraft", "Ship",       "SpaceShip"};

// Ranks above 20 ignore the prefix: kr with 20 gives kr_rank_20, but kr with 21 gives un_rank_21,
// the same name as for any other style.
std::string RankName(const char* prefix, int rank) {
    return rank > 20 ? "un_rank_" + std::to_string(rank)
                     : std::string(prefix) + "_rank_" + std::to_string(rank);
}

// Share of pixels that differ noticeably between two paintings.
double Difference(const RgbaImage& a, const RgbaImage& b) {
    // Both images must have the same size, since offsets taken from the first also index the
    // second. Each pixel is four consecutive bytes.
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 4; ++k)
            d += std::abs(static_cast<int>(a.pixels[i + k]) - static_cast<int>(b.pixels[i + k]));
        // The four channel distances are summed and the limit is strict: 12 in every channel makes
        // 48 and doesn't count, 49 does.
        differ += d > 48;
    }
    return static_cast<double>(differ) / static_cast<double>(a.pixels.size() / 4);
}
}  // namespace

TEST(ArtTest, EveryRankOfEveryStyleDiffersFromItsNeighbours) {
    for (const char* style : kStylePrefixes) {
        RgbaImage previous;
        for (int rank = 1; rank <= 40; ++rank) {
            bool known = false;
            RgbaImage img = PaintSprite(RankName(style, rank), 90, 90, &known);
            ASSERT_TRUE(known) << RankName(style, rank);
            if (rank > 1) {
                // At 90 by 90 there are 8100 pixels, so more than 81 must differ.
                EXPECT_GT(Difference(img, previous), 0.01)
                    << style << " ranks " << rank - 1 << " and " << rank;
            }
            previous = std::move(img);
        }
    }
    // Neighbouring styles at the same rank are told apart too.
    for (int rank = 1; rank <= 20; ++rank) {
        // Ranks stop at 20 here because beyond that both names would be identical.
        for (size_t s = 1; s < std::size(kStylePrefixes); ++s) {
            RgbaImage a = PaintSprite(RankName(kStylePrefixes[s - 1], rank), 90, 90);
            RgbaImage b = PaintSprite(RankName(kStylePrefixes[s], rank), 90, 90);
            EXPECT_GT(Difference(a, b), 0.01)
                << kStylePrefixes[s - 1] << " and " << kStylePrefixes[s] << " rank " << rank;
        }
    }
}

TEST(ArtTest, EveryEnemyDiffersFromItsNeighbourSizeAndBand) {
    std::vector<std::vector<RgbaImage>> painted;
    for (const char* band : kEnemyBands) {
        painted.emplace_back();
        for (int size = 1; size <= 4; ++size) {
            const std::string name = "enemy_" + std::string(band) + std::to_string(size);
            bool known = false;
            painted.back().push_back(PaintSprite(name, 90, 90, &known));
            // Stops the test on an unknown name, so the comparisons below run only on a full grid
            // of six bands by four sizes.
            ASSERT_TRUE(known) << name;
            EXPECT_EQ(ClassifySprite(name).type, SpriteKind::Enemy) << name;
        }
    }
    // The old generic block, which every enemy used to share.
    const RgbaImage generic = PaintSprite("enemy_block", 90, 90);
    for (size_t b = 0; b < painted.size(); ++b) {
        for (size_t s = 0; s < 4; ++s) {
            const std::string at = std::string(kEnemyBands[b]) + std::to_string(s + 1);
            EXPECT_GT(Difference(painted[b][s], generic), 0.2) << at;
            if (s > 0) {
                EXPECT_GT(Difference(painted[b][s], painted[b][s - 1]), 0.05)
                    << at << " and the size below";
            }
            if (b > 0) {
                // Compares equal sizes of adjacent bands, such as Tank3 with YellowTank3.
                EXPECT_GT(Difference(painted[b][s], painted[b - 1][s]), 0.2)
                    << at << " and " << kEnemyBands[b - 1];
            }
        }
    }
}

TEST(ArtTest, EveryBossDiffersFromTheOtherBosses) {
    std::vector<RgbaImage> bosses;
    for (int n = 1; n <= 18; ++n) {
        const std::string name = "enemy_Boss" + std::to_string(n);
        bool known = false;
        bosses.push_back(PaintSprite(name, 90, 90, &known));
        ASSERT_TRUE(known) << name;
        // The boss list's picture is the same machine.
        EXPECT_EQ(PaintSprite("boss_" + std::to_string(n), 90, 90).pixels, bosses.back().pixels)
            << n;
    }
    for (size_t a = 0; a < bosses.size(); ++a) {
        // Starting at a + 1 visits each pair once and never compares a boss with itself: 153 pairs
        // for 18 bosses.
        for (size_t b = a + 1; b < bosses.size(); ++b) {
            EXPECT_GT(Difference(bosses[a], bosses[b]), 0.1)
                << "Boss" << a + 1 << " and Boss" << b + 1;
        }
    }
}

TEST(ArtTest, NamesAreClassifiedAndUnknownOnesGetAPlaceholder) {
    EXPECT_EQ(ClassifySprite("kr2_rank_9").type, SpriteKind::Rank);
    EXPECT_EQ(ClassifySprite("kr2_rank_9").style, "kr2");
    EXPECT_EQ(ClassifySprite("un_rank_40").number, 40);
    EXPECT_EQ(ClassifySprite("us_upgrade_5").type, SpriteKind::Upgrade);
    EXPECT_EQ(ClassifySprite("us_rank_41").type, SpriteKind::Named);  // no such rank
    // For an enemy, style carries the family and number the size.
    EXPECT_EQ(ClassifySprite("enemy_YellowTank3").style, "YellowTank");
    EXPECT_EQ(ClassifySprite("enemy_YellowTank3").number, 3);
    EXPECT_EQ(ClassifySprite("enemy_Boss18").type, SpriteKind::Boss);
    EXPECT_EQ(ClassifySprite("boss_7").number, 7);
    // No such size, boss or family: the generic block.
    for (const char* name : {"enemy_Tank5", "enemy_Tank0", "enemy_Boss19", "enemy_Truck2",
                             "enemy_Tank", "boss_0", "bossy_3"}) {
        EXPECT_EQ(ClassifySprite(name).type, SpriteKind::Named) << name;
    }
    // Starts as true so that the false below must have been written by the call.
    bool known = true;
    RgbaImage img = PaintSprite("", 16, 16, &known);
    EXPECT_FALSE(known);
    EXPECT_EQ(img.At(0, 0), 0xFF00FFFFu);  // magenta check
    RgbaImage title = PaintSprite("title_us", 90, 56, &known);
    EXPECT_TRUE(known);
}
