// Which rows each list shows, and the list panels' life over the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "lists_fixture.h"
#include "lobby/scroll_panel_rows.h"
#include "model/game_utils.h"
#include "platform/ui/button.h"

namespace {

using P = ScrollPanelType;
using U = UpgradeLevelType;

// Asks the row rules directly, with no lobby or panel needed, so a test can set static state and
// read the result at once. The order is kept, so comparing the result checks it too.
std::vector<int> RuleRows(P type) {
    std::vector<int> out;
    for (const ScrollItemData& d : ScrollPanelRows::CreateScrollData(type).scrollItemList) {
        EXPECT_EQ(d.scrollPanelType, type);
        out.push_back(d.index);
    }
    return out;
}

std::vector<int> Range(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(i);
    return out;
}

// Empties the whole board before placing one piece, so the highest rank is exactly the one given,
// even when it is lower than before.
void SetHighest(int rank) {
    GameDataManager::itemLevels = {};
    GameDataManager::itemLevels[0] = rank;
}

}  // namespace

TEST_F(ListsFixture, TrainingRowsFollowTheHighestRank) {
    // The count is the highest rank but at least 20: 5 still gives 20 rows, 20 is the last rank at
    // the minimum and 21 the first to add a row.
    const struct {
        int highest, rows;
    } cases[] = {{1, 20}, {5, 20}, {20, 20}, {21, 21}, {25, 25}, {40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest);
        SetHighest(c.highest);
        EXPECT_EQ(RuleRows(P::TrainingScrollPanel), Range(c.rows));
    }
}

