// The more-stages popup in the real window under Xvfb at highest stage
// 1,234: a script opens it from the stage list's newest episode and the last
// frame is written as a screenshot. The picture is not blank, the four open
// stages are drawn blue and the six locked ones grey.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/testing/temp_dir.h"
#include "window_run.h"

TEST(MoreStagesWindowTest, AtTwelveThirtyFourFourStagesAreOpenAndSixLocked) {
    if (!HaveDisplay()) GTEST_SKIP() << kNoDisplay;
    TempDir dir;
    const std::string script = dir.File("more.script");
    std::ofstream(script)
        << "set stage 1234\nset jewel 120\nframes 10\ntap Canvas/MainPanel/StartButton\nwait 1\n"
           "tap Canvas/GameUIPanel/TopLeftUI/BattleButton\nwait 0.3\n"
           "tap \"Canvas/PopupRoot/StageSelectPopup/Scroller/Content/Cell "
           "107/ButtonImage/MoreButton\"\nwait 0.5\ndump popup\ndump scene\n";
    const std::string png = dir.File("more.png");
    const std::string out = dir.File("more.txt");
    ASSERT_EQ(RunInWindow(dir.File("d"), script, png, out), 0);
    const Picture shot(png);
    ASSERT_TRUE(shot.loaded());
    ASSERT_EQ(shot.width(), 540);
    ASSERT_EQ(shot.height(), 960);
    EXPECT_GT(shot.Colours(6), 20u) << "the picture is not blank";

    // The objects' rects from the last `dump scene` (bottom-up screen pixels).
    const nlohmann::json scene = LastDump(out, "scene");

    // Left of the label, inside each button's face.
    auto face = [&](int i) {
        const nlohmann::json* o =
            Object(scene, "Canvas/PopupRoot/MorePopup/PartStageButton" + std::to_string(i));
        const auto r = o ? (*o)["rect"].get<std::vector<double>>() : std::vector<double>{};
        EXPECT_EQ(r.size(), 4u) << i;
        if (r.size() != 4) return std::array<double, 3>{};
        const int x = static_cast<int>(r[0] + r[2] * 0.08);
        const int top = static_cast<int>(960 - (r[1] + r[3]) + r[3] * 0.3);
        return shot.Mean(x, top, static_cast<int>(r[2] * 0.1), static_cast<int>(r[3] * 0.4));
    };
    for (int i = 0; i < 10; ++i) {
        const auto c = face(i);
        if (i < 4) {
            EXPECT_GT(c[2], c[0] + 60.0) << "stage " << i << " is open: blue";
        } else {
            EXPECT_LT(std::abs(c[2] - c[0]), 20.0) << "stage " << i << " is locked: grey";
        }
    }
}
