/*
 * Checks the records that fill the game's scroll lists by setting player state in static fields,
 * asking for a row and comparing its fields with what is expected. The expected texts are mostly
 * table keys with their arguments appended, so a wrong key or argument shows directly. Two tables
 * of cases describe the upgrade and shop rows, and small helpers turn their entries into
 * comparisons. State must be set before the row is read, because the record reflects the state at
 * the time of the call. The last test refills one record many times and compares it with new ones.
 */
#include "model/item_display_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "item_display_data_fixture.h"
#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"

using namespace item_display_test;

// A new record carries filler texts, not unset fields. A request for a list or a row that does not
// exist has to hand back exactly such a record.
TEST_F(ItemDisplayDataTest, ANewRecordAndListsOrRowsThatDoNotExist) {
    const ItemDisplayData fresh;
    EXPECT_EQ(fresh.lv, "default");
    EXPECT_EQ(fresh.imgName, "default");
    EXPECT_EQ(fresh.desc_2, "default");
    EXPECT_EQ(fresh.buttonDesc, "textLv");
    EXPECT_EQ(fresh.rightContent, "default");
    EXPECT_EQ(fresh.saleFigure, "X2");
    EXPECT_TRUE(fresh.isButtonOn);
    EXPECT_TRUE(fresh.isHighlight2ndDesc);
    EXPECT_EQ(fresh.shopBgColorType, ShopBgColorType::Gray);
    EXPECT_EQ(fresh.buyType, BuyType::Coin);
    EXPECT_EQ(fresh.colorDesc2, Color::blue());

    // The casts make list numbers that are expected not to exist, 7 above the real ones and -1
    // below them. The row index does not matter here, and the count for such a list is 0.
    EXPECT_EQ(Row(static_cast<P>(7), 0), fresh);
    EXPECT_EQ(Row(static_cast<P>(-1), 3), fresh);
    EXPECT_EQ(ListRowCount(static_cast<P>(7)), 0);
    for (P type : kLists) {
        SCOPED_TRACE(ToString(type));
        h.ClearLog();
        EXPECT_EQ(Row(type, -1), fresh);
        // Rows(type) is one past the last index, so together with -1 it covers both edges of the
        // list.
        EXPECT_EQ(Row(type, Rows(type)), fresh);
        EXPECT_EQ(ListRowCount(type), Rows(type));
        // The log was cleared for this list, so the two bad reads must account for exactly two
        // lines. Asking for the row count adds none.
        EXPECT_EQ(h.LogCount("has no row"), 2u);
    }
}

// A row is locked while its rank is above the highest one on the board: highest 20 locks rank 21,
// even with a stored level of 99. In the open cases attack is 10 plus the level, so level 98 shows
// 108 >> 109. Level 99 is the top, so it shows one number with the maximum mark and its button is
// off.
TEST_F(ItemDisplayDataTest, TrainingRowsLockedOpenAt98And99) {
    struct Case {
        int highest, rank, level;
        const char *lv, *desc1, *desc2;
        // The exclamation is expected on an open row that is still at level 1, as for ranks 1 and
        // 21 below. It is off at levels 2, 98 and 99, and on locked rows.
        bool button, lock, exclamation;
    };
    const Case cases[] = {
        {1, 2, 1, "", "?", "", false, true, false},
        {20, 21, 99, "", "?", "", false, true, false},
        {1, 1, 1, "Lv 1", "ATTACK : 11 >> 12", "POWER : 1", true, false, true},
        {5, 3, 2, "Lv 2", "ATTACK : 12 >> 13", "POWER : 3", true, false, false},
        {40, 21, 1, "Lv 1", "ATTACK : 11 >> 12", "POWER : 100", true, false, true},
        {40, 40, 98, "Lv 98", "ATTACK : 108 >> 109", "POWER : 670", true, false, false},
        {40, 40, 99, "Lv 99", "ATTACK : 109 (MAX_LEVEL)", "POWER : 670", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank) + " level " + std::to_string(c.level));
        GameDataManager::itemLevels[0] = c.highest;
        // Rank n lives in entry n - 1, both in the stored levels and in the list, so rank 40 is
        // row 39.
        GameDataManager::trainingLevels[static_cast<size_t>(c.rank - 1)] = c.level;
        const ItemDisplayData d = Row(P::TrainingScrollPanel, c.rank - 1);
        EXPECT_EQ(d.lv, c.lv);
        EXPECT_EQ(d.desc_1, c.desc1);
        EXPECT_EQ(d.desc_2, c.desc2);
        EXPECT_EQ(d.isButtonOn, c.button);
        EXPECT_EQ(d.isLockOn, c.lock);
        EXPECT_EQ(d.isExclamation, c.exclamation);
        EXPECT_EQ(d.title, "RANK_" + std::to_string(c.rank));
        EXPECT_EQ(d.imgName, GameUtils::GetRankImageNameByLang(c.rank, "US"));
        EXPECT_EQ(d.bgColorStep, GameUtils::GetBgColorStep(c.rank));
        EXPECT_EQ(d.buttonDesc, "TRAINING");
        // The price follows rank and level in each case, also where the row is locked or finished
        // and the button is off.
        EXPECT_EQ(d.price, SpecDataManager::GetTrainingPrice(c.rank, c.level));
        EXPECT_EQ(d.buyType, BuyType::Coin);
        EXPECT_FALSE(d.isHighlight2ndDesc);
        EXPECT_FALSE(d.isRightTextOn);
        // Unset is not the same as the filler text of a new record. The row has to clear these two
        // fields, or the word default would stay in them.
        EXPECT_FALSE(d.rightTitle.IsSet());
        EXPECT_FALSE(d.rightContent.IsSet());
        EXPECT_EQ(d.shopBgColorType, ShopBgColorType::Gray);
    }
    // The last case left rank 40 on the board, so both of these rows are open when they are read.
    EXPECT_EQ(Row(P::TrainingScrollPanel, 20).imgName, "un_rank_21");
    EXPECT_EQ(Row(P::TrainingScrollPanel, 39).bgColorStep, 4);
}

