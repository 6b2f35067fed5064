// The weapon buttons in a running battle: prices, the VIP-free use,
// refusals, the shortage and its offer, clicks swallowed while effects show,
// bullets once per stage, the lock and the VIP offer.

#include "weapons_fixture.h"

namespace {
using GDM = GameDataManager;

// Matches the amount exactly, so a free use can be looked up as an event with amount 0.
int JewelEvents(std::string_view place, int amount) {
    int n = 0;
    for (const RecordedCurrencyEvent& e : CurrencyEventRecord::events)
        if (e.name == "JEWEL_CONSUMED" && e.place == place && e.amount == amount) ++n;
    return n;
}

// Returns the amounts in recorded order, so a test can check the sequence as well as the number of
// uses.
std::vector<int64_t> UseEvents(std::string_view name) {
    std::vector<int64_t> counts;
    for (const RecordedCurrencyEvent& e : CurrencyEventRecord::events)
        if (e.name == name) counts.push_back(e.amount);
    return counts;
}
}  // namespace

TEST_F(WeaponsTest, AirStrikesCostMoreThroughTheStage) {
    Enter(1000010);
    int jewel = GDM::jewel;
    // Each use in the stage adds 5 to the first price of 15. The purse is read again after every
    // purchase, so each step checks one price by itself.
    for (int price : {15, 20, 25}) {
        EXPECT_EQ(Controls()["BombButton"]["priceText"]["text"], std::to_string(price));
        Tap("BombButton");
        EXPECT_EQ(GDM::jewel, jewel - price);
        jewel = GDM::jewel;
        // A click while effects show is swallowed, so the next purchase has to wait for the battle
        // to be quiet.
        ASSERT_TRUE(UntilQuiet());
    }
    EXPECT_EQ(GDM::airStrikeUseCount, 3);
    // The event carries the running use count of the stage, not the price.
    EXPECT_EQ(UseEvents("USE_BOMB_v3"), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(JewelEvents("SPECIAL_WEAPON_AirStrike", 25), 1);
    // The 196th of a stage and every later one.
    GDM::airStrikeUseCount = 195;
    // The counter was set directly, and the button shows a new price only after a refresh. With
    // 195 uses behind it the price is 15 + 5 * 195 = 990; after the next use the same sum would
    // give 995, but the text stays at 990, the cap.
    gm().RefreshSpecialWeaponsButtons();
    EXPECT_EQ(Controls()["BombButton"]["priceText"]["text"], "990");
    Tap("BombButton");
    EXPECT_EQ(GDM::jewel, jewel - 990);
    ASSERT_TRUE(UntilQuiet());
    EXPECT_EQ(Controls()["BombButton"]["priceText"]["text"], "990");
}

TEST_F(WeaponsTest, TheVipMakesTheFirstOfFourWeaponsFreeNotTheSprayedBullet) {
    // Set before entering, so the buttons are already marked free when the battle first shows
    // them.
    GDM::specialWeaponVipPurchased = true;
    Enter(1000010);
    nlohmann::json c = Controls();
    for (const char* cls : {"BombButton", "StrengthenButton", "PenetrationBulletButton"}) {
        EXPECT_TRUE(c[cls]["vipFreeIcon"]) << cls;
        EXPECT_FALSE(c[cls]["priceTextShown"]) << cls;
        EXPECT_FALSE(c[cls]["jewelImageShown"]) << cls;
    }
    EXPECT_TRUE(c["SprayedBulletButton"]["priceTextShown"]);
    const int jewel = GDM::jewel;
    // A sprayed bullet first: paid, and the free use is still there.
    Tap("SprayedBulletButton");
    EXPECT_EQ(GDM::jewel, jewel - 20);
    EXPECT_TRUE(Controls()["BombButton"]["vipFreeIcon"]);
    ASSERT_TRUE(UntilQuiet());
    Tap("BombButton");
    // The purse has not moved since the sprayed bullet: the strike was free, and it is still
    // recorded, with amount 0.
    EXPECT_EQ(GDM::jewel, jewel - 20);
    EXPECT_EQ(JewelEvents("SPECIAL_WEAPON_AirStrike", 0), 1);
    // The marks go at once.
    c = Controls();
    // One free use is shared by these weapons, so spending it on the strike removes the mark from
    // the others too.
    for (const char* cls : {"BombButton", "StrengthenButton", "PenetrationBulletButton"}) {
        EXPECT_FALSE(c[cls]["vipFreeIcon"]) << cls;
        EXPECT_TRUE(c[cls]["priceTextShown"]) << cls;
    }
    EXPECT_EQ(c["StrengthenButton"]["priceText"]["text"], "20");
    ASSERT_TRUE(UntilQuiet());
    Tap("StrengthenButton");
    // 20 for the sprayed bullet and 20 for this one; the strike between them cost nothing.
    EXPECT_EQ(GDM::jewel, jewel - 40);
}

TEST_F(WeaponsTest, RefusalsShowTheirBannerInOrderAndTakeNothing) {
    Enter(1000010);
    // Each row sets the lock, the stage, the operation type and the use counts, then names the
    // banner expected. The EmpButton rows show the order of the checks: the first meets every
    // reason at once and reports the lock, the second drops the lock and reports the stage, and
    // the third, at stage 181, is left with the use limit.
    struct Case {
        const char* cls;
        bool lock;
        int stage;
        bool ftx;
        int uses;
        const char* key;
    } cases[] = {
        {"EmpButton", true, 100, true, 5, "PLEASE_WEAPON_UNLOCK"},
        {"EmpButton", false, 180, true, 5, "EMP_LOCKED"},
        {"EmpButton", false, 181, true, 3, "EMP_BOMB_LIMIT"},
        {"BombButton", true, 500, false, 0, "PLEASE_WEAPON_UNLOCK"},
        {"BombButton", false, 500, true, 3, "AIR_STRIKE_LIMIT"},
        {"StrengthenButton", false, 500, true, 3, "STRENGTHEN_LIMIT"},
        {"SprayedBulletButton", false, 500, true, 3, "SPRAYED_BULLET_LIMIT"},
        {"PenetrationBulletButton", false, 500, true, 3, "EXPLOSIVE_BULLET_LIMIT"},
    };
    for (const Case& k : cases) {
        GDM::isWeaponLock = k.lock;
        GDM::stage = k.stage;
        GDM::specialOperationType = k.ftx ? SpecialOperationType::Ftx : SpecialOperationType::None;
        // All five counters get the same value, so a row need not say which one belongs to its
        // button.
        GDM::airStrikeUseCount = GDM::empUseCount = GDM::strengthenUseCount =
            GDM::sprayedBulletUseCount = GDM::penetrationBulletUseCount = k.uses;
        gm().RefreshSpecialWeaponsButtons();
        const int jewel = GDM::jewel;
        // The button already looks unusable, yet a tap on it still has to explain itself with a
        // banner.
        EXPECT_FALSE(Controls()[k.cls]["usable"]) << k.cls << " " << k.key;
        Tap(k.cls);
        EXPECT_EQ(LastBanner(), LocalizationText::GetText(k.key)) << k.cls;
        const nlohmann::json color = DumpBanners().back()["color"];  // red, fading in
        EXPECT_EQ(color[0], 1.0);
        EXPECT_EQ(color[1], 0.0);
        EXPECT_EQ(color[2], 0.0);
        EXPECT_EQ(GDM::jewel, jewel) << k.cls;
        EXPECT_FALSE(GameManager::isDuringAirStrike || GameManager::isStrengthen ||
                     GameManager::isSprayedBullet || GameManager::isPenetrationBullet)
            << k.cls;
        // The banner must be gone before the next row, or its tap would be swallowed and the old
        // text read again.
        ASSERT_TRUE(UntilQuiet());
    }
    // Checked once after all rows: no refusal may record a purchase or a use.
    EXPECT_TRUE(CurrencyEventRecord::events.empty());
}

TEST_F(WeaponsTest, AShortageShowsItsBannerPausesTheInputThenOffersAPackage) {
    // The purse holds 14, one short of the first strike's price of 15.
    Enter(1000010, 14);
    Tap("BombButton");
    EXPECT_EQ(LastBanner(), LocalizationText::GetText("NOT_ENOUGH_JEWEL"));
    EXPECT_TRUE(GameManager::isDuringNotEnoughJewel);
    // No offer yet: it comes only when the pause in input ends, which the wait below watches for.
    EXPECT_EQ(packageOffers, 0);
    ASSERT_TRUE(FramesUntil([] { return !GameManager::isDuringNotEnoughJewel; }, 60));
    EXPECT_EQ(packageOffers, 1);
    EXPECT_EQ(GDM::jewel, 14);
    // A failed purchase must not count as a use, since that would raise the next price, nor use up
    // the VIP's free one.
    EXPECT_EQ(GDM::airStrikeUseCount, 0);
    EXPECT_EQ(GDM::specialWeaponVipUseCount, 0);
    EXPECT_FALSE(GameManager::isDuringAirStrike);
    EXPECT_TRUE(CurrencyEventRecord::events.empty());
    // Two more seconds show that the offer is made once and not repeated.
    RunOk("wait 2");
    EXPECT_EQ(packageOffers, 1);
}

TEST_F(WeaponsTest, AClickWhileABannerShowsIsSwallowed) {
    Enter(1000010);
    const int jewel = GDM::jewel;
    Tap("StrengthenButton");
    ASSERT_GT(EffectManager::Instance()->GetEffectCount(), 0);
    // Cleared by hand, so that the true value read below can only come from the swallowed click.
    GameManager::isAfterButtonClicked = false;
    // Calls the handler directly, so the refusal tested is its own and does not depend on how the
    // tap is delivered.
    Button<SprayedBulletButton>("SprayedBulletButton").OnClick();
    EXPECT_TRUE(GameManager::isAfterButtonClicked);  // the swipe still ends
    EXPECT_FALSE(GameManager::isSprayedBullet);
    Tap("BombButton");
    EXPECT_FALSE(GameManager::isDuringAirStrike);
    // Only the first bullet's 20 was paid, and the single banner is still the first one.
    EXPECT_EQ(GDM::jewel, jewel - 20);
    EXPECT_EQ(DumpBanners().size(), 1u);
}

TEST_F(WeaponsTest, EachBulletOncePerStageAndPricesStartAgain) {
    Enter(1000010);
    Tap("StrengthenButton");
    ASSERT_TRUE(GameManager::isStrengthen);
    // After this wait no effect is showing, so the refusal that follows comes from the bullet
    // being active already and not from a swallowed click.
    ASSERT_TRUE(UntilQuiet());
    const int jewel = GDM::jewel;
    EXPECT_FALSE(Controls()["StrengthenButton"]["usable"]);
    EXPECT_EQ(Controls()["StrengthenButton"]["buttonImage"]["color"], "darkGrayColor");
    Tap("StrengthenButton");  // silently refused
    EXPECT_EQ(GDM::jewel, jewel);
    EXPECT_TRUE(DumpBanners().empty());
    Tap("SprayedBulletButton");
    EXPECT_EQ(GDM::jewel, jewel - 20);
    // The next price is shown although the bullet cannot be bought again in this stage.
    EXPECT_EQ(Controls()["SprayedBulletButton"]["priceText"]["text"], "30");
    ASSERT_TRUE(UntilQuiet());
    // The flag stays on: the sprayed bullet is not bought twice either.
    Tap("SprayedBulletButton");
    EXPECT_EQ(GDM::jewel, jewel - 20);
    // Raises the count by hand, so that the price of 20 after the replay proves the counter was
    // reset.
    GDM::sprayedBulletUseCount = 2;
    gm().RefreshSpecialWeaponsButtons();
    Tap("PenetrationBulletButton");
    EXPECT_TRUE(GameManager::isPenetrationBullet);
    ASSERT_TRUE(UntilQuiet());
    // A replay of the stage starts every weapon again.
    gm().GameOver(true);
    // The replay must clear the bullet flags as well as the use counts; a flag left on would keep
    // its button refused for the whole new stage.
    gm().Retry();
    ASSERT_TRUE(UntilReady());
    const nlohmann::json c = Controls();
    EXPECT_FALSE(GameManager::isStrengthen || GameManager::isSprayedBullet ||
                 GameManager::isPenetrationBullet);
    EXPECT_TRUE(c["StrengthenButton"]["usable"]);
    EXPECT_EQ(c["SprayedBulletButton"]["priceText"]["text"], "20");
    EXPECT_EQ(c["BombButton"]["priceText"]["text"], "15");
    EXPECT_EQ(c["PenetrationBulletButton"]["priceText"]["text"], "30");
}

TEST_F(WeaponsTest, TheLockBlocksEveryWeaponAndItsLookFollows) {
    // Well past the stage that opens the EMP, so all five buttons are unusable because of the lock
    // alone.
    GDM::stage = 500;
    Enter(1000010);
    Tap("LockButton");
    EXPECT_TRUE(GDM::isWeaponLock);
    EXPECT_EQ(LastBanner(), LocalizationText::GetText("WEAPON_LOCK"));
    nlohmann::json c = Controls();
    EXPECT_EQ(c["LockButton"]["iconImage"]["sprite"], "lockWhiteSpr");
    EXPECT_EQ(c["LockButton"]["iconImage"]["color"], "lockColor");
    for (const char* cls : {"BombButton", "EmpButton", "StrengthenButton", "SprayedBulletButton",
                            "PenetrationBulletButton"}) {
        EXPECT_FALSE(c[cls]["usable"]) << cls;
        EXPECT_EQ(c[cls]["iconImage"]["color"], "darkRedColor") << cls;
        EXPECT_EQ(c[cls]["buttonImage"]["color"], "darkGrayColor") << cls;
    }
    // Banners do not hold the lock back.
    Tap("LockButton");
    // This second tap follows at once, with the first banner still showing. The lock is exempt
    // from the rule that swallows clicks on the weapons.
    EXPECT_FALSE(GDM::isWeaponLock);
    EXPECT_EQ(LastBanner(), LocalizationText::GetText("WEAPON_UNLOCK"));
    c = Controls();
    EXPECT_EQ(c["LockButton"]["iconImage"]["sprite"], "unlockWhiteSpr");
    EXPECT_EQ(c["EmpButton"]["iconImage"]["color"], "white");
    // While the shooter does not listen, the lock is dark and does not switch.
    gm().player.Get()->UnsubscribeToInputManager();
    // The dump must show the new look without a call to refresh here.
    c = Controls();
    EXPECT_FALSE(c["LockButton"]["usable"]);
    EXPECT_EQ(c["LockButton"]["buttonImage"]["color"], "darkGrayColor");
    EXPECT_EQ(c["LockButton"]["iconImage"]["color"], "unlockColorDark");
    Tap("LockButton");
    // Still unlocked: the tap changed nothing.
    EXPECT_FALSE(GDM::isWeaponLock);
}

TEST_F(WeaponsTest, ALockedEmpShowsItsLockAndTheTransparentIcon) {
    // Stage 180 is the last one with the EMP locked and 181 the first with it open, so the two
    // halves of the test sit on either side of the limit.
    GDM::stage = 180;
    Enter(1000010);
    nlohmann::json emp = Controls()["EmpButton"];
    EXPECT_TRUE(emp["lockIcon"]);
    EXPECT_FALSE(emp["vipFreeIcon"]);
    EXPECT_FALSE(emp["jewelImageShown"]);
    EXPECT_EQ(emp["buttonImage"]["color"], "darkGrayColor");
    EXPECT_EQ(emp["iconImage"]["color"], emp["transparentColor"]);
    GDM::stage = 181;
    // The stage is changed inside the running battle, so the buttons have to be refreshed to
    // notice it.
    gm().RefreshSpecialWeaponsButtons();
    emp = Controls()["EmpButton"];
    EXPECT_FALSE(emp["lockIcon"]);
    EXPECT_TRUE(emp["usable"]);
    EXPECT_EQ(emp["iconImage"]["color"], "white");
}

TEST_F(WeaponsTest, TheVipOfferShowsForItsBuyersAndItsPurchaseFreesAtOnce) {
    // The offer appears for a player who has both of these purchases and not yet the weapon VIP.
    GDM::isStarterPackPurchased = true;
    GDM::stageVipPurchased = true;
    std::function<void()> afterPurchase;
    // Stands in for the shop: it checks which package is asked for and keeps the continuation, so
    // the test decides when the purchase is completed.
    BattleSeams::showPackagePurchase = [&](PackagePurchaseType type, std::function<void()> then) {
        EXPECT_EQ(type, PackagePurchaseType::SpecialWeaponVIP);
        afterPurchase = std::move(then);
    };
    Enter(1000010);
    EXPECT_TRUE(Controls()["specialWeaponVipRoot"]);
    Tap("SpecialWeaponVipButton");
    ASSERT_TRUE(afterPurchase);
    // The flag has to be set before the continuation runs, because the buttons are redrawn from
    // it. The root then hides and the strike turns free in the same battle, with no new entry.
    GDM::specialWeaponVipPurchased = true;
    afterPurchase();
    const nlohmann::json c = Controls();
    EXPECT_FALSE(c["specialWeaponVipRoot"]);
    EXPECT_TRUE(c["BombButton"]["vipFreeIcon"]);
}
