// The stage list, the more-stages popup and the boss list in the shell:
// what the cells show, what a tap starts, the prices paid, the shop
// redirect, the boss cool-downs and purchases that finish after a popup closed.

#include <gtest/gtest.h>

#include <string>

#include "stage_lists_fixture.h"

namespace {

// A fresh fixture for each test, with short readers for cells, sprites and texts. The cell readers
// give null for a cell out of view, so assert on them first; the sprite and text readers
// dereference the handle and need a live one.
class StageListsTest : public ::testing::Test {
  protected:
    StageListsFixture f;
    const std::string kStageList = "StageSelectPopup";

    StartStageButton* StageCell(int i) { return f.CellOf<StartStageButton>("StageSelectPopup", i); }
    BossItem* BossCell(int i) { return f.CellOf<BossItem>("BossSelectPopup", i); }
    const std::string& Sprite(const Handle<Image>& image) { return image.Live()->sprite; }
    const std::string& TextOf(const Handle<Text>& text) { return text.Live()->text; }

    // The more-stages popup of the episode in the stage list's last cell.
    void OpenNewestMoreStages() {
        // GameDataManager::stage must be set before this call. Cell 107 is the last of 108 and is
        // found only because a high stage opens the list at its end. A failed assertion here
        // leaves only this helper, not the test that called it.
        f.OpenStageList();
        ASSERT_NE(StageCell(107), nullptr);
        ASSERT_TRUE(f.h.Tap(f.CellPath("StageSelectPopup", 107) + "/ButtonImage/MoreButton"));
        f.h.Advance(0.2);
        ASSERT_NE(f.More(), nullptr);
    }
};

TEST_F(StageListsTest, TheBattleButtonSavesAndOpensTheStageList) {
    GameDataManager::stage = 7;
    // Cleared so that the save found below comes from the tap on the battle button and not from
    // the set-up.
    f.h.ClearLog();
    f.OpenStageList();
    EXPECT_TRUE(f.h.LogContains("Save_USER_INFO"));
    EXPECT_EQ(f.popups->TopType(), PopupType::StageSelectPopup);
    StageSelectPopup* list = f.StageList();
    ASSERT_NE(list, nullptr);
    // The list holds all 108 episodes even at stage 7; the closed ones are drawn locked, not left
    // out.
    EXPECT_EQ(list->_data.size(), 108u);
    EXPECT_EQ(TextOf(list->statText), "Firepower : 0\nCombat power : 0");
}

TEST_F(StageListsTest, AtStageOneOnlyTheFirstCellIsOpen) {
    GameDataManager::stage = 1;
    f.OpenStageList();
    StageSelectPopup* list = f.StageList();
    ASSERT_NE(list, nullptr);
    // Position 0 is the top of the list and 1 its end.
    EXPECT_FLOAT_EQ(list->scroller.Live()->NormalizedScrollPosition(), 0.0f);
    StartStageButton* first = StageCell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isOpened);
    EXPECT_EQ(TextOf(first->stageText), "1");
    EXPECT_EQ(Sprite(first->buttonImage), "button_white");
    EXPECT_TRUE(f.Shown(first->moreButtonObj));
    EXPECT_FALSE(f.Shown(first->lockImageObj));
    // The three cells after the first stand for the closed ones: no number, grey, a lock and no
    // button for more stages.
    for (int i = 1; i < 4; ++i) {
        StartStageButton* c = StageCell(i);
        ASSERT_NE(c, nullptr) << i;
        EXPECT_FALSE(c->isOpened);
        EXPECT_EQ(TextOf(c->stageText), "");
        EXPECT_EQ(Sprite(c->buttonImage), "button_gray");
        EXPECT_FALSE(f.Shown(c->moreButtonObj));
        EXPECT_TRUE(f.Shown(c->lockImageObj));
    }
    // A closed cell starts nothing and is silent.
    f.sound->ClearRecord();
    ASSERT_TRUE(f.h.Tap(f.CellPath("StageSelectPopup", 1) + "/ButtonImage"));
    EXPECT_EQ(f.sound->playCount(), 0u);
    EXPECT_EQ(f.popups->TopType(), PopupType::StageSelectPopup);
    EXPECT_FALSE(f.ui->IsChanging());
}