// The base power of 1 stays as it is, and each bonus follows in its own brackets, the upgrade
// first and the medal second.
TEST_F(ItemDisplayDataTest, TrainingPowerShowsTheAttackUpgradeAndMedalBonus) {
    GameDataManager::upgradeLevels[U::TotalAttackPowerLevel] = 5;  // stat 4
    EXPECT_EQ(Row(P::TrainingScrollPanel, 0).desc_2, "POWER : 1 (+4)");
    GameDataManager::medalLevels[MedalType::Medal_2] = 2;  // 2 x 5 %
    EXPECT_EQ(Row(P::TrainingScrollPanel, 0).desc_2, "POWER : 1 (+4) (+10%)");
    // At level 1 the upgrade adds nothing, so its bracket is dropped instead of showing (+0),
    // while the medal's bracket stays.
    GameDataManager::upgradeLevels[U::TotalAttackPowerLevel] = 1;
    EXPECT_EQ(Row(P::TrainingScrollPanel, 0).desc_2, "POWER : 1 (+10%)");
}

namespace {

// {c} and {n}: the row's stat at its level and at the next.
std::string Expand(std::string pattern, int index) {
    // Replaces each occurrence of the mark and then searches again from the start of the text. A
    // value must therefore not contain its own mark, or the loop would not end.
    auto put = [&](std::string_view mark, const std::string& value) {
        for (size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark)) {
            pattern.replace(at, mark.size(), value);
        }
    };
    // Both calls find the level in the player state, so a test has to store the level before it
    // expands a pattern.
    put("{c}", SpecDataManager::GetUpgradeStats(index));
    put("{n}", SpecDataManager::GetUpgradeNextStats(index));
    return pattern;
}

// Expected look of one upgrade row at the level a new player has and at its maximum. Fields
// without a level in their name hold for both.
struct UpgradeCase {
    U row;
    // When false, lv is compared with an empty string instead of LV and the level.
    bool lvShown;
    const char* img;
    // Compared with bgColorStep. In the table the gray rows have band 0 and the white ones a band
    // from 1 to 4.
    int band;
    ShopBgColorType bg;
    const char* button;
    // A pattern for Expand. Rows with stats show the present and the next value here, while
    // desc1Max has {c} alone, as no level follows the maximum.
    const char* desc1First;
    const char* desc1Max;
    const char* desc2Max;  // nullptr: unset; rows that always show one give it at both levels
    // Whether the button still works at the maximum. It does for the rows that show a trailer and
    // for the lucky boxes, which can be used again.
    bool onAtMax;
};

constexpr auto W = ShopBgColorType::White;
constexpr auto G = ShopBgColorType::Gray;

