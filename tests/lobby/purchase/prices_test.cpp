// Prices and effects of every paid row: the price a row shows is the balance
// table's, the balance moves by exactly that, and the effect holds.

#include <numeric>

#include "model/game_utils.h"
#include "purchase_fixture.h"
#include "shell/common_buy_confirm_popup.h"

namespace {

using U = UpgradeLevelType;
constexpr ScrollPanelType kTraining = ScrollPanelType::TrainingScrollPanel;
constexpr ScrollPanelType kUpgrade = ScrollPanelType::UpgradeScrollPanel;
constexpr ScrollPanelType kMedal = ScrollPanelType::MedalScrollPanel;
constexpr ScrollPanelType kPresent = ScrollPanelType::PresentScrollPanel;
constexpr ScrollPanelType kQuest = ScrollPanelType::QuestScrollPanel;

constexpr int64_t kRich = 1'000'000'000'000'000'000LL;
// Jewels are held in an int, so this stays below its limit of 2,147,483,647.
constexpr int kRichJewel = 2'000'000'000;

// Reads coins for BuyType::Coin and jewels for every other type, widening the jewels so that both
// compare with a 64-bit price.
int64_t Balance(BuyType type) {
    return type == BuyType::Coin ? GDM::coin : static_cast<int64_t>(GDM::jewel);
}

class PricesTest : public PurchaseTest {};

TEST_F(PricesTest, TrainingEveryRankAtLevelsOneTwoAndNinetyEight) {
    for (int rank = 1; rank <= 40; ++rank) {
        // Levels 1 and 2 show that the price follows the level. Level 98 is the last that can be
        // raised, since 99 is the maximum.
        for (int level : {1, 2, 98}) {
            SCOPED_TRACE("rank " + std::to_string(rank) + " level " + std::to_string(level));
            // Ranks count from 1 and rows from 0, so rank 40 is row 39 in both the list and
            // trainingLevels.
            const int i = rank - 1;
            GDM::trainingLevels[static_cast<size_t>(i)] = level;
            GDM::coin = kRich;
            // The quest counter keeps growing over the 120 purchases of this test, so each pass
            // compares with the value just before its own purchase.
            const float quest = GDM::questCompletion[QuestType::Training];
            const ItemDisplayData d = SpecDataManager::GetItemDisplayData(kTraining, i);
            ASSERT_EQ(d.buyType, BuyType::Coin);
            // The shown price is checked against the balance table before the purchase. The
            // balance check that follows then ties the amount taken to the table as well.
            ASSERT_EQ(d.price, SpecDataManager::GetTrainingPrice(rank, level));
            ASSERT_GT(d.price, 0);
            ListPurchase::OnClickBuy(kTraining, i, d.price, d.buyType);
            EXPECT_EQ(GDM::coin, kRich - d.price);
            EXPECT_EQ(GDM::trainingLevels[static_cast<size_t>(i)], level + 1);
            EXPECT_EQ(GDM::questCompletion[QuestType::Training], quest + 1.0f);
        }
    }
}

TEST_F(PricesTest, TrainingAtNinetyNineTakesNothing) {
    // At level 99 the purchase is refused although the coins would cover it.
    GDM::trainingLevels[4] = 99;
    GDM::coin = kRich;
    Tap(kTraining, 4);
    EXPECT_EQ(GDM::coin, kRich);
    EXPECT_EQ(GDM::trainingLevels[4], 99);
    EXPECT_TRUE(h.LogContains("max training level"));
}

// What each upgrade row changes besides its level.
void ExpectUpgradeEffect(int i) {
    // Must run after the purchase, since it compares with the state as it stands then. Rows that
    // change nothing but their level fall through to the default case and check nothing.
    switch (static_cast<U>(i)) {
        case U::NCOAcademyLevel:
            EXPECT_EQ(GDM::academyToggleState, AcademyToggleStateType::NCO);
            break;
        case U::OfficerAcademyLevel:
        case U::OBCLevel:
        case U::OACLevel:
        case U::CSCLevel:
        case U::BattalionCommander:
            EXPECT_EQ(GDM::academyToggleState, AcademyToggleStateType::Military);
            break;
        case U::MaxEnlistCountLevel:
            // The game data keeps a copy of the value that follows from the level. The purchase
            // must refresh that copy, or the old limit would stay in force until something else
            // recomputed it. The three tick gaps below work the same way.
            EXPECT_EQ(GDM::maxEnlistCount, SpecDataManager::GetMaxEnlistCount());
            break;
        case U::EnlistTimeLevel:
            EXPECT_EQ(GDM::enlistTickGap, SpecDataManager::GetEnlistTickGap());
            break;
        case U::SupplyTimeLevel:
            EXPECT_EQ(GDM::supplyLiftTickGap,
                      static_cast<float>(SpecDataManager::GetSupplyLiftTickGap()));
            break;
        case U::MobilizationOrderCoolTimeLevel:
            EXPECT_EQ(GDM::mobilizationOrderTickGap,
                      static_cast<float>(SpecDataManager::GetMobilizationCoolTimeTickGap()));
            break;
        case U::GeneralMobilization:
            EXPECT_TRUE(GDM::generalMobilizationOn);
            break;
        default:
            break;
    }
}

TEST_F(PricesTest, EveryUpgradeRowAtItsFirstAndLastLevel) {
    for (int i = 0; i < SpecDataManager::kUpgrades; ++i) {
        // Ad rows are not paid from a balance, and a lucky box never gains a level, so neither
        // fits the checks below. Other tests cover them.
        if (PurchaseRules::IsAdRow(i) || PurchaseRules::IsLuckyBoxRow(i)) continue;
        const int max = SpecDataManager::GetUpgradeMax(i);
        // The last level tried is one below the maximum, so its purchase lands exactly on the
        // maximum.
        for (int level : {LocalDataManager::initUpgrageLevel, max - 1}) {
            SCOPED_TRACE("row " + std::to_string(i) + " level " + std::to_string(level));
            GDM::upgradeLevels[static_cast<size_t>(i)] = level;
            // The toggle and the mobilization flag are cleared on each pass, so the effect seen
            // afterwards comes from this row and not from an earlier one.
            GDM::academyToggleState = AcademyToggleStateType::AllTurnOff;
            GDM::generalMobilizationOn = false;
            GDM::coin = kRich;
            GDM::jewel = kRichJewel;
            const ItemDisplayData d = SpecDataManager::GetItemDisplayData(kUpgrade, i);
            ASSERT_EQ(d.buyType, SpecDataManager::GetUpgradeBuyType(i));
            ASSERT_EQ(d.price, SpecDataManager::GetUpgradePrice(i, level));
            const int64_t before = Balance(d.buyType);
            ListPurchase::OnClickBuy(kUpgrade, i, d.price, d.buyType);
            // Rows with a confirmation go through two stages: the tap alone must leave both
            // balance and level as they were, and only the confirmation changes them. The other
            // rows have paid by this point.
            if (PurchaseRules::UsesConfirmPopup(kUpgrade, i)) {
                EXPECT_EQ(Balance(d.buyType), before) << "the confirmation pays";
                EXPECT_EQ(GDM::upgradeLevels[static_cast<size_t>(i)], level);
                Confirm();
                EXPECT_FALSE(HasPopup());
            }
            EXPECT_EQ(Balance(d.buyType), before - d.price);
            EXPECT_EQ(GDM::upgradeLevels[static_cast<size_t>(i)], level + 1);
            ExpectUpgradeEffect(i);
        }
    }
}

TEST_F(PricesTest, AnUpgradeAtItsMaximumTakesNothing) {
    for (int i :
         {ToInt(U::TotalAttackPowerLevel), ToInt(U::MaxCapacityLevel), ToInt(U::NCOAcademyLevel)}) {
        GDM::upgradeLevels[static_cast<size_t>(i)] = SpecDataManager::GetUpgradeMax(i);
        GDM::coin = kRich;
        GDM::jewel = kRichJewel;
        // Tap passes the price and buy type of the row's record even at the maximum, so the
        // refusal has to come from the level check. The academy row must not even ask its
        // question.
        Tap(kUpgrade, i);
        EXPECT_EQ(GDM::coin, kRich);
        EXPECT_EQ(GDM::jewel, kRichJewel);
        EXPECT_FALSE(HasPopup());
        EXPECT_EQ(GDM::upgradeLevels[static_cast<size_t>(i)], SpecDataManager::GetUpgradeMax(i));
    }
    EXPECT_TRUE(h.LogContains("max upgrade level"));
}

TEST_F(PricesTest, TheCapacityUpgradeRaisesTheBoardCapacity) {
    const int before = SpecDataManager::GetMaxCapacityCount();
    GDM::coin = kRich;
    Tap(kUpgrade, ToInt(U::MaxCapacityLevel));
    // One level adds exactly one place to the board.
    EXPECT_EQ(SpecDataManager::GetMaxCapacityCount(), before + 1);
}

TEST_F(PricesTest, LuckyBoxesPayTheirPriceAndAddAnInsigniaWithoutALevel) {
    for (int i : {ToInt(U::LuckyBoxStep1), ToInt(U::LuckyBoxStep2), ToInt(U::LuckyBoxStep3),
                  ToInt(U::LuckyBoxStep4)}) {
        SCOPED_TRACE("row " + std::to_string(i));
        // Each box starts with an empty board, so a capacity of 1 means exactly one insignia was
        // added, and the largest rank is the one drawn.
        EmptyBoard();
        GDM::jewel = kRichJewel;
        const int level = GDM::upgradeLevels[static_cast<size_t>(i)];
        const ItemDisplayData d = Tap(kUpgrade, i);
        // The level does not rise with a purchase, so a lucky box keeps the same price however
        // often it is bought.
        ASSERT_EQ(d.price, SpecDataManager::GetUpgradePrice(i, level));
        ASSERT_EQ(TopPopup(), PopupType::CommonBuyConfirmPopup);
        Confirm();
        EXPECT_EQ(GDM::jewel, kRichJewel - d.price);
        EXPECT_EQ(GDM::upgradeLevels[static_cast<size_t>(i)], level) << "never rises";
        EXPECT_EQ(GDM::capacity, 1);
        const auto band = *PurchaseRules::LuckyBoxBand(i);
        int rank = 0;
        for (int r : GDM::itemLevels) rank = std::max(rank, r);
        EXPECT_GE(rank, band.lo);
        EXPECT_LE(rank, band.hi);
        EXPECT_EQ(TopPopup(), PopupType::CommonUnlockPopup);
        // The purchase also starts this timer, so its remaining time has to be above zero straight
        // afterwards.
        EXPECT_GT(admob->GetRemainTimeSec(TimeType::DisableCloudLoad), 0);
        // The notice is closed so that the next box starts without a popup on the stack.
        ListPurchase::CloseLuckyBoxPopup();
        EXPECT_FALSE(HasPopup());
    }
}

// Medal levels summing to s, every medal open.
void SetMedalSum(int s) {
    // High enough to open all nine medals, whose last threshold is 20,000.
    GDM::reputation = 1'000'000;
    for (int m = 1; m <= 9; ++m) {
        // Fills the medals in order, up to 20 each: 81 gives 20, 20, 20, 20, 1 and then zeros. The
        // largest sum that fits is 9 × 20 = 180.
        const int level = std::min(20, s);
        GDM::medalLevels[static_cast<size_t>(m)] = level;
        s -= level;
    }
}

TEST_F(PricesTest, MedalsAtZeroEightyEightyOneAndOneHundredEighty) {
    struct Case {
        int s;
        int64_t price;
    };
    // The four sums pin both slopes of the price. From 0 to 80 it climbs 10 a level, 200 + 80 × 10
    // = 1000. After that it climbs 5 a level, so 81 gives 1005 and 180 gives 1000 + 100 × 5 =
    // 1500.
    for (const Case c : {Case{0, 200}, Case{80, 1000}, Case{81, 1005}, Case{180, 1500}}) {
        SCOPED_TRACE("S = " + std::to_string(c.s));
        SetMedalSum(c.s);
        GDM::jewel = kRichJewel;
        const ItemDisplayData d = SpecDataManager::GetItemDisplayData(kMedal, 0);
        ASSERT_EQ(d.price, c.price);
        ASSERT_EQ(d.price, SpecDataManager::GetMedalPrice());
        ListPurchase::OnClickBuy(kMedal, 0, d.price, d.buyType);
        // With every medal full the record still carries a price, but the tap must end in the
        // banner with no question asked and nothing taken.
        if (c.s == 180) {
            EXPECT_FALSE(HasPopup());
            EXPECT_TRUE(ShowsBanner("ALL_MEDALS_COLLECTED"));
            EXPECT_EQ(GDM::jewel, kRichJewel);
            continue;
        }
        ASSERT_EQ(TopPopup(), PopupType::CommonBuyConfirmPopup);
        EXPECT_EQ(GDM::jewel, kRichJewel);
        Confirm();
        EXPECT_EQ(GDM::jewel, kRichJewel - d.price);
        int sum = 0;
        for (int m = 1; m <= 9; ++m) sum += GDM::medalLevels[static_cast<size_t>(m)];
        // The draw is random, so the test checks the sum of the levels and not which medal rose.
        EXPECT_EQ(sum, c.s + 1);
        EXPECT_EQ(TopPopup(), PopupType::CommonUnlockPopup);
        ListPurchase::CloseMedalUnlockPopup();
        EXPECT_FALSE(HasPopup());
    }
}

TEST_F(PricesTest, TheMedalDrawRaisesOnlyAnOpenMedalBelowTwenty) {
    GDM::reputation = 100;  // medals 1, 2 and 3 are open
    GDM::medalLevels[1] = 20;
    GDM::jewel = kRichJewel;
    Random::InitState(7);
    // Medal 1 is full, and medals 2 and 3 have room for 2 × 20 = 40 levels, so all 30 draws find a
    // medal to raise and the two must sum to exactly 30.
    for (int k = 0; k < 30; ++k) {
        Tap(kMedal, 0);
        Confirm();
        ListPurchase::CloseMedalUnlockPopup();
    }
    EXPECT_EQ(GDM::medalLevels[1], 20);
    EXPECT_EQ(GDM::medalLevels[2] + GDM::medalLevels[3], 30);
    for (int m = 4; m <= 9; ++m) EXPECT_EQ(GDM::medalLevels[static_cast<size_t>(m)], 0);
}

TEST_F(PricesTest, AMedalBoughtFromItsListReopensTheList) {
    GDM::jewel = kRichJewel;
    OpenList(kMedal);
    BuyButton* button = ButtonOfIndex(0);
    ASSERT_NE(button, nullptr);
    button->OnClick();
    Confirm();
    // The list is opened again as part of the purchase, and it gets two frames to be built, as in
    // OpenList.
    h.Step(2);
    ASSERT_TRUE(panel->HasOpenList());
    EXPECT_EQ(panel->OpenListType(), kMedal);
    EXPECT_EQ(GDM::medalLevels[1], 1) << "only medal 1 is open for a new player";
    // The purchase is made from row 0, while the level it raises belongs to medal 1. That medal's
    // row must show the new level in the reopened list.
    EXPECT_EQ(RowOfIndex(1)->record(), SpecDataManager::GetItemDisplayData(kMedal, 1));
    EXPECT_GT(admob->GetRemainTimeSec(TimeType::DisableCloudLoad), 0);
}

TEST_F(PricesTest, EveryPresentPaysItsJewelsOnce) {
    for (int i = 0; i < SpecDataManager::kPresents; ++i) {
        SCOPED_TRACE("present " + std::to_string(i));
        const int before = GDM::jewel;
        const ItemDisplayData d = Tap(kPresent, i);
        ASSERT_EQ(d.price, SpecDataManager::GetPresentPrice(i));
        // For presents the record's price is what the player receives, so it is added to the
        // balance here.
        EXPECT_EQ(GDM::jewel, before + d.price);
        EXPECT_TRUE(GDM::presentFlags[static_cast<size_t>(i)]);
        // The second tap carries the same price as the first, and the flag set by the first must
        // keep it from paying again.
        Tap(kPresent, i);
        EXPECT_EQ(GDM::jewel, before + d.price) << "claimed once";
    }
    EXPECT_TRUE(h.LogContains("already received"));
}

TEST_F(PricesTest, EveryQuestPaysItsJewelsAndKeepsTheSurplus) {
    for (int i = 0; i < SpecDataManager::kQuests; ++i) {
        SCOPED_TRACE("quest " + std::to_string(i));
        const int target = SpecDataManager::GetQuestMaxCompletion(i);
        // One short of the target, so the first tap must pay nothing.
        GDM::questCompletion[static_cast<size_t>(i)] = static_cast<float>(target) - 1.0f;
        const int before = GDM::jewel;
        Tap(kQuest, i);
        EXPECT_EQ(GDM::jewel, before) << "not yet done";
        // Thirty beyond the target: claiming takes off the target and not the whole count, so 30
        // must remain.
        GDM::questCompletion[static_cast<size_t>(i)] = static_cast<float>(target) + 30.0f;
        const ItemDisplayData d = Tap(kQuest, i);
        ASSERT_EQ(d.price, SpecDataManager::GetQuestPrice(i));
        EXPECT_EQ(GDM::jewel, before + d.price);
        EXPECT_EQ(GDM::questCompletion[static_cast<size_t>(i)], 30.0f);
    }
    EXPECT_TRUE(h.LogContains("not yet"));
}

TEST_F(PricesTest, AQuestOfOneHundredAtOneHundredThirtyKeepsThirty) {
    const int i = ToInt(QuestType::Training);
    // The loop above reads its targets from the table. This test fixes the numbers themselves: 130
    // - 100 = 30.
    ASSERT_EQ(SpecDataManager::GetQuestMaxCompletion(i), 100);
    GDM::questCompletion[QuestType::Training] = 130.0f;
    Tap(kQuest, i);
    EXPECT_EQ(GDM::questCompletion[QuestType::Training], 30.0f);
}

}  // namespace
