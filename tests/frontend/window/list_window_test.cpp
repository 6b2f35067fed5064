// The lobby lists in the real window under Xvfb: a new player's upgrade
// list and the shop in Korean, each written as a screenshot 30 frames after
// the tab's tap. The rows show their pictures, texts and buttons: the free
// ad row's yellow button, its price label drawn over it, the currency icons.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "platform/testing/temp_dir.h"
#include "window_run.h"

namespace {

// The rect's pixels that differ clearly from the rect's own mean colour: a
// label or an icon drawn on a plain background.
int Marks(const Picture& picture, const nlohmann::json& object, int screenHeight) {
    const auto r = object["rect"].get<std::vector<double>>();
    const int x0 = static_cast<int>(r[0]), w = static_cast<int>(r[2]);
    const int y0 = static_cast<int>(screenHeight - (r[1] + r[3])), h = static_cast<int>(r[3]);
    const auto mean = picture.Mean(x0, y0, w, h);
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const auto c = picture.At(x, y);
            const std::array<double, 3> d{double(c[0]), double(c[1]), double(c[2])};
            if (Distance(d, mean) > 150.0) ++n;
        }
    }
    return n;
}

struct Shot {
    std::string png, dump;
};

Shot Capture(TempDir& dir, const std::string& name, const std::string& lines) {
    const std::string script = dir.File(name + ".script");
    std::ofstream(script) << "frames 10\ntap Canvas/MainPanel/StartButton\nwait 1\n"
                          << lines << "frames 30\ndump scene\n";
    Shot shot{dir.File(name + ".png"), dir.File(name + ".txt")};
    EXPECT_EQ(RunInWindow(dir.File(name), script, shot.png, shot.dump), 0);
    return shot;
}

const std::string kContent = "Canvas/GameBoardPanel/ScrollPanelRoot/";

}  // namespace

TEST(ListWindowTest, ANewPlayersUpgradeListAndTheShopInKorean) {
    if (!HaveDisplay()) GTEST_SKIP() << kNoDisplay;
    TempDir dir;
    const Shot upgrade = Capture(dir, "upgrade", "tap */UpgradeButton\n");
    const Shot shop = Capture(dir, "shop", "language KR\ntap */ShopButton\n");
    for (const auto& [shot, list, row, icon] :
         {std::tuple{upgrade, "UpgradeScrollPanel", "Row_0", true},
          std::tuple{shop, "ShopScrollPanel", "Row_2", false}}) {
        SCOPED_TRACE(list);
        const Picture picture(shot.png);
        ASSERT_TRUE(picture.loaded());
        ASSERT_EQ(picture.height(), 960);
        const nlohmann::json scene = LastDump(shot.dump, "scene");
        const std::string base =
            kContent + list + "/ScrollItemSetter/Viewport/Content/" + row + "/";
        const nlohmann::json* button = Object(scene, base + "BuyButton");
        const nlohmann::json* price = Object(scene, base + "BuyButton/TextPrice");
        const nlohmann::json* picture0 = Object(scene, base + "ImageBg/Image");
        const nlohmann::json* title = Object(scene, base + "TextRoot/Title");
        ASSERT_TRUE(button && price && picture0 && title) << "the first rows are on screen";
        // A yellow button (the free ad, the pack's price).
        const auto yellow = MeanInside(picture, *button, 960);
        EXPECT_GT(yellow[0], 170.0);
        EXPECT_GT(yellow[1], 140.0);
        EXPECT_LT(yellow[2], 110.0);
        // The price, the title and the picture are drawn, not left blank.
        EXPECT_GT(Marks(picture, *price, 960), 20) << "price text";
        EXPECT_GT(Marks(picture, *title, 960), 20) << "title text";
        const auto band = MeanInside(picture, *Object(scene, base + "ImageBg"), 960);
        EXPECT_GT(Distance(MeanInside(picture, *picture0, 960), band), 20.0) << "picture";
        if (icon) {
            const nlohmann::json* coin = Object(scene, base + "BuyButton/BuyImg");
            ASSERT_TRUE(coin);
            EXPECT_GT(Distance(MeanInside(picture, *coin, 960), yellow), 60.0) << "icon";
        }
    }
}