// The test finds a row by its enum value, so the order of the entries is free, but their number
// must match the number of upgrades. Titles and pictures are numbered from 1, one more than the
// enum value. Pictures with the us_ prefix depend on the insignia style. An enlist row names the
// rank it leads to, so OBCLevel expects RANK_11.
const UpgradeCase kUpgradeCases[] = {
    {U::TwiceGoldTempLevel, false, "upgrade_1", 0, G, "WATCH", "AFTER_TRAILER", "AFTER_TRAILER",
     "COOL_TIME 10:00", true},
    {U::RemoveAdsTempLevel, false, "upgrade_2", 0, G, "WATCH", "AFTER_TRAILER", "AFTER_TRAILER",
     "COOL_TIME 10:00", true},
    {U::TotalAttackPowerLevel, true, "upgrade_3", 0, G, "UPGRADE", "+{c} >> +{n}", "+{c}",
     "MAX_LEVEL", false},
    {U::EarnGoldLevel, true, "upgrade_4", 0, G, "UPGRADE", "{c}% >> {n}%", "{c}%", "MAX_LEVEL",
     false},
    {U::NCOAcademyLevel, false, "us_upgrade_5", 1, W, "BUILD", "UPGRADE_DESC1_ENLIST_AS RANK_5",
     "UPGRADE_DESC1_ENLIST_AS RANK_5", "BUILD_COMPLETE", false},
    {U::OfficerAcademyLevel, false, "us_upgrade_6", 2, W, "BUILD",
     "UPGRADE_DESC1_ENLIST_AS RANK_10", "UPGRADE_DESC1_ENLIST_AS RANK_10", "BUILD_COMPLETE", false},
    {U::MaxCapacityLevel, true, "upgrade_7", 0, G, "UPGRADE", "{c} >> {n}", "{c}", "MAX_LEVEL",
     false},
    {U::MaxEnlistCountLevel, true, "upgrade_8", 0, G, "UPGRADE", "{c} >> {n}", "{c}", "MAX_LEVEL",
     false},
    {U::EnlistTimeLevel, true, "upgrade_9", 0, G, "UPGRADE", "{c}SEC >> {n}SEC", "{c}SEC",
     "MAX_LEVEL", false},
    {U::SupplyTimeLevel, true, "upgrade_10", 0, G, "UPGRADE", "{c}SEC >> {n}SEC", "{c}SEC",
     "MAX_LEVEL", false},
    {U::BulletSpeedLevel, true, "upgrade_11", 0, G, "UPGRADE", "{c} >> {n}", "{c}", "MAX_LEVEL",
     false},
    {U::SupplyQuantityLevel, true, "upgrade_12", 0, G, "UPGRADE", "{c} >> {n}", "{c}", "MAX_LEVEL",
     false},
    {U::MobilizationOrderLevel, true, "upgrade_13", 0, G, "UPGRADE", "{c}SEC >> {n}SEC", "{c}SEC",
     "MAX_LEVEL", false},
    {U::MobilizationOrderCoolTimeLevel, true, "upgrade_14", 0, G, "UPGRADE", "{c}SEC >> {n}SEC",
     "{c}SEC", "MAX_LEVEL", false},
    {U::CriticalChanceLevel, true, "upgrade_15", 0, G, "UPGRADE", "{c}% >> {n}%", "{c}%",
     "MAX_LEVEL", false},
    {U::OBCLevel, false, "us_upgrade_16", 2, W, "UPGRADE", "UPGRADE_DESC1_ENLIST_AS RANK_11",
     "UPGRADE_DESC1_ENLIST_AS RANK_11", "COMPLETED", false},
    {U::OACLevel, false, "us_upgrade_17", 2, W, "UPGRADE", "UPGRADE_DESC1_ENLIST_AS RANK_12",
     "UPGRADE_DESC1_ENLIST_AS RANK_12", "COMPLETED", false},
    {U::CSCLevel, false, "us_upgrade_18", 4, W, "UPGRADE", "UPGRADE_DESC1_ENLIST_AS_2 RANK_13",
     "UPGRADE_DESC1_ENLIST_AS_2 RANK_13", "COMPLETED", false},
    {U::MobilizationAds, false, "upgrade_19", 0, G, "WATCH", "AFTER_TRAILER", "AFTER_TRAILER",
     "COOL_TIME 10:00", true},
    {U::LuckyBoxStep1, false, "upgrade_20", 2, W, "PURCHASE", "UPGRADE_DESC1_20",
     "UPGRADE_DESC1_20", nullptr, true},
    {U::LuckyBoxStep2, false, "upgrade_21", 2, W, "PURCHASE", "UPGRADE_DESC1_21",
     "UPGRADE_DESC1_21", nullptr, true},
    {U::LuckyBoxStep3, false, "upgrade_22", 1, W, "PURCHASE", "UPGRADE_DESC1_22",
     "UPGRADE_DESC1_22", nullptr, true},
    {U::GeneralMobilization, false, "upgrade_23", 2, W, "UPGRADE", "UPGRADE_DESC1_23",
     "UPGRADE_DESC1_23", "PURCHASE_COMPLETE", false},
    {U::LuckyBoxStep4, false, "upgrade_24", 4, W, "PURCHASE", "UPGRADE_DESC1_24",
     "UPGRADE_DESC1_24", nullptr, true},
    {U::BattalionCommander, false, "us_upgrade_25", 4, W, "UPGRADE",
     "UPGRADE_DESC1_ENLIST_AS_2 RANK_14", "UPGRADE_DESC1_ENLIST_AS_2 RANK_14", "COMPLETED", false},
    {U::CriticalPowerLevel, true, "upgrade_26", 0, G, "UPGRADE", "{c}% >> {n}%", "{c}%",
     "MAX_LEVEL", false},
};

// These rows show their cool time at the first level as well as at the last, so desc2Max holds for
// both. For the other rows it describes the maximum alone.
bool AlwaysSecondLine(U row) {
    return row == U::TwiceGoldTempLevel || row == U::RemoveAdsTempLevel ||
           row == U::MobilizationAds;
}

}  // namespace