// An episode is ten stages, and cell i normally starts at stage 10 * i + 1: cell 106 starts at
// 1061 and reads 107. The last cell would by that rule start at 1071, but past stage 1080 it takes
// the episode of the highest stage instead. For 1081 that is (1081 - 1) / 10 + 1 = 109.
TEST_F(StageListsTest, PastStage1080TheLastCellIsTheNewestEpisodeOnBlue) {
    GameDataManager::stage = 1081;
    f.OpenStageList();
    StageSelectPopup* list = f.StageList();
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->scroller.Live()->NormalizedScrollPosition(), 1.0f);
    StartStageButton* last = StageCell(107);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->level, 1081);
    EXPECT_EQ(TextOf(last->stageText), "109");
    EXPECT_EQ(last->stageText.Live()->color, Color::white());
    EXPECT_EQ(Sprite(last->buttonImage), "button_blue");
    StartStageButton* before = StageCell(106);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(TextOf(before->stageText), "107");
    EXPECT_EQ(before->stageText.Live()->color, Color::black());
}

// Cell 2 starts stage 2 * 10 + 1 = 21 whatever the highest stage is. The two cases differ only in
// the interstitial: none at 30, one at 31, so the limit looks at the highest stage and not at the
// stage being started.
TEST(StageListsTables, AnEpisodeCellStartsItsFirstStage) {
    struct Case {
        int highest;
        int cell;
        int interstitials;
    } cases[] = {{30, 2, 0}, {31, 2, 1}};
    for (const auto& c : cases) {
        // Each case builds its own fixture, so the interstitial count and the battle steps begin
        // at zero.
        StageListsFixture g;
        GameDataManager::stage = c.highest;
        // The three modes are set beforehand to show that an episode start clears them all.
        GameDataManager::isEndless = true;
        GameDataManager::isJewelDungeon = true;
        GameDataManager::specialOperationType = SpecialOperationType::Ftx;
        g.OpenStageList();
        g.sound->ClearRecord();
        ASSERT_TRUE(g.h.Tap(g.CellPath("StageSelectPopup", c.cell) + "/ButtonImage"));
        EXPECT_EQ(GameDataManager::currentStage, 21);
        EXPECT_FALSE(GameDataManager::isEndless);
        EXPECT_FALSE(GameDataManager::isJewelDungeon);
        EXPECT_EQ(GameDataManager::specialOperationType, SpecialOperationType::None);
        EXPECT_FALSE(g.popups->HasPopup());
        EXPECT_TRUE(g.ui->IsChanging());
        EXPECT_EQ(g.ui->currentPanelType, PanelType::BATTLE);
        EXPECT_EQ(g.interstitials(), c.interstitials) << c.highest;
        // The start plays one of three sounds, so the test checks their sum and not a particular
        // one.
        const int starts = g.sound->CountOf("lock_and_load_2") + g.sound->CountOf("incoming_1") +
                           g.sound->CountOf("gogogo");
        EXPECT_EQ(starts, 1);
        // The panel type changes with the tap, but the battle steps are checked only after this
        // wait, when the change of panels has had time to run.
        g.h.Advance(1.05);
        EXPECT_EQ(g.battleSteps, (std::vector<std::string>{"init", "first"}));
    }
}

