#include "frontend/art.h"

#include <gtest/gtest.h>

#include <string>

namespace {
const char* const kStylePrefixes[] = {"us", "us2", "us3", "us4", "kr", "kr2", "jp", "gb",
                                      "fr", "de",  "au",  "ca",  "ru", "cn",  "tw", "hi"};

std::string RankName(const char* prefix, int rank) {
    return rank > 20 ? "un_rank_" + std::to_string(rank)
                     : std::string(prefix) + "_rank_" + std::to_string(rank);
}

// Share of pixels that differ noticeably between two paintings.
double Difference(const RgbaImage& a, const RgbaImage& b) {
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 4; ++k)
            d += std::abs(static_cast<int>(a.pixels[i + k]) - static_cast<int>(b.pixels[i + k]));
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
                EXPECT_GT(Difference(img, previous), 0.01)
                    << style << " ranks " << rank - 1 << " and " << rank;
            }
            previous = std::move(img);
        }
    }
    // Neighbouring styles at the same rank are told apart too.
    for (int rank = 1; rank <= 20; ++rank) {
        for (size_t s = 1; s < std::size(kStylePrefixes); ++s) {
            RgbaImage a = PaintSprite(RankName(kStylePrefixes[s - 1], rank), 90, 90);
            RgbaImage b = PaintSprite(RankName(kStylePrefixes[s], rank), 90, 90);
            EXPECT_GT(Difference(a, b), 0.01)
                << kStylePrefixes[s - 1] << " and " << kStylePrefixes[s] << " rank " << rank;
        }
    }
}

TEST(ArtTest, NamesAreClassifiedAndUnknownOnesGetAPlaceholder) {
    EXPECT_EQ(ClassifySprite("kr2_rank_9").type, SpriteKind::Rank);
    EXPECT_EQ(ClassifySprite("kr2_rank_9").style, "kr2");
    EXPECT_EQ(ClassifySprite("un_rank_40").number, 40);
    EXPECT_EQ(ClassifySprite("us_upgrade_5").type, SpriteKind::Upgrade);
    EXPECT_EQ(ClassifySprite("us_rank_41").type, SpriteKind::Named);  // no such rank
    bool known = true;
    RgbaImage img = PaintSprite("", 16, 16, &known);
    EXPECT_FALSE(known);
    EXPECT_EQ(img.At(0, 0), 0xFF00FFFFu);  // magenta check
    RgbaImage title = PaintSprite("title_us", 90, 56, &known);
    EXPECT_TRUE(known);
}