TEST_F(ItemDisplayDataTest, UpgradeRowsAtTheirFirstAndLastLevel) {
    // Each timer reads 125 seconds, which an ads row must show as its price. The 10:00 in its
    // second line does not follow this value.
    ModelHooks::remainTimeSec = [](TimeType) { return 125; };
    // An upgrade without an entry would be skipped silently by the loop, so a difference in size
    // ends the test here.
    ASSERT_EQ(std::size(kUpgradeCases), static_cast<size_t>(SpecDataManager::kUpgrades));
    for (const UpgradeCase& c : kUpgradeCases) {
        const int i = ToInt(c.row);
        // Taken from the new player's state before the inner loop overwrites it, so the table need
        // not state where each upgrade begins.
        const int first = GameDataManager::upgradeLevels[c.row];
        const int max = SpecDataManager::GetUpgradeMax(i);
        for (int level : {first, max}) {
            SCOPED_TRACE(std::string(ToString(c.row)) + " at " + std::to_string(level));
            // The row is left at its maximum when the loop moves on. Later rows are therefore read
            // with the earlier upgrades finished, and their own texts must not change because of
            // that.
            GameDataManager::upgradeLevels[c.row] = level;
            const bool atMax = level == max;
            const ItemDisplayData d = Row(P::UpgradeScrollPanel, i);
            EXPECT_EQ(d.lv, c.lvShown ? "LV " + std::to_string(level) : "");
            EXPECT_EQ(d.imgName, c.img);
            EXPECT_EQ(d.bgColorStep, c.band);
            EXPECT_EQ(d.shopBgColorType, c.bg);
            EXPECT_EQ(d.title, "UPGRADE_TITLE_" + std::to_string(i + 1));
            EXPECT_EQ(d.buttonDesc, c.button);
            EXPECT_EQ(d.desc_1, Expand(atMax ? c.desc1Max : c.desc1First, i));
            if (c.desc2Max && (atMax || AlwaysSecondLine(c.row))) {
                EXPECT_EQ(d.desc_2, c.desc2Max);
            } else {
                // Below the maximum an ordinary row has no second line, and the lucky boxes have
                // none at either level. The text is printed on failure to show what was there
                // instead.
                EXPECT_FALSE(d.desc_2.IsSet()) << d.desc_2.Text();
            }
            EXPECT_EQ(d.isButtonOn, atMax ? c.onAtMax : true);
            // This separate button comes up once the general mobilization row is finished, at the
            // point where its ordinary button goes off.
            EXPECT_EQ(d.isGeneralMobilizationButton, atMax && c.row == U::GeneralMobilization);
            EXPECT_EQ(d.buyType, SpecDataManager::GetUpgradeBuyType(i));
            // An ads row costs no currency, so the same field carries the seconds left on its
            // timer.
            EXPECT_EQ(d.price,
                      d.buyType == BuyType::Ads ? 125 : SpecDataManager::GetUpgradePrice(i, level));
            EXPECT_FALSE(d.isRightTextOn);
            EXPECT_FALSE(d.rightTitle.IsSet());
            EXPECT_FALSE(d.isLockOn);
        }
    }
}

TEST_F(ItemDisplayDataTest, UpgradeRowsShowMedalBonusesAndTheMobilizationPicture) {
    GameDataManager::medalLevels[MedalType::Medal_1] = 1;  // gold 3 %
    GameDataManager::medalLevels[MedalType::Medal_7] = 2;  // mobilization 20 %
    GameDataManager::medalLevels[MedalType::Medal_4] = 1;  // supply 5 %
    const int gold = ToInt(U::EarnGoldLevel);
    // The stats in the text stay those of the upgrade alone, which is why Expand still matches.
    // The medal's share is appended in brackets and not added into them.
    EXPECT_EQ(Row(P::UpgradeScrollPanel, gold).desc_1, Expand("{c}% >> {n}%", gold) + " (+3%)");
    const int order = ToInt(U::MobilizationOrderLevel);
    // Medal levels add up: two levels at 10 % each give (+20%).
    EXPECT_EQ(Row(P::UpgradeScrollPanel, order).desc_1,
              Expand("{c}SEC >> {n}SEC", order) + " (+20%)");
    const int supply = ToInt(U::SupplyQuantityLevel);
    EXPECT_EQ(Row(P::UpgradeScrollPanel, supply).desc_1, Expand("{c} >> {n}", supply) + " (+5%)");

    // While a mobilization runs, the row that starts one by a trailer changes its picture. The
    // other ads row read here keeps its own, so the change does not spread to that row.
    GameDataManager::generalMobilizationOn = true;
    EXPECT_EQ(Row(P::UpgradeScrollPanel, ToInt(U::MobilizationAds)).imgName, "upgrade_19_2");
    EXPECT_EQ(Row(P::UpgradeScrollPanel, ToInt(U::TwiceGoldTempLevel)).imgName, "upgrade_1");
}

