// Idle frames of the shell allocate nothing: the title, the lobby's HUD and
// the battle panel, after the shutter has come to rest. The HUD's texts are
// formatted on refresh only.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/testing/input_driver.h"
#include "platform/ui/ui.h"
#include "shell/main_panel.h"
#include "shell/screens_scene.h"
#include "shell/ui_control_manager.h"

// ---------------------------------------------------------------- counting

#include "support/counting_new.h"

// ---------------------------------------------------------------- the shell

namespace {

TEST(ShellIdleFrames, TheCounterSeesAllocations) {
    Counting counting;
    auto* p = new int(3);
    delete p;
    EXPECT_GE(counting.count(), 1);
}

TEST(ShellIdleFrames, TitleLobbyAndBattlePanelsAllocateNothingWhenIdle) {
    UiHarness h;
    ShellCanvas shell = BuildShellCanvas(h.scene());
    BuildScreens(h.scene(), shell);
    UIControlManager& ui = *shell.ui;
    UIControlManager::onInitForBattle = [] {};
    UIControlManager::onFirstStartGame = [] {};
    ui.TurnOnMainPanelImmediately();
    h.Advance(0.2);
    {
        Counting counting;
        h.Step(30);
        EXPECT_EQ(counting.count(), 0) << "title";
    }
    ui.SetGameBoardUI();
    ui.TurnOffMainPanel();
    ui.TurnOnGameBoardPanelImmediately();
    ui.TurnOnGameUIPanelImmediately();
    ui.RefreshUpperUIText();
    h.Advance(1.0);
    {
        Counting counting;
        h.Step(60);
        EXPECT_EQ(counting.count(), 0) << "lobby";
    }
    ui.ChangePanel(PanelType::BATTLE);
    h.Advance(1.5);
    {
        Counting counting;
        h.Step(60);
        EXPECT_EQ(counting.count(), 0) << "battle panel";
    }
}

}  // namespace