TEST_F(ListsFixture, UpgradeRowsForANewPlayerAndForAllAcademiesAtRank30) {
    // A new player: no academy courses, no lucky boxes, no commander.
    SetHighest(1);
    // The order is that of display, not of the indices: 22 comes before 2 and 11 before 9. A rule
    // that adds the right row in the wrong place fails here.
    EXPECT_EQ(RuleRows(P::UpgradeScrollPanel),
              (std::vector<int>{0, 18, 4, 5, 22, 2, 3, 6, 7, 8, 11, 9, 10, 12, 13, 14, 25}));
    // Every academy through the battalion commander, rank 30 on the board:
    // every row but the ad-removal one, in display order.
    SetHighest(30);
    GameDataManager::upgradeLevels[U::BattalionCommander] = 2;
    EXPECT_EQ(RuleRows(P::UpgradeScrollPanel),
              (std::vector<int>{0, 18, 4, 5, 15, 16, 17, 24, 22, 19, 20, 21, 23,
                                2, 3,  6, 7, 8,  11, 9,  10, 12, 13, 14, 25}));
    // Steps and ranks just short of each threshold.
    const struct {
        // Rows named in neither list go unchecked. Step 2 with rank 15 brings in 15 and 19, step 3
        // with rank 20 brings in 16 and 20. At step 5 with rank 29, row 24 is there while 23,
        // present above at rank 30, is still out.
        int step, highest;
        std::vector<int> shown, hidden;
    } cases[] = {
        {1, 14, {}, {15, 16, 17, 24, 19, 20, 21, 23}}, {2, 15, {15, 19}, {16, 17, 24, 20, 21, 23}},
        {3, 20, {15, 16, 19, 20}, {17, 24, 21, 23}},   {4, 25, {15, 16, 17, 19, 20, 21}, {24, 23}},
        {5, 29, {15, 16, 17, 24, 21}, {23}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Levels left from the case before, or from the battalion commander set above, could hold
        // the step up, so each case starts from none.
        GameDataManager::upgradeLevels = {};
        // CheckAcademyStep: officer academy level, or the course past level 1.
        if (c.step <= 2) GameDataManager::upgradeLevels[U::OfficerAcademyLevel] = c.step;
        if (c.step == 3) GameDataManager::upgradeLevels[U::OBCLevel] = 2;
        if (c.step == 4) GameDataManager::upgradeLevels[U::OACLevel] = 2;
        if (c.step == 5) GameDataManager::upgradeLevels[U::CSCLevel] = 2;
        ASSERT_EQ(GameUtils::CheckAcademyStep(), c.step);
        SetHighest(c.highest);
        const std::vector<int> rows = RuleRows(P::UpgradeScrollPanel);
        for (int i : c.shown) EXPECT_NE(std::find(rows.begin(), rows.end(), i), rows.end()) << i;
        for (int i : c.hidden) EXPECT_EQ(std::find(rows.begin(), rows.end(), i), rows.end()) << i;
        EXPECT_EQ(std::find(rows.begin(), rows.end(), 1), rows.end());
    }
}

TEST_F(ListsFixture, ShopRowsInEachPackageState) {
    using G = GameDataManager;
    // set is a plain function pointer, so the lambdas can capture nothing. They need not:
    // everything they change is static, reached through G.
    struct Case {
        const char* name;
        void (*set)();
        std::vector<int> rows;
    };
    // The pack on sale comes first: 1 for the starter, then 10, 7, 8 and 9 as each one before is
    // bought, and none after the last. Row 10 also needs plays since the purchase: 3 are enough, 0
    // are not. Rows 2 to 6 and 0 stay in every state. Rows 12 and 13 join with the starter pack or
    // ad removal, 14 and 15 with the bronze pack.
    const Case cases[] = {
        {"new player", [] {}, {1, 2, 3, 4, 5, 6, 0}},
        {"starter bought, too few plays since",
         [] {
             G::isStarterPackPurchased = true;
             G::playCountAfterPurchase = 0;
         },
         {2, 3, 4, 5, 6, 0, 12, 13}},
        {"starter bought, bronze due",
         [] {
             G::isStarterPackPurchased = true;
             G::playCountAfterPurchase = 3;
         },
         {10, 2, 3, 4, 5, 6, 0, 12, 13}},
        {"bronze bought: special",
         [] {
             G::isStarterPackPurchased = G::isBronzePackPurchased = true;
             G::playCountAfterPurchase = 3;
         },
         {7, 2, 3, 4, 5, 6, 0, 12, 13, 14, 15}},
        {"special bought: premium",
         [] {
             G::isStarterPackPurchased = G::isBronzePackPurchased = G::isSpecialPackPurchased =
                 true;
             G::playCountAfterPurchase = 3;
         },
         {8, 2, 3, 4, 5, 6, 0, 12, 13, 14, 15}},
        {"premium bought: platinum",
         [] {
             G::isStarterPackPurchased = G::isBronzePackPurchased = G::isSpecialPackPurchased =
                 G::isPremiumPackPurchased = true;
             G::playCountAfterPurchase = 3;
         },
         {9, 2, 3, 4, 5, 6, 0, 12, 13, 14, 15}},
        {"every pack bought: no package row",
         [] {
             G::isStarterPackPurchased = G::isBronzePackPurchased = G::isSpecialPackPurchased =
                 G::isPremiumPackPurchased = G::isPlatinumPackPurchased = true;
             G::playCountAfterPurchase = 3;
         },
         {2, 3, 4, 5, 6, 0, 12, 13, 14, 15}},
        {"remove ads owned, starter not: VIP rows but the starter first",
         [] { G::isRemoveAdsForeverPurchased = true; },
         {1, 2, 3, 4, 5, 6, 0, 12, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The set functions turn purchase flags on and none off, and the flags are static, so
        // without this reset a case would inherit the packs bought in the one before.
        G::isStarterPackPurchased = G::isBronzePackPurchased = G::isSpecialPackPurchased =
            G::isPremiumPackPurchased = G::isPlatinumPackPurchased =
                G::isRemoveAdsForeverPurchased = false;
        G::playCountAfterPurchase = 0;
        c.set();
        EXPECT_EQ(RuleRows(P::ShopScrollPanel), c.rows);
    }
}

TEST_F(ListsFixture, TheSeasonalRowNeedsTheStarterPackAndARunningEvent) {
    // An event ending next year.
    ModelHooks::seasonEvent = [] {
        SeasonEventRecord r;
        r.EnableSeasonalPack = 1;
        // The year is given in two digits, so the event ends on 1 June 2027, well after the
        // harness's start in 2026.
        r.EndYear = 27;
        r.EndMonth = 6;
        r.EndDay = 1;
        return std::optional<SeasonEventRecord>(r);
    };
    EXPECT_EQ(RuleRows(P::ShopScrollPanel), (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    GameDataManager::isStarterPackPurchased = true;
    // Row 11 takes the front place once the starter pack is bought, and goes again when the
    // seasonal pack itself is.
    EXPECT_EQ(RuleRows(P::ShopScrollPanel), (std::vector<int>{11, 2, 3, 4, 5, 6, 0, 12, 13}));
    GameDataManager::isSeasonalPackPurchased = true;
    EXPECT_EQ(RuleRows(P::ShopScrollPanel), (std::vector<int>{2, 3, 4, 5, 6, 0, 12, 13}));
}

TEST_F(ListsFixture, FixedListsAndTheOpenPanelBuildsTheRuleRows) {
    EXPECT_EQ(RuleRows(P::PresentScrollPanel), Range(4));
    EXPECT_EQ(RuleRows(P::QuestScrollPanel), Range(9));
    EXPECT_EQ(RuleRows(P::InfoScrollPanel), Range(6));
    EXPECT_EQ(RuleRows(P::MedalScrollPanel), Range(10));
    ShowLobby();
    for (P type :
         {P::TrainingScrollPanel, P::UpgradeScrollPanel, P::ShopScrollPanel, P::PresentScrollPanel,
          P::QuestScrollPanel, P::InfoScrollPanel, P::MedalScrollPanel}) {
        SCOPED_TRACE(ToString(type));
        OpenList(type);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Open()->scrollPanelType, type);
        EXPECT_EQ(Open()->gameObject().name(), ToString(type));
        EXPECT_EQ(Indices(), RuleRows(type));
        const auto n = static_cast<float>(Indices().size());
        // Each row takes 250 and the list adds a fixed 580, so the 4 present rows make 1580. A
        // change to either size has to change this line.
        EXPECT_FLOAT_EQ(List()->contentHeight(), n * 250.0f + 580.0f);
    }
}

TEST_F(ListsFixture, OneSavePerListOpenedAndTheSameTabCloses) {
    ShowLobby();
    // Lines logged while the lobby was built must not count, so the log is emptied before the
    // first list opens.
    h.ClearLog();
    OpenList(P::TrainingScrollPanel);
    EXPECT_EQ(h.LogCount("!!!! Save_USER_INFO"), 1u);
    EXPECT_TRUE(shell.ui->closePopupButton.Get()->activeSelf());
    EXPECT_FALSE(shell.ui->battleButton.Get()->activeSelf());
    // Another tab switches lists, with a save of its own.
    OpenList(P::UpgradeScrollPanel);
    EXPECT_EQ(h.LogCount("!!!! Save_USER_INFO"), 2u);
    EXPECT_EQ(Open()->scrollPanelType, P::UpgradeScrollPanel);
    // The open list's tab closes it, saving nothing, and brings the battle button back.
    OpenList(P::UpgradeScrollPanel);
    EXPECT_EQ(h.LogCount("!!!! Save_USER_INFO"), 2u);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(shell.ui->battleButton.Get()->activeSelf());
    EXPECT_FALSE(shell.ui->closePopupButton.Get()->activeSelf());
    // Reopening an earlier list rebuilds its rows from the state now.
    SetHighest(25);
    OpenList(P::TrainingScrollPanel);
    EXPECT_EQ(Indices(), Range(25));
    EXPECT_EQ(h.LogCount("!!!! Save_USER_INFO"), 3u);
    // Reopening needs a list open; the close button closes.
    ASSERT_TRUE(input->Tap("Canvas/GameUIPanel/TopLeftUI/ClosePopupButton"));
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(h.LogContains("ClosePopupButton / OnClick"));
    // With no list open the call has to do nothing. The two frames leave time for a list opened
    // late to show itself.
    panel->ReSpawnScrollPanel(P::MedalScrollPanel, 3);
    h.Step(2);
    EXPECT_EQ(Open(), nullptr);
}

TEST_F(ListsFixture, TabsTakeNoTapsWhileTheShutterMoves) {
    ShowLobby();
    h.Step(1);  // the tabs' clicks are connected at their start
    ASSERT_TRUE(shell.ui->ChangePanel(PanelType::GAME));
    ASSERT_TRUE(shell.ui->IsChanging());
    // Emits the click directly instead of tapping, so this tests what the handler does while
    // IsChanging holds, not whether the pointer reaches the button.
    panel->trainingButton.Get()->GetComponent<Button>()->onClick.Emit();
    EXPECT_EQ(Open(), nullptr);
    // Two seconds let the shutter finish. The same click then opens the list, which shows that the
    // movement was what held back the first one.
    h.Advance(2.0);
    ASSERT_FALSE(shell.ui->IsChanging());
    panel->trainingButton.Get()->GetComponent<Button>()->onClick.Emit();
    EXPECT_NE(Open(), nullptr);
}

TEST_F(ListsFixture, TheBackKeyClosesTheOpenList) {
    ShowLobby();
    OpenList(P::QuestScrollPanel);
    ASSERT_NE(Open(), nullptr);
    input->KeyBack();
    h.Step(1);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(shell.ui->battleButton.Get()->activeSelf());
    EXPECT_FALSE(shell.ui->closePopupButton.Get()->activeSelf());
    // Closing has to hand the rows back as well: the list being gone does not by itself show that
    // the pool has them again.
    EXPECT_EQ(RowsOut(), 0u);
}

TEST_F(ListsFixture, ARedirectsOpeningNeverClosesTheShop) {
    ShowLobby();
    OpenList(P::ShopScrollPanel);
    // What a shortage's redirect uses: the open shop stays open (rebuilt).
    panel->OpenScrollPanel(P::ShopScrollPanel);
    h.Step(2);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open()->scrollPanelType, P::ShopScrollPanel);
    EXPECT_TRUE(shell.ui->closePopupButton.Get()->activeSelf());
    // From another list it switches to the shop.
    OpenList(P::MedalScrollPanel);
    panel->OpenScrollPanel(P::ShopScrollPanel);
    h.Step(2);
    EXPECT_EQ(Open()->scrollPanelType, P::ShopScrollPanel);
    EXPECT_EQ(Indices(), RuleRows(P::ShopScrollPanel));
}

TEST_F(ListsFixture, TheOpenListsOwnTabIsGrey) {
    ShowLobby();
    const struct {
        P type;
        const char* tab;
    } cases[] = {
        {P::TrainingScrollPanel, "TrainingButton"}, {P::UpgradeScrollPanel, "UpgradeButton"},
        {P::ShopScrollPanel, "ShopButton"},         {P::PresentScrollPanel, "PresentButton"},
        {P::QuestScrollPanel, "QuestButton"},       {P::InfoScrollPanel, "InfoButton"},
        {P::MedalScrollPanel, "MedalButton"}};
    auto grey = [&] {
        std::vector<std::string> out;
        // Looks at all seven tabs, so comparing with a single name fails when the right tab is not
        // grey and also when the one before stayed grey. The tab held in itemButton is named
        // ShopButton.
        for (const auto* tab :
             {&panel->trainingButton, &panel->upgradeButton, &panel->itemButton,
              &panel->presentButton, &panel->questButton, &panel->infoButton, &panel->medalButton})
            if (tab->Get()->GetComponent<Image>()->color == Color::gray())
                out.push_back(tab->Get()->name());
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        OpenList(c.type);
        EXPECT_EQ(grey(), std::vector<std::string>{c.tab});
    }
    panel->DespawnCurrentScrollPanel();
    EXPECT_TRUE(grey().empty());
}

TEST_F(ListsFixture, TabsOpenTheirListsWhenTapped) {
    ShowLobby();
    const struct {
        const char* path;
        P type;
    } cases[] = {{"Canvas/GameUIPanel/BottomUI/TrainingButton", P::TrainingScrollPanel},
                 {"Canvas/GameUIPanel/BottomUI/UpgradeButton", P::UpgradeScrollPanel},
                 {"Canvas/GameUIPanel/BottomUI/ShopButton", P::ShopScrollPanel},
                 {"Canvas/GameUIPanel/BottomUI/MedalButton", P::MedalScrollPanel},
                 {"Canvas/GameUIPanel/BottomUI/QuestButton", P::QuestScrollPanel},
                 {"Canvas/GameUIPanel/BottomUI/PresentButton", P::PresentScrollPanel},
                 {"Canvas/GameUIPanel/BottomUI/InfoButton", P::InfoScrollPanel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // From the second tap on, the list of the tab before is still open, so the tap has to
        // switch lists and not just open one.
        ASSERT_TRUE(input->Tap(c.path));
        h.Step(1);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Open()->scrollPanelType, c.type);
    }
    // Entry 6 is the info tab, tapped last in the loop, so its list is open and this second tap
    // closes it. If the cases change, this index has to stay that of the last one.
    ASSERT_TRUE(input->Tap(cases[6].path));
    EXPECT_EQ(Open(), nullptr);
    // The shop tab refreshed the marks (the shop mark's memory decides them).
    EXPECT_TRUE(h.LogContains("RefreshShopExclamations"));
}

TEST_F(ListsFixture, LobbyEntriesAreCountedAndReported) {
    GameDataManager::isPlatinumPackPurchased = true;
    GameDataManager::playCountAfterPurchase = 0;
    // The platinum pack stays bought for the first two entries after the purchase and is cleared
    // at the third, while the counter goes on to 4 without starting over.
    const struct {
        int total, afterPurchase;
        bool platinum;
    } entries[] = {{1, 1, true}, {2, 2, true}, {3, 3, false}, {4, 4, false}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.total);
        // Each turn is one entry: the panel is shown here and hidden at the loop's end, so the
        // next turn shows it afresh.
        panel->gameObject().SetActive(true);
        h.Step(1);
        EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_PLAY_COUNT", 0), e.total);
        EXPECT_EQ(GameDataManager::playCountAfterPurchase, e.afterPurchase);
        EXPECT_EQ(GameDataManager::isPlatinumPackPurchased, e.platinum);
        const auto events = platform->analyticsLog().Of(AnalyticsSdk::Engine, "GAME_START");
        ASSERT_EQ(events.size(), static_cast<size_t>(e.total));
        const AnalyticsParams& p = events.back().params;
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p.items()[0].first, "total_play_count");
        // std::get throws when the variant holds another type, so this checks that the parameter
        // is a 32-bit integer as well as its value.
        EXPECT_EQ(std::get<int32_t>(p.items()[0].second), e.total);
        EXPECT_EQ(p.items()[1].first, "play_count_after_purchase");
        EXPECT_EQ(std::get<int32_t>(p.items()[1].second), e.afterPurchase);
        // Hiding the lobby closes its list.
        panel->SpawnScrollPanel(P::InfoScrollPanel);
        h.Step(1);
        // No frame runs between hiding and the check: the list has to be gone as soon as the panel
        // is hidden.
        panel->gameObject().SetActive(false);
        EXPECT_EQ(Open(), nullptr);
        h.Step(1);
    }
}