namespace {

// Selects the checks in the switch of the shop test. A Vip row and a pack can be bought once,
// while jewels can be bought again and again.
enum class Kind { Vip, Pack, Jewels };

// Expected look of one shop row before and after the purchase. The kind covers what rows of a sort
// have in common, and the fields hold what differs from row to row.
struct ShopCase {
    S row;
    Kind kind;
    int band;
    const char* figure;                                     // sale tag of a pack
    const char *desc1, *desc2, *desc1Bought, *desc2Bought;  // nullptr: unset
    const bool* flag;  // the player-state flag that marks it bought; nullptr: none
};

const char* kApplied = "PURCHASE_COMPLETE (APPLYING_EFFECT)";

// A bought pack loses desc_1 and shows PURCHASE_COMPLETE in desc_2. A bought Vip row needs desc_2
// for its purchase note, so the benefit moves up: StageVIP shows SHOP_DESC2_14 in desc_1
// afterwards. RemoveAdsForever has a desc_1 of its own and keeps it. Jewel rows read the same in
// both states.
const ShopCase kShopCases[] = {
    {S::RemoveAdsForever, Kind::Vip, 4, nullptr, "+ SHOP_DESC1_1", "SHOP_DESC2_1", "+ SHOP_DESC1_1",
     kApplied, &GameDataManager::isRemoveAdsForeverPurchased},
    {S::StarterPack, Kind::Pack, 1, "x2", "SHOP_DESC1_2", "SHOP_DESC2_2", nullptr,
     "PURCHASE_COMPLETE", &GameDataManager::isStarterPackPurchased},
    {S::JewelType1, Kind::Jewels, 0, nullptr, nullptr, "SHOP_DESC2_3", nullptr, "SHOP_DESC2_3",
     nullptr},
    {S::JewelType2, Kind::Jewels, 0, nullptr, nullptr, "SHOP_DESC2_4", nullptr, "SHOP_DESC2_4",
     nullptr},
    {S::JewelType3, Kind::Jewels, 0, nullptr, nullptr, "SHOP_DESC2_5", nullptr, "SHOP_DESC2_5",
     nullptr},
    {S::JewelType4, Kind::Jewels, 0, nullptr, nullptr, "SHOP_DESC2_6", nullptr, "SHOP_DESC2_6",
     nullptr},
    {S::JewelType5, Kind::Jewels, 0, nullptr, nullptr, "SHOP_DESC2_7", nullptr, "SHOP_DESC2_7",
     nullptr},
    {S::SpecialPack, Kind::Pack, 2, "x2", "SHOP_DESC1_8", "SHOP_DESC2_8", nullptr,
     "PURCHASE_COMPLETE", &GameDataManager::isSpecialPackPurchased},
    {S::PremiumPack, Kind::Pack, 4, "x2", "SHOP_DESC1_9", "SHOP_DESC2_9", nullptr,
     "PURCHASE_COMPLETE", &GameDataManager::isPremiumPackPurchased},
    {S::PlatinumPack, Kind::Pack, 3, "x2", "SHOP_DESC1_10", "SHOP_DESC2_10", nullptr,
     "PURCHASE_COMPLETE", &GameDataManager::isPlatinumPackPurchased},
    {S::BronzePack, Kind::Pack, 1, "x2", "SHOP_DESC1_11", "SHOP_DESC2_11", nullptr,
     "PURCHASE_COMPLETE", &GameDataManager::isBronzePackPurchased},
    {S::SeasonalPack, Kind::Pack, 3, "x3", "SHOP_DESC1_12", "SHOP_DESC2_12", nullptr,
     "PURCHASE_COMPLETE", &GameDataManager::isSeasonalPackPurchased},
    {S::PersonalityEducation, Kind::Vip, 4, nullptr, nullptr, "SHOP_DESC2_13 2", "SHOP_DESC2_13 2",
     kApplied, &GameDataManager::personaltyEducationPurchased},
    {S::StageVIP, Kind::Vip, 4, nullptr, nullptr, "SHOP_DESC2_14", "SHOP_DESC2_14", kApplied,
     &GameDataManager::stageVipPurchased},
    {S::SpecialWeaponVIP, Kind::Vip, 4, nullptr, nullptr, "SHOP_DESC2_15", "SHOP_DESC2_15",
     kApplied, &GameDataManager::specialWeaponVipPurchased},
    {S::SpecialPromotion, Kind::Vip, 4, nullptr, nullptr, "SHOP_DESC2_16 2", "SHOP_DESC2_16 2",
     kApplied, &GameDataManager::specialPromotionPurchased},
};

// A null pointer demands an unset field, which is stricter than an empty text. It is tested before
// the comparison, so the null never reaches it.
void ExpectText(const RowText& text, const char* expected) {
    if (expected) {
        EXPECT_EQ(text, expected);
    } else {
        EXPECT_FALSE(text.IsSet()) << text.Text();
    }
}

}  // namespace

