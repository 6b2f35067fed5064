/*
 * Tests the shell's small decision rules: what the back key does, how counters are written, when
 * the lobby and shop marks show, and the names and values of two enums. The rules take plain
 * structs and numbers, so no scene or harness is needed. Cases mostly sit in tables, and the back
 * key's start from a lobby or battle baseline with a few fields changed. DecideShopMark is the
 * exception to independent calls: it updates the memory it is given, so the steps of its test
 * depend on their order.
 */
#include "shell/ui_control_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "shell/tutorial_manager.h"

namespace {

// The baseline for the back key cases: key pressed on the GAME panel, other fields at their
// defaults. The rows count on those defaults meaning no popup, no list and nothing running.
BackKeyState Lobby() {
    BackKeyState s;
    s.pressed = true;
    s.panel = PanelType::GAME;
    return s;
}

BackKeyState Battle() {
    BackKeyState s = Lobby();
    s.panel = PanelType::BATTLE;
    return s;
}

struct BackCase {
    const char* name;
    BackKeyState state;
    BackKeyAction expected;
};

// Takes the state by value and returns the changed copy, so a table row can state only what
// differs from its baseline.
template <class F>
BackKeyState With(BackKeyState s, F change) {
    change(s);
    return s;
}

}  // namespace

TEST(BackKeyDecision, EveryStateOfTheShell) {
    // Read together, the rows give an order of precedence. A running change or blocking banner
    // swallows the key first, then a busy battle; next an open popup is hidden, then a lobby list
    // closed, and only an idle panel gets its quit question.
    const BackCase cases[] = {
        {"not pressed", With(Lobby(), [](auto& s) { s.pressed = false; }), BackKeyAction::Nothing},
        // The title is the GAME panel with no popup: the quit question.
        {"title", Lobby(), BackKeyAction::OpenQuitPopup},
        {"title leave", With(Lobby(), [](auto& s) { s.mainPanelEffecting = true; }),
         BackKeyAction::Nothing},
        {"change to battle running", With(Lobby(), [](auto& s) { s.changeRunning = true; }),
         BackKeyAction::Nothing},
        {"change to lobby running", With(Battle(), [](auto& s) { s.changeRunning = true; }),
         BackKeyAction::Nothing},
        {"change running with a popup",
         With(Lobby(),
              [](auto& s) {
                  // Without the running change this popup would be hidden, so the row shows which
                  // of the two wins.
                  s.changeRunning = true;
                  s.popupOpen = true;
                  s.popupType = PopupType::QuitPopup;
              }),
         BackKeyAction::Nothing},
        {"blocking banner in the lobby", With(Lobby(), [](auto& s) { s.effectWithBlocker = true; }),
         BackKeyAction::Nothing},
        {"blocking banner over a popup",
         With(Battle(),
              [](auto& s) {
                  // The popup type is left at its default, as the banner has to decide before the
                  // type matters.
                  s.effectWithBlocker = true;
                  s.popupOpen = true;
              }),
         BackKeyAction::Nothing},
        {"battle busy", With(Battle(), [](auto& s) { s.battleBusy = true; }),
         BackKeyAction::Nothing},
        {"battle busy with a popup open",
         With(Battle(),
              [](auto& s) {
                  s.battleBusy = true;
                  s.popupOpen = true;
                  s.popupType = PopupType::QuitBattlePopup;
              }),
         BackKeyAction::Nothing},
        // The busy flags belong to the battle: the lobby ignores them.
        {"busy flag left over in the lobby", With(Lobby(), [](auto& s) { s.battleBusy = true; }),
         BackKeyAction::OpenQuitPopup},
        {"update popup on top",
         With(Lobby(),
              [](auto& s) {
                  s.popupOpen = true;
                  // The one popup type in this table that the back key leaves open.
                  s.popupType = PopupType::UpdatePopup;
              }),
         BackKeyAction::Nothing},
        {"popup over popup",
         With(Lobby(),
              [](auto& s) {
                  s.popupOpen = true;
                  s.popupType = PopupType::CommonPopup;
              }),
         BackKeyAction::HideCurrentPopup},
        {"quit question in the battle",
         With(Battle(),
              [](auto& s) {
                  s.popupOpen = true;
                  s.popupType = PopupType::QuitBattlePopup;
              }),
         BackKeyAction::HideCurrentPopup},
        {"battle idle", Battle(), BackKeyAction::OpenQuitBattlePopup},
        {"lobby with a list open", With(Lobby(), [](auto& s) { s.lobbyListOpen = true; }),
         BackKeyAction::CloseLobbyList},
        {"lobby popup over a list",
         With(Lobby(),
              [](auto& s) {
                  // Only the popup goes on this press. The list is still open, so the next press
                  // would close it.
                  s.lobbyListOpen = true;
                  s.popupOpen = true;
                  s.popupType = PopupType::QuitPopup;
              }),
         BackKeyAction::HideCurrentPopup},
        {"lobby idle", Lobby(), BackKeyAction::OpenQuitPopup},
    };
    for (const BackCase& c : cases) {
        EXPECT_EQ(DecideBackKey(c.state), c.expected) << c.name;
    }
}

TEST(BackKeyDecision, BusyBattleReportsTheFirstFlagInOrder) {
    struct Case {
        BattleBusyFlags flags;
        const char* reason;
    };
    // Fields not named keep their defaults, so the empty row is an idle battle with an empty
    // reason. Rows with two causes fix the order: game over comes before the air strike, and the
    // air strike before running effects.
    const Case cases[] = {
        {{}, ""},
        {{.isDuringGameOver = true, .isDuringAirStrike = true}, "isDuringGameOver"},
        {{.isDuringFirstCreating = true, .isDuringCreateBossUndering = true},
         "isDuringFirstCreating"},
        {{.isDuringCreateBossUndering = true}, "isDuringCreateBossUndering"},
        // The air strike reports under the boss flag's name.
        {{.isDuringAirStrike = true}, "isDuringCreateBossUndering"},
        {{.effectCount = 1}, "effects"},
        {{.isDuringAirStrike = true, .effectCount = 3}, "isDuringCreateBossUndering"},
    };
    for (const Case& c : cases) EXPECT_EQ(BattleBusyReason(c.flags), c.reason);
}