// With 1234 as the highest stage the popup covers 1231 to 1240: buttons 0 to 3 are open and 4 to 9
// locked. The same table is checked with and without the stage VIP, which makes every open stage
// free and hides its own offer.
TEST(StageListsTables, MoreStagesAtTwelveThirtyFour) {
    for (bool vip : {false, true}) {
        SCOPED_TRACE(vip);
        StageListsFixture g;
        GameDataManager::stage = 1234;
        GameDataManager::isStarterPackPurchased = true;
        GameDataManager::stageVipPurchased = vip;
        g.OpenStageList();
        ASSERT_TRUE(g.h.Tap(g.CellPath("StageSelectPopup", 107) + "/ButtonImage/MoreButton"));
        g.h.Advance(0.2);
        MorePopup* more = g.More();
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->level, 1231);
        EXPECT_EQ(g.Shown(more->stageVipRoot), !vip);
        // The label is the episode, 124, and the place within it counted from 1.
        const char* labels[] = {"124-1", "124-2", "124-3", "124-4"};
        for (int i = 0; i < 10; ++i) {
            PartStageButton* b = g.PartStage(i);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->level, 1231 + i);
            if (i >= 4) {
                EXPECT_FALSE(b->isOpened) << i;
                EXPECT_TRUE(g.Shown(b->lockImageObj));
                EXPECT_FALSE(g.Shown(b->openRootObj));
                EXPECT_EQ(b->buttonImage.Live()->sprite, "button_gray");
                continue;
            }
            EXPECT_TRUE(b->isOpened) << i;
            EXPECT_EQ(b->stageText.Live()->text, labels[i]);
            EXPECT_EQ(b->buttonImage.Live()->sprite, "button_blue");
            // Each stage costs 5 jewels more than the one before, so the open ones cost 0, 5, 10
            // and 15. The first is free for everyone, and a price of 0 hides both the number and
            // the jewel.
            const int price = vip ? 0 : 5 * i;
            EXPECT_EQ(b->price, price);
            EXPECT_EQ(g.ShownObj(b->priceText), price > 0);
            EXPECT_EQ(g.ShownObj(b->jewelImage), price > 0);
            if (price > 0) {
                EXPECT_EQ(b->priceText.Live()->text, std::to_string(price));
            }
            EXPECT_EQ(g.Shown(b->vipFreeIcon), vip);
            // The label moves up by 20 to make room for the price or the free icon. With the VIP
            // the first button is the exception: its icon shows, yet its label stays at 0.
            const float y = (vip ? i > 0 : price > 0) ? 20.0f : 0.0f;
            EXPECT_FLOAT_EQ(b->stageText.Live()->transform().localPosition.y, y) << i;
        }
        // A locked stage does nothing.
        ASSERT_TRUE(g.h.Tap(g.PartStagePath(6)));
        EXPECT_EQ(g.popups->TopType(), PopupType::MorePopup);
    }
}

// One purchase from the popup: the highest stage reached, the button counted from 0, the balance
// before the tap and the price taken from it, then what the two events must carry.
struct PayCase {
    int highest;
    int button;
    int jewel;
    int paid;
    // Ends in the last digit of the stage number, so stage 1234 gives 4 and stage 1240 gives 0,
    // not 10.
    const char* place;
    const char* engineEvent;
    // The button's index plus one, so button 9 gives 10 here while the place of the same purchase
    // ends in 0.
    const char* position;
};