TEST_F(ItemDisplayDataTest, ShopRowsBoughtOrNot) {
    ASSERT_EQ(std::size(kShopCases), static_cast<size_t>(SpecDataManager::kShopItems));
    for (const ShopCase& c : kShopCases) {
        const int i = ToInt(c.row);
        // Compares addresses and not values, because two flags that happen to hold the same value
        // would hide a mix-up. For a jewel row both sides are null pointers.
        EXPECT_EQ(ShopPurchasedFlag(c.row), c.flag) << ToString(c.row) << " reads another flag";
        for (bool bought : {false, true}) {
            SCOPED_TRACE(std::string(ToString(c.row)) + (bought ? " bought" : " not bought"));
            // The bought pass comes second, so the purchase stays in place when the loop moves on,
            // and later rows are read with the earlier ones bought.
            Bought(c.row) = bought;
            const ItemDisplayData d = Row(P::ShopScrollPanel, i);
            EXPECT_FALSE(d.lv.IsSet());
            EXPECT_EQ(d.imgName, "shop_" + std::to_string(i + 1));
            EXPECT_EQ(d.title, "SHOP_TITLE_" + std::to_string(i + 1));
            ExpectText(d.desc_1, bought ? c.desc1Bought : c.desc1);
            ExpectText(d.desc_2, bought ? c.desc2Bought : c.desc2);
            EXPECT_EQ(d.buttonDesc, "PURCHASE");
            EXPECT_EQ(d.price, SpecDataManager::GetShopPrice(i));
            EXPECT_EQ(d.buyType, BuyType::Inapp);
            EXPECT_EQ(d.bgColorStep, c.band);
            EXPECT_EQ(d.colorDesc2, Color::blue());
            EXPECT_FALSE(d.isRightTextOn);
            // Jewels do not sell out, so their row keeps its button whatever was bought before.
            const bool sold = bought && c.kind != Kind::Jewels;
            EXPECT_EQ(d.isButtonOn, !sold);
            // Two of the Vip rows offer a button of their own after the purchase, and the ordinary
            // one is off by then. The other rows must leave both flags false.
            EXPECT_EQ(d.isRemoveAdButton, sold && c.row == S::RemoveAdsForever);
            EXPECT_EQ(d.isSpecialPromotionButton, sold && c.row == S::SpecialPromotion);
            EXPECT_FALSE(d.isGeneralMobilizationButton);
            switch (c.kind) {
                case Kind::Vip:
                    EXPECT_EQ(d.shopBgColorType, bought ? ShopBgColorType::NonConsumablePurchased
                                                        : ShopBgColorType::NonConsumable);
                    EXPECT_EQ(d.isSaleTag, !bought);
                    EXPECT_EQ(d.isVIP, !bought);
                    // The figure is checked while the sale tag is shown. On a bought row the tag
                    // is gone and the content of the figure is left open.
                    if (!bought) {
                        EXPECT_EQ(d.saleFigure, "VIP");
                    }
                    break;
                case Kind::Pack:
                    EXPECT_EQ(d.shopBgColorType, ShopBgColorType::Purple);
                    EXPECT_EQ(d.isSaleTag, !bought);
                    EXPECT_FALSE(d.isVIP);
                    if (!bought) {
                        EXPECT_EQ(d.saleFigure, c.figure);
                    }
                    break;
                // This row has no purchased state, so the checks do not depend on the bought flag.
                case Kind::Jewels:
                    EXPECT_EQ(d.shopBgColorType, ShopBgColorType::White);
                    EXPECT_FALSE(d.isSaleTag);
                    break;
            }
        }
    }
}

TEST_F(ItemDisplayDataTest, SeasonalRowTakesItsTitleAndTermFromTheRemoteRecord) {
    const int seasonal = ToInt(S::SeasonalPack);
    std::optional<SeasonEventRecord> document;
    // The lambda captures the local by reference, so each later change to document reaches the
    // next row that is read, without setting the hook again.
    ModelHooks::seasonEvent = [&] { return document; };
    // The hook gives an empty optional at this point, as it would when no record has arrived, and
    // the row falls back to its own table texts.
    EXPECT_EQ(Row(P::ShopScrollPanel, seasonal).title, "SHOP_TITLE_12");
    EXPECT_EQ(Row(P::ShopScrollPanel, seasonal).desc_1, "SHOP_DESC1_12");

    // The term is appended to the table's description as (~3/31), while the name replaces the
    // table's title altogether.
    document = SeasonEventRecord{1, 31, 3, 27, "봄 보급 패키지", "Spring Supply Pack", "3/31"};
    EXPECT_EQ(Row(P::ShopScrollPanel, seasonal).title, "Spring Supply Pack");
    EXPECT_EQ(Row(P::ShopScrollPanel, seasonal).desc_1, "SHOP_DESC1_12(~3/31)");
    // The language is asked for at each read, so the same record gives its Korean name now and its
    // English one after the next switch.
    LocalizationText::SetLanguageCode("KR");
    EXPECT_EQ(Row(P::ShopScrollPanel, seasonal).title, "봄 보급 패키지");
    LocalizationText::SetLanguageCode("FR");  // any other language reads the English name
    EXPECT_EQ(Row(P::ShopScrollPanel, seasonal).title, "Spring Supply Pack");
    LocalizationText::SetLanguageCode("EN");

    // With an empty term the brackets are dropped as well, so the description does not end in a
    // bare (~).
    document->SeasonalPackTerm.clear();
    EXPECT_EQ(Row(P::ShopScrollPanel, seasonal).desc_1, "SHOP_DESC1_12");
    // A record without a name keeps the table's title rather than showing none.
    document->Name_EN.clear();
    EXPECT_EQ(Row(P::ShopScrollPanel, seasonal).title, "SHOP_TITLE_12");

    // The purchase outweighs the record: a bought pack shows no description of the offer, although
    // the record is still there.
    GameDataManager::isSeasonalPackPurchased = true;
    EXPECT_FALSE(Row(P::ShopScrollPanel, seasonal).desc_1.IsSet());
    // Other rows never read the record.
    document->Name_EN = "Spring Supply Pack";
    EXPECT_EQ(Row(P::ShopScrollPanel, ToInt(S::BronzePack)).title, "SHOP_TITLE_11");
}