TEST(HudCounters, ThousandsSeparatorsAndCapacity) {
    EXPECT_EQ(CounterText(1234567), "1,234,567");
    EXPECT_EQ(CounterText(0), "0");
    EXPECT_EQ(CounterText(999), "999");
    EXPECT_EQ(CounterText(1000), "1,000");
    // This value does not fit in 32 bits, so the counter has to take a 64-bit number.
    EXPECT_EQ(CounterText(123456789012LL), "123,456,789,012");
    // Supply figures carry no thousands separator: 1200 stays 1200 here, where CounterText would
    // write 1,200.
    EXPECT_EQ(SupplyCounterText(7, 10), "7 / 10");
    EXPECT_EQ(SupplyCounterText(1200, 2000), "1200 / 2000");
}

TEST(LobbyMarks, TrainingMarkLooksUpToTheHighestRankOnTheBoard) {
    // Index 0 is rank 1, so the 1 at index 2 makes rank 3 the untrained one.
    std::array<int, 5> levels{2, 2, 1, 2, 2};
    struct Case {
        int highest;
        bool shows;
    };
    // Rank 3 is untrained: seen once the board holds rank 3 or above.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, true},
                         Case{5, true}, Case{9, true}}) {
        // The 5 is the array's length. With a highest rank of 9 the scan must still end at the
        // fifth entry.
        EXPECT_EQ(TrainingMarkShows(c.highest, levels.data(), 5), c.shows) << c.highest;
    }
    // Only rank 1 is untrained here, so a mark at highest rank 0 can come from nothing else.
    std::array<int, 5> fresh{0, 5, 5, 5, 5};
    EXPECT_TRUE(TrainingMarkShows(0, fresh.data(), 5))
        << "rank 1 is looked at even on an empty board";
}

TEST(ShopMark, PackCountByPurchases) {
    struct Case {
        ShopPacks packs;
        int count;
    };
    // Example: with the starter bought and the season on, the seasonal pack adds one to the count,
    // giving 2; with the season disabled it is 1 again. Rows without field names fill ShopPacks in
    // declaration order, so reordering its members changes what they mean.
    const Case cases[] = {
        {{}, 1},
        // The seasonal pack counts only once the starter pack is bought.
        {{.starterBought = false, .seasonalDisabled = false}, 1},
        {{.starterBought = true, .seasonalDisabled = false}, 2},
        {{.starterBought = true, .seasonalDisabled = true}, 1},
        {{true, true, true, true, true, true}, 0},
        {{true, true, true, true, true, false}, 1},
        {{true, true, true, true, false, true}, 1},
        // Without the starter pack the first group is always offered.
        {{false, true, true, true, true, true}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ShopPackageCount(c.packs), c.count);
}

TEST(ShopMark, LightsOnGrowthUntilTheShopIsOpened) {
    // The one memory object runs through the whole test, and each call sees the count stored by
    // the call before.
    ShopMarkMemory m;
    // First call after launch: 2 > 0, the mark shows and the flag clears.
    m.markPackageExclamation = true;
    EXPECT_TRUE(DecideShopMark(2, m));
    EXPECT_FALSE(m.markPackageExclamation);
    EXPECT_EQ(m.prevEnablePackageCount, 2);
    // A lobby entry with the count unchanged: still shown, not opened yet.
    EXPECT_TRUE(DecideShopMark(2, m));
    // The shop is opened: the flag is set, the mark hides.
    m.markPackageExclamation = true;
    // The count is still 2, so there is no growth to clear the flag, and a set flag hides the
    // mark.
    EXPECT_FALSE(DecideShopMark(2, m));
    // A smaller count keeps it hidden; growth lights it again.
    EXPECT_FALSE(DecideShopMark(1, m));
    // The lower count is stored too. That is why a return to 2 counts as growth (2 > 1), although
    // 2 was seen before.
    EXPECT_EQ(m.prevEnablePackageCount, 1);
    EXPECT_TRUE(DecideShopMark(2, m));
    // Growth clears the flag, so the mark stays lit until the shop is opened again.
    EXPECT_FALSE(m.markPackageExclamation);
}

// The stored tutorial keys carry the step's number: names and values are data.
TEST(ShellEnums, PanelAndTutorialTypesByNameAndValue) {
    EXPECT_EQ(EnumCount<PanelType>(), 2);
    EXPECT_EQ(ToInt(PanelType::GAME), 0);
    EXPECT_EQ(ParseEnum<PanelType>("BATTLE"), PanelType::BATTLE);
    const std::string_view steps[] = {
        "None",       "Enlist_1", "MergeInsignia_2", "Battle_3", "DestroyEnemy_4",
        "Training_5", "Shoot_6",  "ShootA_7",        "Quest_8",  "TouchToStart_9"};
    // ASSERT, because the loop casts 0 to 9 to the enum and needs each of them to be a real step.
    ASSERT_EQ(EnumCount<TutorialType>(), 10);
    for (int i = 0; i < 10; ++i) {
        // Checked in both directions, since a stored key is written from the name and read back
        // through it.
        EXPECT_EQ(ToString(static_cast<TutorialType>(i)), steps[i]);
        EXPECT_EQ(ParseEnum<TutorialType>(steps[i]), static_cast<TutorialType>(i));
    }
}
