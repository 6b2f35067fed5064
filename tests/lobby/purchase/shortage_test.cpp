// Shortages: the banner of the currency, and for jewels the shop 0.7 s
// later, once, from the open list, never shutting a shop already open.

#include "purchase_fixture.h"

namespace {

using U = UpgradeLevelType;
constexpr ScrollPanelType kUpgrade = ScrollPanelType::UpgradeScrollPanel;
constexpr ScrollPanelType kTraining = ScrollPanelType::TrainingScrollPanel;
// A jewel row bought without a confirmation.
constexpr int kJewelRow = ToInt(U::TotalAttackPowerLevel);
// 0.7 s at 60 frames a second.
constexpr int kRedirectFrames = 42;

class ShortageTest : public PurchaseTest {
  protected:
    // Counts the banners whose text equals the shop's greeting exactly, so shortage banners in the
    // same list do not add to it. The tests read it as the number of redirects that ran.
    int WelcomeBanners() const {
        const std::string text = LocalizationText::GetText("PX_WELCOME");
        int n = 0;
        for (const auto& banner : Banners()) n += banner["text"] == text ? 1 : 0;
        return n;
    }
    // The price is 64-bit while GDM::jewel is set as an int, hence the casts where a balance is
    // made from it.
    int64_t JewelPrice() const {
        return SpecDataManager::GetItemDisplayData(kUpgrade, kJewelRow).price;
    }
};

// A balance equal to the price must pass the check, so both purchases start with exactly the price
// and end at 0. No list is opened first: a tap buys without one.
TEST_F(ShortageTest, AnExactBalanceBuysAndLeavesZero) {
    const ItemDisplayData d = SpecDataManager::GetItemDisplayData(kTraining, 0);
    GDM::coin = d.price;
    Tap(kTraining, 0);
    EXPECT_EQ(GDM::coin, 0);
    EXPECT_EQ(GDM::trainingLevels[0], 2);
    GDM::jewel = static_cast<int>(JewelPrice());
    const int level = GDM::upgradeLevels[U::TotalAttackPowerLevel];
    Tap(kUpgrade, kJewelRow);
    EXPECT_EQ(GDM::jewel, 0);
    EXPECT_EQ(GDM::upgradeLevels[U::TotalAttackPowerLevel], level + 1);
}

TEST_F(ShortageTest, ACoinShortageShowsTheYellowBannerOnly) {
    OpenList(kTraining);
    const ItemDisplayData d = SpecDataManager::GetItemDisplayData(kTraining, 0);
    // One coin below the price, the other side of the boundary from the exact balance above.
    GDM::coin = d.price - 1;
    Tap(kTraining, 0);
    EXPECT_EQ(GDM::coin, d.price - 1);
    EXPECT_EQ(GDM::trainingLevels[0], 1);
    ASSERT_TRUE(ShowsBanner("NOT_ENOUGH_COIN"));
    EXPECT_EQ(Banners().back()["color"][1], Color::yellow().g);
    EXPECT_TRUE(h.LogContains("not enough coin"));
    EXPECT_FALSE(ListPurchase::IsRedirectPending());
    // 47 frames go past the 42 a redirect needs, so one scheduled for coins would have replaced
    // the training list by now.
    h.Step(kRedirectFrames + 5);
    EXPECT_EQ(panel->OpenListType(), kTraining);
}

TEST_F(ShortageTest, AJewelShortageOpensTheShopSevenTenthsLater) {
    OpenList(kUpgrade);
    GDM::jewel = static_cast<int>(JewelPrice()) - 1;
    const int level = GDM::upgradeLevels[U::TotalAttackPowerLevel];
    Tap(kUpgrade, kJewelRow);
    EXPECT_EQ(GDM::jewel, JewelPrice() - 1);
    EXPECT_EQ(GDM::upgradeLevels[U::TotalAttackPowerLevel], level);
    EXPECT_TRUE(ShowsBanner("NOT_ENOUGH_JEWEL_LOBBY"));
    EXPECT_TRUE(ListPurchase::IsRedirectPending());
    // After 41 frames the list still stands and the 42nd opens the shop, which pins the delay from
    // both sides.
    h.Step(kRedirectFrames - 1);
    EXPECT_EQ(panel->OpenListType(), kUpgrade) << "not before 0.7 s";
    h.Step(1);
    EXPECT_TRUE(ShopOpen());
    EXPECT_EQ(WelcomeBanners(), 1);
    EXPECT_EQ(Banners().back()["color"][2], 1.0) << "blue";
    EXPECT_FALSE(ListPurchase::IsRedirectPending());
}

TEST_F(ShortageTest, TwoShortagesWithinTheDelayOpenTheShopOnce) {
    OpenList(kUpgrade);
    GDM::jewel = 0;
    Tap(kUpgrade, kJewelRow);
    h.Step(20);
    Tap(kUpgrade, kJewelRow);
    EXPECT_EQ(Banners().size(), 2u) << "each shortage shows its banner";
    // 20 + 22 = 42 frames since the first tap: the first shortage's wait decides, and the second
    // tap does not restart it.
    h.Step(kRedirectFrames - 20);
    EXPECT_TRUE(ShopOpen());
    // This runs to frame 84, past frame 62 where a wait begun by the second tap would end. A
    // second redirect would show as a shut shop or a second greeting.
    h.Step(kRedirectFrames);
    EXPECT_TRUE(ShopOpen());
    EXPECT_EQ(WelcomeBanners(), 1);
}

TEST_F(ShortageTest, ClosingTheListDropsTheRedirect) {
    OpenList(kUpgrade);
    GDM::jewel = 0;
    Tap(kUpgrade, kJewelRow);
    panel->SpawnScrollPanel(kUpgrade);  // its tab again: the list closes
    EXPECT_FALSE(panel->HasOpenList());
    h.Step(kRedirectFrames + 5);
    EXPECT_FALSE(panel->HasOpenList());
    EXPECT_EQ(WelcomeBanners(), 0);
    EXPECT_FALSE(ListPurchase::IsRedirectPending()) << "a later shortage may redirect again";
    OpenList(kUpgrade);
    // Were the closed list's wait still marked as pending, this shortage would start no redirect
    // of its own and the shop would stay shut.
    Tap(kUpgrade, kJewelRow);
    h.Step(kRedirectFrames);
    EXPECT_TRUE(ShopOpen());
}

TEST_F(ShortageTest, ScrollingTheRowAwayKeepsTheRedirect) {
    OpenList(kUpgrade);
    GDM::jewel = 0;
    BuyButton* button = ButtonOfIndex(kJewelRow);
    ASSERT_NE(button, nullptr);
    button->OnClick();
    EXPECT_TRUE(ShowsBanner("NOT_ENOUGH_JEWEL_LOBBY"));
    // The wait must not depend on the row that was tapped, because scrolling takes that row out of
    // view. The button pointer is not used after this point.
    ScrollTo(1.0f);
    ASSERT_EQ(RowOfIndex(kJewelRow), nullptr) << "the row is out of view";
    h.Step(kRedirectFrames);
    EXPECT_TRUE(ShopOpen());
    EXPECT_EQ(WelcomeBanners(), 1);
}

TEST_F(ShortageTest, ARedirectNeverShutsAnOpenShop) {
    OpenList(ScrollPanelType::ShopScrollPanel);
    // Called directly, since the open list is the shop and has no jewel row to tap. Asking for a
    // list that is already open closes it, so the redirect has to notice the shop; it still greets
    // once.
    ListPurchase::ShowShortage(BuyType::Jewel);
    h.Step(kRedirectFrames + 1);
    EXPECT_TRUE(ShopOpen());
    EXPECT_EQ(WelcomeBanners(), 1);
}

TEST_F(ShortageTest, AnAcademyWithTooFewJewelsStillAsksThenRedirects) {
    OpenList(kUpgrade);
    GDM::jewel = 5;
    const int level = GDM::upgradeLevels[U::NCOAcademyLevel];
    // This row asks before it looks at the balance, so the tap alone gives a popup and no banner.
    // The shortage comes out only in Confirm.
    Tap(kUpgrade, ToInt(U::NCOAcademyLevel));
    ASSERT_TRUE(HasPopup()) << "the confirmation handles the shortage";
    EXPECT_FALSE(ShowsBanner("NOT_ENOUGH_JEWEL_LOBBY"));
    Confirm();
    EXPECT_FALSE(HasPopup());
    EXPECT_EQ(GDM::jewel, 5);
    EXPECT_EQ(GDM::upgradeLevels[U::NCOAcademyLevel], level);
    EXPECT_TRUE(ShowsBanner("NOT_ENOUGH_JEWEL_LOBBY"));
    // The 42 frames count from the confirmation, not from the tap on the row.
    h.Step(kRedirectFrames);
    EXPECT_TRUE(ShopOpen());
}

TEST_F(ShortageTest, WithNoListOpenAShortageOnlyShowsItsBanner) {
    GDM::jewel = 0;
    Tap(kUpgrade, kJewelRow);
    EXPECT_TRUE(ShowsBanner("NOT_ENOUGH_JEWEL_LOBBY"));
    h.Step(kRedirectFrames + 1);
    EXPECT_FALSE(panel->HasOpenList());
}

}  // namespace