// Reputation opens a medal at its threshold and not one point later, so 49 is refused and 50
// accepted for medal 2. A bonus is the level times the medal's step: level 3 of medal 2 gives 3 x
// 5 = 15% and 3 x 2 = 6%. At level 20 the second line changes from enabled to maximum.
TEST_F(ItemDisplayDataTest, MedalRowsLockedOpenAndAt20) {
    struct Case {
        int reputation, index, level;
        bool lock;
        const char *desc1, *desc2;
    };
    const Case cases[] = {
        {0, 1, 0, false, "MEDAL_DESC1_1 : 0%", "<color=green>MEDAL_BUY_ENABLE</color>"},
        {49, 2, 0, true, "?", "<color=blue>GET_MEDAL_CONDITION 50</color>"},
        {50, 2, 3, false, "MEDAL_DESC1_2 : 15%\nMEDAL_DESC2_2 : 6%",
         "<color=green>MEDAL_BUY_ENABLE</color>"},
        {999, 5, 0, true, "?", "<color=blue>GET_MEDAL_CONDITION 1000</color>"},
        {1000, 5, 19, false, "MEDAL_DESC1_5 : 190%", "<color=green>MEDAL_BUY_ENABLE</color>"},
        {20000, 9, 20, false, "MEDAL_DESC1_9 : 400%", "<color=blue>MEDAL_BUY_MAX</color>"},
        {20000, 4, 20, false, "MEDAL_DESC1_4 : 100%\nMEDAL_DESC2_4 : 100%",
         "<color=blue>MEDAL_BUY_MAX</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("medal " + std::to_string(c.index) + " level " + std::to_string(c.level) +
                     " reputation " + std::to_string(c.reputation));
        GameDataManager::reputation = c.reputation;
        // Levels set by earlier cases stay in place, so each case has to change its own medal
        // without disturbing the reading of another.
        GameDataManager::medalLevels[static_cast<size_t>(c.index)] = c.level;
        const ItemDisplayData d = Row(P::MedalScrollPanel, c.index);
        EXPECT_EQ(d.isLockOn, c.lock);
        EXPECT_EQ(d.desc_1, c.desc1);
        EXPECT_EQ(d.desc_2, c.desc2);
        EXPECT_EQ(d.title, "MEDAL_TITLE_" + std::to_string(c.index));
        EXPECT_EQ(d.imgName, "medal_" + std::to_string(c.index));
        EXPECT_FALSE(d.lv.IsSet());
        EXPECT_TRUE(d.isRightTextOn);
        EXPECT_EQ(d.rightTitle, "MEDAL_RIGHT_TITLE");
        // The count out of 20 is shown on locked medals too, unlike the bonus, which is hidden
        // behind a question mark.
        EXPECT_EQ(d.rightContent, std::to_string(c.level) + " / 20");
        // A single medal cannot be bought from its own row, even where desc_2 says that buying is
        // enabled. The button is on in the MedalBuy row, which is checked after the loop.
        EXPECT_FALSE(d.isButtonOn);
        EXPECT_EQ(d.buttonDesc, "PURCHASE");
        EXPECT_EQ(d.price, SpecDataManager::GetMedalPrice());
        EXPECT_EQ(d.buyType, BuyType::Jewel);
        EXPECT_FALSE(d.isHighlight2ndDesc);
        EXPECT_EQ(d.shopBgColorType, ShopBgColorType::Gray);
    }

    GameDataManager::reputation = 1234567;
    const ItemDisplayData buy = Row(P::MedalScrollPanel, ToInt(MedalType::MedalBuy));
    EXPECT_EQ(buy.desc_1, "MEDAL_DESC1_0");
    // Reputation is written with separators between groups of three digits, so 1234567 becomes
    // 1,234,567.
    EXPECT_EQ(buy.desc_2, "<color=green>REPUTATION : 1,234,567</color>");
    EXPECT_FALSE(buy.isRightTextOn);
    EXPECT_TRUE(buy.isButtonOn);
    EXPECT_FALSE(buy.isLockOn);
    EXPECT_EQ(buy.bgColorStep, 1);
    EXPECT_EQ(buy.shopBgColorType, ShopBgColorType::White);
    EXPECT_EQ(buy.price, SpecDataManager::GetMedalPrice());
}

TEST_F(ItemDisplayDataTest, QuestRowsWithTheirExceptionsAndProgress) {
    GameDataManager::stage = 125;
    // Worked out after the stage is set, so that the expected text and the rows start from the
    // same state.
    const std::string episode = std::to_string(GameUtils::GetQuestConditionEpisode());
    GameDataManager::questCompletion[QuestType::PlayTimeQuest] = 12.5f;
    GameDataManager::questCompletion[QuestType::Enlist] = 3.0f;
    for (int i = 0; i < SpecDataManager::kQuests; ++i) {
        SCOPED_TRACE(ToString(static_cast<QuestType>(i)));
        const std::string n = std::to_string(i + 1);
        const std::string target = std::to_string(SpecDataManager::GetQuestMaxCompletion(i));
        // The table text takes the episode and the target as its arguments, in this order. The
        // target is the same number that ends the progress text in desc_2.
        std::string desc1 = "QUEST_DESC1_" + n + " " + episode + " " + target;
        // Two quests carry a note about an exception, added in brackets after the finished
        // description. For the other quests nothing may follow the target.
        if (i == ToInt(QuestType::MergeRankQuest)) desc1 += " (EXCEPTION_QUEST_MERGE)";
        if (i == ToInt(QuestType::ShowRewardAd)) desc1 += " (EXCEPTION_QUEST_REWARD_ADS)";
        const ItemDisplayData d = Row(P::QuestScrollPanel, i);
        EXPECT_FALSE(d.lv.IsSet());
        EXPECT_EQ(d.imgName, "quest_" + n);
        EXPECT_EQ(d.title, "QUEST_TITLE_" + n);
        EXPECT_EQ(d.desc_1, desc1);
        EXPECT_EQ(d.buttonDesc, "GET_REWARD");
        EXPECT_EQ(d.price, SpecDataManager::GetQuestPrice(i));
        EXPECT_EQ(d.buyType, BuyType::ReceiveJewel);
        // The button is on whatever the progress is, also for a quest that stands at 0 / 1.
        EXPECT_TRUE(d.isButtonOn);
        EXPECT_FALSE(d.isRightTextOn);
    }
    // Progress is a float, but a whole number is written without decimals: 12.5 keeps its fraction
    // and 3.0 becomes 3.
    EXPECT_EQ(Row(P::QuestScrollPanel, ToInt(QuestType::PlayTimeQuest)).desc_2, "12.5 / 2400");
    EXPECT_EQ(Row(P::QuestScrollPanel, ToInt(QuestType::Enlist)).desc_2, "3 / 500");
    EXPECT_EQ(Row(P::QuestScrollPanel, ToInt(QuestType::StageClear)).desc_2, "0 / 1");
}