// The cases are a plain purchase (100 - 15 = 85), one that takes the whole balance (45 - 45 = 0)
// and the free first stage with no jewels at all. The free one still sends both events, with an
// amount of 0 and the free event's name in place of the jewel one.
TEST(StageListsTables, AStageButtonPaysSendsItsEventsAndStartsTheStage) {
    const PayCase cases[] = {
        {1234, 3, 100, 15, "PART_STAGE_4", "PART_STAGE_JEWEL_v3", "4"},
        {1240, 9, 45, 45, "PART_STAGE_0", "PART_STAGE_JEWEL_v3", "10"},
        {1240, 0, 0, 0, "PART_STAGE_1", "PART_STAGE_FREE_v3", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest * 100 + c.button);
        StageListsFixture g;
        GameDataManager::stage = c.highest;
        GameDataManager::jewel = c.jewel;
        g.OpenStageList();
        ASSERT_TRUE(g.h.Tap(g.CellPath("StageSelectPopup", 107) + "/ButtonImage/MoreButton"));
        g.h.Advance(0.2);
        // The record is static, so it is emptied just before the tap to leave exactly the two
        // events of this purchase.
        CurrencyEventRecord::events.clear();
        ASSERT_TRUE(g.h.Tap(g.PartStagePath(c.button)));
        EXPECT_EQ(GameDataManager::jewel, c.jewel - c.paid);
        // Checked without stepping a frame: the counter on screen must follow the balance within
        // the tap itself.
        EXPECT_EQ(g.ui->jewelText.Live()->text, std::to_string(c.jewel - c.paid));
        ASSERT_EQ(CurrencyEventRecord::events.size(), 2u);
        EXPECT_EQ(CurrencyEventRecord::events[0].name, "JEWEL_CONSUMED");
        EXPECT_EQ(CurrencyEventRecord::events[0].place, c.place);
        EXPECT_EQ(CurrencyEventRecord::events[0].amount, c.paid);
        EXPECT_EQ(CurrencyEventRecord::events[1].name, c.engineEvent);
        EXPECT_EQ(CurrencyEventRecord::events[1].place, c.position);
        EXPECT_EQ(CurrencyEventRecord::events[1].amount, c.paid);
        // 1240 is the last stage of its episode and still belongs to the one that starts at 1231,
        // so all the cases share this base.
        EXPECT_EQ(GameDataManager::currentStage, 1231 + c.button);
        EXPECT_FALSE(g.popups->HasPopup());  // both popups closed
        EXPECT_EQ(g.ui->currentPanelType, PanelType::BATTLE);
        EXPECT_EQ(g.interstitials(), 1);
    }
}

TEST_F(StageListsTest, AShortageRedirectsToTheShopOnceAfterSevenTenths) {
    GameDataManager::stage = 1234;
    // One jewel short of the 5 that the second button costs.
    GameDataManager::jewel = 4;
    OpenNewestMoreStages();
    const std::string shortage = LocalizationText::GetText("NOT_ENOUGH_JEWEL_LOBBY");
    ASSERT_TRUE(f.h.Tap(f.PartStagePath(1)));  // 5 jewels
    EXPECT_TRUE(MorePopup::needDelay);
    EXPECT_EQ(f.BannersWith(shortage), 1u);
    // Taps while the redirect is pending are ignored: no second banner, no second redirect.
    ASSERT_TRUE(f.h.Tap(f.PartStagePath(2)));
    ASSERT_TRUE(f.h.Tap(f.PartStagePath(0)));  // free, but ignored too
    EXPECT_EQ(f.BannersWith(shortage), 1u);
    // Still 0: not even the free stage was started while the redirect was pending.
    EXPECT_EQ(GameDataManager::currentStage, 0);
    f.h.Advance(0.6);
    EXPECT_EQ(f.popups->TopType(), PopupType::MorePopup);
    EXPECT_EQ(f.shopOpened(), 0u);
    // 0.6 + 0.15 = 0.75 s, just past the delay. Both popups are closed by then, the shop has been
    // asked for once and the pending flag is down.
    f.h.Advance(0.15);
    EXPECT_FALSE(MorePopup::needDelay);
    EXPECT_FALSE(f.popups->HasPopup());
    EXPECT_EQ(f.shopOpened(), 1u);
    EXPECT_EQ(f.BannersWith("Welcome to the PX!"), 1u);
    const nlohmann::json banners = DumpBanners();
    ASSERT_FALSE(banners.empty());
    EXPECT_EQ(banners.back().value("text", std::string()), "Welcome to the PX!");
    EXPECT_EQ(GameDataManager::jewel, 4);
    // The redirect stays on the game screen; it must not be taken for a start of a battle.
    EXPECT_EQ(f.ui->currentPanelType, PanelType::GAME);
    EXPECT_FALSE(f.ui->IsChanging());
    // Long enough for a second redirect to come due, had one of the ignored taps queued it.
    f.h.Advance(2.0);
    EXPECT_EQ(f.shopOpened(), 1u);
}

