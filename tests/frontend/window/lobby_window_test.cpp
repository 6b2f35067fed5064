// The lobby in the real window under Xvfb: a script leaves the title, waits
// a second and the last frame is written as a screenshot. The pieces of a
// new player's board (cells 2 and 4) show, unlike an empty cell, and nothing
// of the title is left on the picture.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/testing/temp_dir.h"
#include "window_run.h"

TEST(LobbyWindowTest, TheLobbyShowsThePiecesAndNoTitleArt) {
    if (!HaveDisplay()) GTEST_SKIP() << kNoDisplay;
    TempDir dir;
    const std::string titleScript = dir.File("title.script");
    std::ofstream(titleScript) << "frames 10\n";
    const std::string lobbyScript = dir.File("lobby.script");
    std::ofstream(lobbyScript) << "frames 10\ntap Canvas/MainPanel/StartButton\nwait 1\n"
                                  "dump scene\n";
    const std::string titlePng = dir.File("title.png");
    const std::string lobbyPng = dir.File("lobby.png");
    ASSERT_EQ(RunInWindow(dir.File("t"), titleScript, titlePng, dir.File("title.txt")), 0);
    ASSERT_EQ(RunInWindow(dir.File("l"), lobbyScript, lobbyPng, dir.File("lobby.txt")), 0);
    const Picture title(titlePng);
    const Picture lobby(lobbyPng);
    ASSERT_TRUE(title.loaded());
    ASSERT_TRUE(lobby.loaded());
    ASSERT_EQ(lobby.width(), 540);
    ASSERT_EQ(lobby.height(), 960);

    const nlohmann::json scene = LastDump(dir.File("lobby.txt"), "scene");
    const std::string sheet = "Canvas/GameBoardPanel/Sheet/";
    const nlohmann::json* cell2 = Object(scene, sheet + "Cell2");
    const nlohmann::json* cell3 = Object(scene, sheet + "Cell3");
    const nlohmann::json* cell4 = Object(scene, sheet + "Cell4");
    ASSERT_TRUE(cell2 && cell3 && cell4) << "the board is on screen";
    const auto empty = MeanInside(lobby, *cell3, 960);
    const auto piece2 = MeanInside(lobby, *cell2, 960);
    const auto piece4 = MeanInside(lobby, *cell4, 960);
    EXPECT_GT(Distance(piece2, empty), 60.0) << "cell 2 shows its piece";
    EXPECT_GT(Distance(piece4, empty), 60.0) << "cell 4 shows its piece";
    EXPECT_LT(Distance(piece2, piece4), 10.0) << "two pieces of one rank look alike";

    // Nothing of the title is drawn: no shutter or title picture enabled, no
    // start button, and the picture is not the title's.
    for (const auto& o : scene["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("Canvas/Shutter/", 0) == 0 || path.rfind("Canvas/MainPanel/", 0) == 0) {
            EXPECT_FALSE(o.contains("sprite")) << path;
        }
        EXPECT_NE(path, "Canvas/MainPanel/StartButton");
    }
    const Overlap overlap = Compare(title, lobby);
    EXPECT_LT(overlap.same, overlap.samples / 4)
        << "the lobby's picture is mostly unlike the title's";
}