// Both lists are numbered from 1 in their keys, while the rows count from 0. Presents differ from
// information rows in having a button, a price and a second description.
TEST_F(ItemDisplayDataTest, PresentAndInformationRows) {
    for (int i = 0; i < SpecDataManager::kPresents; ++i) {
        const std::string n = std::to_string(i + 1);
        const ItemDisplayData d = Row(P::PresentScrollPanel, i);
        EXPECT_FALSE(d.lv.IsSet());
        EXPECT_EQ(d.imgName, "present_" + n);
        EXPECT_EQ(d.title, "PRESENT_TITLE_" + n);
        EXPECT_EQ(d.desc_1, "PRESENT_DESC1_" + n);
        EXPECT_EQ(d.desc_2, "PRESENT_DESC2_" + n);
        EXPECT_EQ(d.buttonDesc, "GET_PRESENT");
        EXPECT_EQ(d.price, SpecDataManager::GetPresentPrice(i));
        EXPECT_EQ(d.buyType, BuyType::ReceiveJewel);
        EXPECT_TRUE(d.isButtonOn);
        EXPECT_FALSE(d.isRightTextOn);
    }
    for (int i = 0; i < Rows(P::InfoScrollPanel); ++i) {
        const std::string n = std::to_string(i + 1);
        const ItemDisplayData d = Row(P::InfoScrollPanel, i);
        EXPECT_FALSE(d.lv.IsSet());
        // The second information row takes its picture from the insignia style and the others do
        // not, so it is checked again for another style at the end.
        EXPECT_EQ(d.imgName, i == 1 ? "us_info_2" : "info_" + n);
        EXPECT_EQ(d.title, "INFO_TITLE_" + n);
        EXPECT_EQ(d.desc_1, "INFO_DESC_" + n);
        EXPECT_FALSE(d.desc_2.IsSet());
        // Nothing can be bought here, so the button has no text at all, not even the filler of a
        // new record.
        EXPECT_FALSE(d.buttonDesc.IsSet());
        EXPECT_EQ(d.price, 0);
        EXPECT_FALSE(d.isButtonOn);
        EXPECT_FALSE(d.isHighlight2ndDesc);
    }
    LocalizationText::SetInsigniaTypeCode("KR");
    EXPECT_EQ(Row(P::InfoScrollPanel, 1).imgName, "kr_info_2");
}

// A record that is reused must not keep anything from the row it showed before. A row that forgets
// to write a field passes the other tests, which start from a new record, but fails here when the
// row before it had set that field.
TEST_F(ItemDisplayDataTest, ARefilledRecordEqualsANewOneWhateverItHeldBefore) {
    // States that set the flags a row may leave untouched.
    GameDataManager::itemLevels[0] = 30;
    GameDataManager::isRemoveAdsForeverPurchased = true;
    GameDataManager::upgradeLevels[U::GeneralMobilization] = 2;
    // Collects the rows of all lists first, so that the loops below can pair each row with each
    // other one across the lists, and also with itself.
    std::vector<ScrollItemData> rows;
    for (P type : kLists) {
        for (int i = 0; i < Rows(type); ++i) rows.emplace_back(type, i);
    }
    ItemDisplayData kept;
    for (const ScrollItemData& before : rows) {
        for (const ScrollItemData& row : rows) {
            // The first fill leaves its traces in kept, and the second has to remove them all. Row
            // then gives the same row in a record of its own for comparison.
            SpecDataManager::GetItemDisplayData(before.scrollPanelType, before.index, kept);
            SpecDataManager::GetItemDisplayData(row.scrollPanelType, row.index, kept);
            if (kept != Row(row.scrollPanelType, row.index)) {
                ADD_FAILURE() << ToString(row.scrollPanelType) << " " << row.index << " after "
                              << ToString(before.scrollPanelType) << " " << before.index;
                // One forgotten field would fail for a great many pairs, so the test stops at the
                // first, which already names both rows.
                return;
            }
        }
    }
}
