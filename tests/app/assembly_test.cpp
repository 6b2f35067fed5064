// The assembled game: the shell's canvas in drawing order, the start-up on
// the title, the board's sounds and capacity counter, and the `battle`
// command reaching a battle from the title, the lobby, a running battle and
// a change still running.

#include <string>
#include <vector>

#include "app/flow_commands.h"
#include "battle_test_support.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "shell/game_start.h"

namespace {

class AssemblyTest : public BattleAppTest {
  protected:
    // The dump's top-level key is the same word as the command's argument, so one name serves for
    // both.
    nlohmann::json DumpOf(const std::string& what) {
        out.str("");
        EXPECT_TRUE(Run("dump " + what)) << err.str();
        return nlohmann::json::parse(out.str())[what];
    }
    // Goes from the title to the lobby, with a second for the change of panel to finish. A failed
    // ASSERT here returns from this helper alone; the calling test goes on.
    void EnterLobby() {
        RunOk("frames 10\ntap Canvas/MainPanel/StartButton\nwait 1");
        ASSERT_EQ(DumpOf("shell")["transition"], "none");
    }
    // Names in sibling order, which is the order the children are drawn in, so a comparison also
    // catches a screen that is present but at the wrong depth.
    static std::vector<std::string> ChildNames(const GameObject& go) {
        std::vector<std::string> names;
        for (size_t i = 0; i < go.childCount(); ++i) names.push_back(go.GetChild(i)->name());
        return names;
    }
    SoundEffectManager& sounds() { return *SoundEffectManager::Instance(); }
    // Summed over the three clips because the tests care that one merge clip played, not which
    // one.
    int MergeClips() {
        return sounds().CountOf("merge_1") + sounds().CountOf("merge_2") +
               sounds().CountOf("merge_3");
    }
};

TEST_F(AssemblyTest, TheCanvasHoldsTheScreensInDrawingOrder) {
    GameObject* canvas = harness->scene().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(ChildNames(*canvas),
              (std::vector<std::string>{"GameBoardPanel", "BattleBoardPanel", "GameUIPanel",
                                        "Shutter", "MainPanel", "PopupRoot", "EffectCanvas"}));
    EXPECT_NE(harness->scene().Find("Canvas/BattleBoardPanel/BattleCanvas"), nullptr);
    EXPECT_NE(harness->scene().Find("Canvas/PopupRoot/Background"), nullptr);
    // One root canvas: popups and effects sort by their place under it.
    const auto& roots = Canvas::RootCanvases(harness->scene());
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->gameObject().name(), "Canvas");
    // The battle's world objects exist from the start but stay inactive while the title shows.
    ASSERT_NE(UIControlManager::Instance()->battleWorldRoot.Live(), nullptr);
    EXPECT_FALSE(UIControlManager::Instance()->battleWorldRoot.Live()->activeSelf());
}

TEST_F(AssemblyTest, TheStartUpLoadsTheSaveAndShowsTheTitle) {
    const nlohmann::json shell = DumpOf("shell");
    EXPECT_EQ(shell["panels"]["main"], true);
    EXPECT_EQ(shell["panels"]["gameBoard"], false) << "the board waits for the start button";
    EXPECT_EQ(shell["shutterImages"], (nlohmann::json{true, true, true, true}));
    EXPECT_EQ(shell["counters"]["supply"], "2 / 10") << "the capacity counted from the save";
    EXPECT_TRUE(GameStart::isAppLaunchCompleted);
    EXPECT_EQ(DumpOf("board")["built"], false);
}