TEST_F(StageListsTest, ClosingTheMoreStagesPopupDropsAPendingRedirect) {
    GameDataManager::stage = 1234;
    GameDataManager::jewel = 0;
    OpenNewestMoreStages();
    ASSERT_TRUE(f.h.Tap(f.PartStagePath(3)));
    ASSERT_TRUE(MorePopup::needDelay);
    ASSERT_TRUE(f.h.Tap(std::string(StageListsFixture::kPopups) + "MorePopup/CloseButton"));
    // The flag is static and so outlives the popup. If closing left it set, the stage buttons of
    // the next popup would go on ignoring taps.
    EXPECT_FALSE(MorePopup::needDelay);
    EXPECT_EQ(f.popups->TopType(), PopupType::StageSelectPopup);
    // A full second passes the 0.7 s delay, so a wait that survived the popup would have closed
    // the stage list and asked for the shop.
    f.h.Advance(1.0);
    EXPECT_EQ(f.shopOpened(), 0u);
    EXPECT_EQ(f.popups->TopType(), PopupType::StageSelectPopup);
}

// A stand-in package offer that keeps the after-purchase action it was given.
class OfferStandIn : public Popup {};

TEST_F(StageListsTest, AStageVipBoughtAfterTheMoreStagesPopupClosedTouchesNothing) {
    // The popup list builds a popup from the function at its type's index. Replacing that entry
    // lets the offer open with a bare object, without the real purchase screen.
    f.popups->popupList.Live()->popupPrefabs[static_cast<size_t>(PopupType::PackagePurchasePopup)] =
        [](Scene& scene, GameObject* parent) -> GameObject& {
        GameObject& go = scene.CreateGameObject("PackagePurchasePopup", parent);
        go.AddComponent<RectTransform>();
        go.AddComponent<OfferStandIn>();
        return go;
    };
    std::vector<std::function<void()>> actions;
    // Keeps each after-purchase action instead of running it, so the test decides when the
    // purchase finishes, including after the popup that asked for it has gone.
    StageListSeams::setUpPackagePurchase = [&actions](Popup&, PackagePurchaseType type,
                                                      std::function<void()> after) {
        EXPECT_EQ(type, PackagePurchaseType::StageVIP);
        actions.push_back(std::move(after));
    };
    GameDataManager::stage = 1234;
    GameDataManager::isRemoveAdsForeverPurchased = true;
    OpenNewestMoreStages();
    const std::string vip =
        std::string(StageListsFixture::kPopups) + "MorePopup/StageVipRoot/StageVipButton";

    // Bought while the popup is open: the offer goes and every stage reads free.
    ASSERT_TRUE(f.h.Tap(vip));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(f.popups->TopType(), PopupType::PackagePurchasePopup);
    GameDataManager::stageVipPurchased = true;
    // The offer is closed before its action runs, so the popup for more stages is on top again and
    // its refreshed state can be read.
    f.popups->HideCurrentPopup();
    actions[0]();
    MorePopup* more = f.More();
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(f.Shown(more->stageVipRoot));
    EXPECT_EQ(f.PartStage(3)->price, 0);

    // Bought after the popup closed, in the same frame and frames later.
    GameDataManager::stageVipPurchased = false;
    more->Refresh();
    ASSERT_TRUE(f.h.Tap(vip));
    ASSERT_EQ(actions.size(), 2u);
    // This also closes the popup that the action was made for, so from here on the action must
    // find out for itself that its target is gone.
    f.popups->HideAllPopups();
    GameDataManager::stageVipPurchased = true;
    actions[1]();
    f.h.Step(3);
    // Run again after three frames, when the closed popups have had time to be destroyed, and then
    // the first offer's older action as well. None of them may crash or bring a popup back.
    actions[1]();
    actions[0]();
    EXPECT_FALSE(f.popups->HasPopup());
}

