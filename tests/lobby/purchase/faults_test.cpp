// Lucky-box draws, the ad rows' free grant, and the faults mended: a
// purchase saved at once, a medal or lucky box that can no longer be had
// takes nothing, and no tap while the shutter moves.

#include <set>

#include "purchase_fixture.h"

namespace {

using U = UpgradeLevelType;
constexpr ScrollPanelType kUpgrade = ScrollPanelType::UpgradeScrollPanel;
constexpr ScrollPanelType kTraining = ScrollPanelType::TrainingScrollPanel;
constexpr ScrollPanelType kMedal = ScrollPanelType::MedalScrollPanel;

class FaultsTest : public PurchaseTest {
  protected:
    // Rank 1 in every cell leaves no room. The ranks are written directly, so the pieces on the
    // board and the capacity count have to be brought in line by hand before a tap can see a full
    // board.
    void FillBoard() {
        for (int& rank : GDM::itemLevels) rank = 1;
        MapManager::Instance()->RefreshItemSet();
        GDM::CalculateCapacityCount();
        h.Step(1);
    }
    // Runs the clock past every reward timer.
    void TimersOver() {
        // The jump is far longer than the waits of the ad rows, whose remaining time then reads 0.
        // Tests that need a row ready to grant call this first.
        h.clock().Advance(1'000'000.0);
        h.Step(1);
    }
};

TEST(LuckyBoxDraw, AThousandSeededDrawsStayInsideEachInclusiveBand) {
    // The draw needs no lobby, so a bare harness is enough here instead of the purchase fixture.
    Harness h;
    // A fixed seed makes the run repeatable, so the check that every rank turns up cannot fail by
    // chance from one run to the next.
    Random::InitState(20261226);
    for (int row : {ToInt(U::LuckyBoxStep1), ToInt(U::LuckyBoxStep2), ToInt(U::LuckyBoxStep3),
                    ToInt(U::LuckyBoxStep4)}) {
        // The band is an optional that is empty for other rows, so it may be dereferenced only
        // because all four rows listed are lucky boxes.
        const auto band = *PurchaseRules::LuckyBoxBand(row);
        std::set<int> seen;
        for (int k = 0; k < 1000; ++k) {
            const int rank = PurchaseRules::DrawLuckyBoxRank(row);
            ASSERT_GE(rank, band.lo) << "row " << row;
            ASSERT_LE(rank, band.hi) << "row " << row;
            seen.insert(rank);
        }
        // Distinct ranks are counted against the band's width with both ends included. For 13 to
        // 15 that is 15 - 13 + 1 = 3, so a draw that left out the top rank would give 2 and fail.
        EXPECT_EQ(static_cast<int>(seen.size()), band.hi - band.lo + 1)
            << "row " << row << ": every rank of the band, the top one included";
    }
    EXPECT_EQ(PurchaseRules::LuckyBoxBand(ToInt(U::LuckyBoxStep1))->lo, 13);
    EXPECT_EQ(PurchaseRules::LuckyBoxBand(ToInt(U::LuckyBoxStep1))->hi, 15);
    EXPECT_EQ(PurchaseRules::LuckyBoxBand(ToInt(U::LuckyBoxStep4))->lo, 26);
    EXPECT_EQ(PurchaseRules::LuckyBoxBand(ToInt(U::LuckyBoxStep4))->hi, 30);
    EXPECT_FALSE(PurchaseRules::LuckyBoxBand(ToInt(U::GeneralMobilization)));
}

TEST(LuckyBoxDraw, TheSameSeedDrawsTheSameRanks) {
    Harness h;
    std::vector<int> first, second;
    Random::InitState(5);
    for (int k = 0; k < 50; ++k) first.push_back(PurchaseRules::DrawLuckyBoxRank(20));
    // Seeding again puts the shared generator back to the same start, so the second fifty draws
    // must repeat the first fifty in order.
    Random::InitState(5);
    for (int k = 0; k < 50; ++k) second.push_back(PurchaseRules::DrawLuckyBoxRank(20));
    EXPECT_EQ(first, second);
}

TEST_F(FaultsTest, AFullBoardRefusesALuckyBoxAtTheTap) {
    FillBoard();
    GDM::jewel = 1'000'000;
    // The refusal comes at the tap: no question is asked, and the jewels stay although the balance
    // would cover the price.
    Tap(kUpgrade, ToInt(U::LuckyBoxStep1));
    EXPECT_FALSE(HasPopup());
    EXPECT_TRUE(ShowsBanner("CAPACITY_FULL"));
    EXPECT_EQ(Banners().back()["color"][0], 1.0);
    EXPECT_EQ(GDM::jewel, 1'000'000);
}

TEST_F(FaultsTest, ALuckyBoxChecksForRoomAgainBeforePaying) {
    // The board must have room at the tap, or the first check would refuse it and the confirmation
    // would never be reached.
    EmptyBoard();
    GDM::jewel = 1'000'000;
    Tap(kUpgrade, ToInt(U::LuckyBoxStep2));
    ASSERT_TRUE(HasPopup());
    FillBoard();  // the board fills while the question shows
    // The ranks are copied after the board is filled, so the comparison below shows whether the
    // confirmation itself placed or overwrote anything.
    const auto ranks = GDM::itemLevels;
    Confirm();
    EXPECT_FALSE(HasPopup()) << "no unlock notice";
    EXPECT_TRUE(ShowsBanner("CAPACITY_FULL"));
    EXPECT_EQ(GDM::jewel, 1'000'000);
    EXPECT_EQ(GDM::itemLevels, ranks);
}

TEST_F(FaultsTest, AMedalPurchaseWithNoMedalLeftTakesNothing) {
    GDM::reputation = 0;  // medal 1 only
    GDM::jewel = 1'000'000;
    Tap(kMedal, 0);
    ASSERT_TRUE(HasPopup());
    // Level 20 is a medal's top. Setting it while the question shows leaves the draw without a
    // candidate, so the confirmation has to look again before it takes any jewels.
    GDM::medalLevels[1] = 20;  // collected meanwhile
    Confirm();
    EXPECT_EQ(GDM::jewel, 1'000'000);
    EXPECT_EQ(GDM::medalLevels[1], 20);
    EXPECT_FALSE(HasPopup());
    EXPECT_TRUE(ShowsBanner("ALL_MEDALS_COLLECTED_FOR_CURRENT_REPUTATION"));
    EXPECT_EQ(Banners().back()["color"][1], 1.0) << "green";
}

TEST_F(FaultsTest, TheMedalTapNamesWhichMedalsAreCollected) {
    // Medals are indexed from 1 to 9, and all nine are put at their top level, so the two taps
    // below differ by reputation alone.
    for (int m = 1; m <= 9; ++m) GDM::medalLevels[static_cast<size_t>(m)] = 20;
    GDM::reputation = 20'000;
    Tap(kMedal, 0);
    EXPECT_TRUE(ShowsBanner("ALL_MEDALS_COLLECTED"));
    // One point below 20,000 not every medal is open yet, so the message speaks of the current
    // reputation only. At 20,000 it says that all are collected.
    GDM::reputation = 19'999;
    Tap(kMedal, 0);
    EXPECT_TRUE(ShowsBanner("ALL_MEDALS_COLLECTED_FOR_CURRENT_REPUTATION"));
    EXPECT_FALSE(HasPopup());
}

TEST_F(FaultsTest, APurchaseIsSavedAtOnce) {
    GDM::coin = 1'000'000;
    GDM::jewel = 1'000'000;
    const ItemDisplayData training = Tap(kTraining, 3);
    // The board is emptied so that the lucky box has room and its insignia is the only one to look
    // for after the reload.
    EmptyBoard();
    Tap(kUpgrade, ToInt(U::LuckyBoxStep1));
    Confirm();
    const auto ranks = GDM::itemLevels;
    // Both purchases must reach the disk with this single frame, since nothing else is stepped
    // before the restart.
    h.Step(1);  // the frame's commit
    // A new run on what reached the disk.
    platform.reset();
    // The store is uninstalled before it is destroyed, so PlayerPrefs never points at a freed
    // object.
    PlayerPrefs::Install(nullptr);
    store.reset();
    // The game state is static and outlives the store. It is cleared so that the values checked
    // below can come only from the files in the same data directory.
    GDM::ResetForTests();
    LocalDataManager::ResetForTests();
    store = std::make_unique<PreferenceStore>(h.dataDir());
    PlayerPrefs::Install(store.get());
    LocalDataManager::appLaunchCompleted = [] { return true; };
    LocalDataManager::Init_USER_INFO();
    EXPECT_EQ(GDM::trainingLevels[3], 2);
    EXPECT_EQ(GDM::coin, 1'000'000 - training.price);
    EXPECT_EQ(GDM::itemLevels, ranks) << "the lucky box's insignia is kept";
    EXPECT_LT(GDM::jewel, 1'000'000);
}

TEST_F(FaultsTest, NoPurchaseWhileTheShutterMoves) {
    GDM::coin = 1'000'000;
    ASSERT_TRUE(ui->ChangePanel(PanelType::BATTLE));
    // No frame is stepped after the panel change, so the shutter is still moving when the tap
    // arrives.
    ASSERT_TRUE(ui->IsChanging());
    EXPECT_FALSE(ListPurchase::AcceptsLobbyTaps());
    Tap(kTraining, 0);
    EXPECT_EQ(GDM::coin, 1'000'000);
    EXPECT_EQ(GDM::trainingLevels[0], 1);
}

TEST_F(FaultsTest, AnAdRowWithRemoveAdsOwnedAndOnGrantsAtOnce) {
    TimersOver();
    // Both flags are needed for a grant without an ad: owned, and switched on.
    GDM::isRemoveAdsForeverPurchased = true;
    GDM::removeAdOn = true;
    for (int row : {ToInt(U::TwiceGoldTempLevel), ToInt(U::RemoveAdsTempLevel)}) {
        const TimeType timer = *PurchaseRules::AdRowTimer(row);
        // The timer is read as 0 before the tap, so a positive value afterwards can come only from
        // the grant.
        ASSERT_EQ(admob->GetRemainTimeSec(timer), 0);
        const ItemDisplayData d = Tap(kUpgrade, row);
        ASSERT_EQ(d.buyType, BuyType::Ads);
        EXPECT_GT(admob->GetRemainTimeSec(timer), 0) << "started without an ad";
        EXPECT_EQ(platform->scriptedAds().showCount(AdFormat::Rewarded), 0);
    }
    EXPECT_TRUE(h.LogContains("OnClickAds / remainTime / 0"));
}

TEST_F(FaultsTest, TheMobilizationAdRowGrantedStartsTheOrderAndClosesTheList) {
    TimersOver();
    GDM::isRemoveAdsForeverPurchased = true;
    GDM::removeAdOn = true;
    // The list is opened for real here, because its closing is part of what the grant must do.
    OpenList(kUpgrade);
    Tap(kUpgrade, ToInt(U::MobilizationAds));
    EXPECT_GT(admob->GetRemainTimeSec(TimeType::MobilizationReward), 0);
    EXPECT_GT(admob->GetRemainTimeSec(TimeType::MobilizationOrderActive), 0);
    EXPECT_FALSE(panel->HasOpenList());
}

TEST_F(FaultsTest, WithoutRemoveAdsOnAnAdRowAsksForAnAd) {
    TimersOver();
    // The two passes cover owned but off, and on but not owned. Either flag alone must still lead
    // to an ad.
    for (bool owned : {false, true}) {
        GDM::isRemoveAdsForeverPurchased = owned;
        GDM::removeAdOn = !owned;  // owned but switched off, or not owned
        // An unrelated type is put in first, so that finding DoubleGoldReward afterwards proves
        // that this tap set it, in the second pass too.
        admob->type = TimeType::Rating;
        Tap(kUpgrade, ToInt(U::TwiceGoldTempLevel));
        EXPECT_EQ(admob->type, TimeType::DoubleGoldReward) << "the ad is asked for";
        EXPECT_EQ(admob->GetRemainTimeSec(TimeType::DoubleGoldReward), 0) << "no grant yet";
    }
}

TEST_F(FaultsTest, AnAdRowStillCoolingDownWaits) {
    TimersOver();
    GDM::isRemoveAdsForeverPurchased = true;
    GDM::removeAdOn = true;
    Tap(kUpgrade, ToInt(U::TwiceGoldTempLevel));
    const int left = admob->GetRemainTimeSec(TimeType::DoubleGoldReward);
    ASSERT_GT(left, 0);
    // Five seconds pass between the taps. A tap that started the timer again would bring the
    // remaining time back to its full value instead of five less.
    h.clock().Advance(5.0);
    Tap(kUpgrade, ToInt(U::TwiceGoldTempLevel));
    EXPECT_EQ(admob->GetRemainTimeSec(TimeType::DoubleGoldReward), left - 5) << "not restarted";
    EXPECT_TRUE(h.LogContains("Now waiting"));
}

}  // namespace