TEST_F(AssemblyTest, TheTitleLeaveIsRefusedWhileAChangeRuns) {
    RunOk("frames 10");
    // Starts a change directly, without the start button, so that the tap below lands three frames
    // into it.
    ASSERT_TRUE(UIControlManager::Instance()->ChangePanel(PanelType::GAME));
    RunOk("frames 3");
    const nlohmann::json during = DumpOf("shell");
    RunOk("tap Canvas/MainPanel/StartButton\nframes 1");
    const nlohmann::json after = DumpOf("shell");
    EXPECT_EQ(after["buttons"]["start"], true) << "the title stays";
    // Compared with the dump taken before the tap, not with a fixed value, because the running
    // change may itself have switched the board by then.
    EXPECT_EQ(after["panels"]["gameBoard"], during["panels"]["gameBoard"]);
    EXPECT_EQ(after["transition"], "change");
    // 1.5 s lets the running change end, after which the same tap is accepted. This shows that the
    // refusal came from the change and not from the button.
    RunOk("wait 1.5\ntap Canvas/MainPanel/StartButton\nwait 1");
    EXPECT_EQ(DumpOf("shell")["buttons"]["start"], false) << "a later tap leaves";
}

TEST_F(AssemblyTest, AMergePlaysAMergeClipAndRefreshesTheCapacityCounter) {
    EnterLobby();
    // Counts are compared with this starting value, so clips played on the way to the lobby do not
    // matter.
    const int before = MergeClips();
    RunOk(
        "drag Canvas/GameBoardPanel/Sheet/Cell2/Item Canvas/GameBoardPanel/Sheet/Cell4\n"
        "frames 2");
    EXPECT_EQ(MergeClips(), before + 1);
    EXPECT_EQ(sounds().CountOf("sound_win"), 0) << "no promotion without the upgrade";
    // Two pieces became one, so the "2 / 10" counted at the start-up drops by one.
    EXPECT_EQ(DumpOf("shell")["counters"]["supply"], "1 / 10");
    // A piece moved to an empty cell is no merge.
    RunOk(
        "drag Canvas/GameBoardPanel/Sheet/Cell4/Item Canvas/GameBoardPanel/Sheet/Cell9\n"
        "frames 2");
    EXPECT_EQ(MergeClips(), before + 1);
}

TEST_F(AssemblyTest, TheDragIconIsDrawnLastUnderThePointer) {
    // Rebuilds the game at a fixed size, because the pointer positions below are in screen pixels.
    Build(540, 960);
    EnterLobby();
    // A 540 x 960 screen: cell 2's centre, then cell 24's (origin bottom left).
    RunOk("press 192 712\nframes 1\nmove 230 600\nframes 1\nmove 270 480\nframes 1");
    // Taken while the pointer is still down; the icon exists during the drag and is gone after the
    // release.
    const nlohmann::json scene = DumpOf("scene");
    const nlohmann::json& last = scene["objects"].back();
    EXPECT_EQ(last["path"], "Canvas/Icon") << "above the popups and the effect layer";
    const auto r = last["rect"].get<std::vector<double>>();
    // The rectangle is x, y, width and height, so adding half the size gives the centre. It has to
    // lie within a pixel of the last move, 270 480.
    EXPECT_NEAR(r[0] + r[2] / 2, 270.0, 1.0);
    EXPECT_NEAR(r[1] + r[3] / 2, 480.0, 1.0);
    RunOk("release 270 480\nframes 2");
    const nlohmann::json board = DumpOf("board");
    // The rank 1 piece has moved from index 2 to index 24, leaving its old cell at 0.
    EXPECT_EQ(board["ranks"][24], 1);
    EXPECT_EQ(board["ranks"][2], 0);
    EXPECT_EQ(harness->scene().Find("Canvas/Icon"), nullptr);
}

TEST_F(AssemblyTest, LanguageStyleAndBoardChangesReachTheShownLobby) {
    EnterLobby();
    // Looks the object up again at each call, because the style change rebuilds the board and an
    // Image pointer kept from before could be stale.
    auto sprite = [this](const char* path) {
        const Image* image = harness->scene().Find(path)->GetComponent<Image>();
        return image->sprite;
    };
    auto label = [this](const char* path) {
        return harness->scene().Find(path)->GetComponent<Text>()->text;
    };
    const char* piece = "Canvas/GameBoardPanel/Sheet/Cell2/Item";
    const char* battleLabel = "Canvas/GameUIPanel/TopLeftUI/BattleButton/Text";
    ASSERT_EQ(sprite(piece), "us_rank_1");
    // Kept as a copy from before the switch, so the later check needs no translated text of its
    // own.
    const std::string english = label(battleLabel);
    RunOk("insignia GB\nlanguage KR\nframes 1");
    EXPECT_EQ(sprite(piece), "gb_rank_1") << "the board is rebuilt in the new style";
    EXPECT_NE(label(battleLabel), english) << "the lobby's labels follow the language";
    // This writes the level array and not the board, which has to show a rank 5 piece in cell 6
    // one frame later.
    RunOk("set itemLevels[6] 5\nframes 1");
    ASSERT_NE(harness->scene().Find("Canvas/GameBoardPanel/Sheet/Cell6/Item"), nullptr);
    EXPECT_EQ(DumpOf("board")["ranks"][6], 5);
}