TEST_F(StageListsTest, BossCellsByHighestStage) {
    // At stage 61 the first two bosses are open and the third is not, so both looks of a cell can
    // be compared side by side.
    GameDataManager::stage = 61;
    f.OpenBossList();
    BossSelectPopup* list = f.BossList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->_data.size(), 18u);
    EXPECT_EQ(TextOf(list->statText), "Firepower : 0\nReputation : 0");
    BossItem* first = BossCell(0);
    BossItem* second = BossCell(1);
    BossItem* third = BossCell(2);
    ASSERT_TRUE(first && second && third);
    for (BossItem* active : {first, second}) {
        EXPECT_EQ(active->currentType, BossButtonType::Active);
        EXPECT_EQ(Sprite(active->buttonImage), "button_white");
        EXPECT_TRUE(f.ShownObj(active->bossImage));
        EXPECT_FALSE(f.ShownObj(active->lockImage));
        // Indexes count from 0 and sprites from 1: the first cell shows boss_1.
        EXPECT_EQ(Sprite(active->bossImage), "boss_" + std::to_string(active->index + 1));
        EXPECT_EQ(TextOf(active->timerText), "");
    }
    EXPECT_EQ(TextOf(second->bossText), "Boss 2");
    EXPECT_EQ(TextOf(second->rewardText), "Reward :\n80 Jewels\n80 Reputation");
    EXPECT_EQ(third->currentType, BossButtonType::Inactive);
    EXPECT_EQ(Sprite(third->buttonImage), "button_gray");
    EXPECT_FALSE(f.ShownObj(third->bossImage));
    EXPECT_TRUE(f.ShownObj(third->lockImage));
    // A closed boss shows its picture through the lock image, while the normal image is hidden.
    EXPECT_EQ(Sprite(third->lockImage), "boss_3");
    EXPECT_EQ(TextOf(third->bossText), "");
    // The 13 cannot be a plain stage number, since 61 is already past it and the boss is still
    // closed. Cells of the stage list count episodes in the same way, and stage 61 lies in episode
    // 7.
    EXPECT_EQ(TextOf(third->unlockConditionText), "Requirement\nStage 13");
    // The condition sits under the lock: shown with it.
    EXPECT_TRUE(third->unlockConditionText.Live()->gameObject().activeInHierarchy());
    EXPECT_FALSE(f.ShownObj(first->lockImage));

    // An inactive boss plays the click and starts nothing.
    f.sound->ClearRecord();
    ASSERT_TRUE(f.h.Tap(f.CellPath("BossSelectPopup", 2) + "/ButtonImage"));
    EXPECT_EQ(f.sound->CountOf("button_click"), 1);
    EXPECT_EQ(f.popups->TopType(), PopupType::BossSelectPopup);
    EXPECT_FALSE(f.ui->IsChanging());
}

TEST_F(StageListsTest, ABossCoolDownOf599SecondsRefusesAndAt600TheTapStartsAndRestartsIt) {
    GameDataManager::stage = 61;
    GameDataManager::isEndless = true;
    GameDataManager::isJewelDungeon = true;
    GameDataManager::specialOperationType = SpecialOperationType::GoldSupply;
    // The clock is read just before the cool-down starts, and later times are set from this
    // instant, so the time spent opening the list does not shift the limits.
    const double start = f.h.clock().UtcNow();
    f.admob->StartTimeData(TimeType::Boss1);
    f.OpenBossList();
    ASSERT_NE(f.BossList(), nullptr);
    // The list opens a little way down; the first cell in full view.
    f.BossList()->scroller.Live()->SetNormalizedScrollPosition(0.0f);
    f.h.SetUtc(start + 1.0);
    f.h.Step(1);
    BossItem* boss = BossCell(0);
    ASSERT_NE(boss, nullptr);
    // One second into a cool-down of 600 leaves 599, shown as 09:59. The cell goes grey, though
    // its boss is unlocked.
    EXPECT_EQ(f.admob->GetRemainTimeSec(TimeType::Boss1), 599);
    EXPECT_EQ(TextOf(boss->timerText), "09:59");
    EXPECT_EQ(Sprite(boss->buttonImage), "button_gray");
    f.sound->ClearRecord();
    ASSERT_TRUE(f.h.Tap(f.CellPath("BossSelectPopup", 0) + "/ButtonImage"));
    EXPECT_EQ(f.sound->CountOf("button_click"), 1);
    EXPECT_EQ(f.popups->TopType(), PopupType::BossSelectPopup);
    EXPECT_FALSE(f.ui->IsChanging());

    // The last second still refuses the tap; only when nothing is left does the timer text empty
    // and the cell turn white.
    f.h.SetUtc(start + 599.0);
    f.h.Step(1);
    EXPECT_EQ(TextOf(boss->timerText), "00:01");
    ASSERT_TRUE(f.h.Tap(f.CellPath("BossSelectPopup", 0) + "/ButtonImage"));
    EXPECT_FALSE(f.ui->IsChanging());

    f.h.SetUtc(start + 600.0);
    f.h.Step(1);
    EXPECT_EQ(TextOf(boss->timerText), "");
    EXPECT_EQ(Sprite(boss->buttonImage), "button_white");
    f.sound->ClearRecord();
    ASSERT_TRUE(f.h.Tap(f.CellPath("BossSelectPopup", 0) + "/ButtonImage"));
    EXPECT_TRUE(f.h.LogContains("BossItem"));
    // Boss 1 is entered as stage 1000001, far above the numbers the stage list uses.
    EXPECT_EQ(GameDataManager::currentStage, 1000001);
    EXPECT_FALSE(GameDataManager::isEndless);
    EXPECT_TRUE(GameDataManager::isJewelDungeon);  // left as it was
    EXPECT_EQ(GameDataManager::specialOperationType, SpecialOperationType::None);
    EXPECT_FALSE(f.popups->HasPopup());
    EXPECT_EQ(f.ui->currentPanelType, PanelType::BATTLE);
    // One of two sounds is played, so their sum is checked.
    EXPECT_EQ(f.sound->CountOf("lock_and_load_1") + f.sound->CountOf("incoming_2"), 1);
    // The cool-down starts on entry.
    EXPECT_EQ(f.admob->GetRemainTimeSec(TimeType::Boss1), 600);
    EXPECT_EQ(f.interstitials(), 1);
}

