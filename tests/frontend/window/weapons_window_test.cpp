// A boss battle in the real window under Xvfb during an air strike, the
// special-weapon VIP offer shown: the last frame is written as a screenshot.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/testing/temp_dir.h"
#include "window_run.h"

TEST(WeaponsWindowTest, ABossBattleDuringAnAirStrikeWithTheWeaponVipOffer) {
    if (!HaveDisplay()) GTEST_SKIP() << kNoDisplay;
    TempDir dir;
    const std::string script = dir.File("air_strike.script");
    std::ofstream(script) << "seed 3\nset jewel 500\nset isStarterPackPurchased true\n"
                             "set stageVipPurchased true\nset stage 500\n"
                             "set itemLevels[0] 14\nset itemLevels[1] 12\nbattle 1000010\n"
                             "frames 240\ntap StrengthenButton\nwait 1.2\ntap BombButton\n"
                             "wait 3.5\ndump controls\n";
    const std::string png = dir.File("air_strike.png");
    ASSERT_EQ(RunInWindow(dir.File("w"), script, png, dir.File("window.txt")), 0);
    const nlohmann::json c = LastDump(dir.File("window.txt"), "controls");
    ASSERT_TRUE(c.is_object());
    EXPECT_TRUE(c["flags"]["isDuringAirStrike"]);
    EXPECT_TRUE(c["flags"]["isStrengthen"]);
    EXPECT_TRUE(c["specialWeaponVipRoot"]);
    EXPECT_EQ(c["BombButton"]["priceText"]["text"], "20");
    const Picture picture(png);
    ASSERT_TRUE(picture.loaded());
    EXPECT_GT(picture.Colours(5), 40u) << "the screenshot is blank";
}