TEST_F(AssemblyTest, TheConfirmedBattleQuitPlaysTheAbortClip) {
    EnterLobby();
    // The path is the battle button, the first stage in the list, 1.5 s for the change into the
    // battle, then the back key, which opens the quit popup.
    RunOk(
        "tap Canvas/GameUIPanel/TopLeftUI/BattleButton\nframes 10\ntap "
        "\"Canvas/PopupRoot/StageSelectPopup/Scroller/Content/Cell 0/ButtonImage\"\nwait 1.5\nkey "
        "back\nframes 10");
    ASSERT_EQ(DumpOf("shell")["currentPopup"], "QuitBattlePopup");
    // The clip belongs to the confirmation, so it is counted after the Yes button and not after
    // the back key.
    RunOk("tap Canvas/PopupRoot/QuitBattlePopup/YesButton\nframes 2");
    EXPECT_EQ(sounds().CountOf("abort_mission"), 1);
}

TEST_F(AssemblyTest, TheBattleCommandStartsFromEveryState) {
    struct Case {
        const char* name;
        const char* before;  // script lines that set the state up
    } cases[] = {
        {"title", ""},
        {"title leaving", "frames 10\ntap Canvas/MainPanel/StartButton\nframes 3"},
        {"lobby", "frames 10\ntap Canvas/MainPanel/StartButton\nwait 1"},
        {"change running",
         "frames 10\ntap Canvas/MainPanel/StartButton\nwait 1\n"
         "tap Canvas/GameUIPanel/TopLeftUI/BattleButton\nframes 10\n"
         "tap \"Canvas/PopupRoot/StageSelectPopup/Scroller/Content/Cell 0/ButtonImage\"\nframes 5"},
        {"battle running", "battle 2\nframes 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so no panel, popup or battle carries over from the case
        // before.
        Build();
        RunOk(c.before);
        // Read after the setup, because the "battle running" case has already started stage 2 by
        // now.
        const uint64_t starts = BattleStartCount();
        RunOk("battle 4");
        // Greater, not exactly one more: in the "change running" case the start already under way
        // may be counted too.
        EXPECT_GT(BattleStartCount(), starts) << "FirstStartGame has run";
        const nlohmann::json shell = DumpOf("shell");
        EXPECT_EQ(shell["currentPanelType"], "BATTLE");
        EXPECT_EQ(shell["transition"], "none") << "the command returns after the shutter";
        EXPECT_EQ(shell["buttons"]["start"], false) << "the title has left";
        // Stage 4 differs from the stages started in the setup, so a battle left over from there
        // would show up here.
        EXPECT_EQ(DumpOf("battle")["currentStage"], 4);
        // A left battle's loss flag clears with the new stage's first frame.
        RunOk("frames 2");
        EXPECT_EQ(DumpOf("battle")["active"], true);
    }
}

TEST_F(AssemblyTest, TheBattleOptionLeavesTheTitleFirst) {
    AppOptions options;
    options.headless = true;
    options.battleStage = 3;
    // No script line runs after this. The option alone has to leave the title, start stage 3 and
    // reach an active battle before Build returns.
    Build(options);
    const nlohmann::json shell = DumpOf("shell");
    EXPECT_EQ(shell["currentPanelType"], "BATTLE");
    EXPECT_EQ(shell["buttons"]["start"], false);
    EXPECT_EQ(DumpOf("battle")["currentStage"], 3);
    EXPECT_EQ(DumpOf("battle")["active"], true);
}

}  // namespace