TEST_F(StageListsTest, TheThirteenthBossKeepsItsOwnTimer) {
    GameDataManager::stage = 1021;
    f.admob->StartTimeData(TimeType::Boss13);
    f.OpenBossList();
    BossSelectPopup* list = f.BossList();
    ASSERT_NE(list, nullptr);
    // At stage 1021 all the bosses are open, so the timer is the only thing that sets the
    // thirteenth apart.
    for (const BossSelectData& d : list->_data) EXPECT_EQ(d.type, BossButtonType::Active);
    // Scrolls far enough for cell 12 to be in view; before that it could not be looked up.
    list->scroller.Live()->SetNormalizedScrollPosition(0.68f);
    f.h.Step(2);
    BossItem* thirteenth = BossCell(12);
    ASSERT_NE(thirteenth, nullptr);
    EXPECT_EQ(BossItem::GetTimeType(12), TimeType::Boss13);
    // 35 minutes, against the 10 of the first boss: the length depends on the boss.
    EXPECT_EQ(TextOf(thirteenth->timerText), "35:00");
    EXPECT_EQ(TextOf(thirteenth->bossText), "Boss 13");
    BossItem* fourteenth = BossCell(13);
    // The next cell may lie outside the view, so it is checked only when present. Its empty timer
    // shows that the wait is not shared with its neighbour.
    if (fourteenth) {
        EXPECT_EQ(TextOf(fourteenth->timerText), "");
    }
}

}  // namespace

namespace {
// A boss start asks for an interstitial only above stage 30, as stage starts do.
TEST(StageListsTables, ABossStartRequestsAnInterstitialAboveStageThirty) {
    // The same limit as for episodes: 30 requests nothing and 31 requests one. The first boss is
    // open and has no cool-down running in either case, so only the highest stage makes the
    // difference.
    for (auto [highest, requests] : {std::pair{30, 0}, std::pair{31, 1}}) {
        StageListsFixture g;
        GameDataManager::stage = highest;
        g.OpenBossList();
        ASSERT_NE(g.BossList(), nullptr);
        ASSERT_TRUE(g.h.Tap(g.CellPath("BossSelectPopup", 0) + "/ButtonImage"));
        EXPECT_EQ(GameDataManager::currentStage, 1000001);
        EXPECT_EQ(g.interstitials(), requests) << highest;
    }
}
}  // namespace
