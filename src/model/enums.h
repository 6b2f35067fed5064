/*
 * Builds scoped enumerations from X-macro lists: each list macro applies X to its members in
 * order, and TREVANTA_ENUM or TREVANTA_ENUM_WITH_MAX turns the list into a type. Order therefore
 * carries meaning: a member added in the middle renumbers those after it, and with them any array
 * slot or stored number that goes by position. Renaming a member changes the text that name
 * lookups work with. BossTimeType at the end depends on the order of the time list, since it
 * computes a boss timer from fixed offsets instead of looking up its name.
 */
#pragma once
// The enumerations that index the player state, the balance tables, the
// lobby lists, the shop and the reward timers. A member's value is its
// position; a trailing MAX counts the members before it and sizes the arrays
// the enumeration indexes. Names are data (see enum_names.h): list templates
// in the pool, analytics ad types, stored language and insignia codes.

#include "model/enum_names.h"

// The member lists stay as written: clang-format settles on no one layout
// of a macro list (each run moves them again).
// clang-format off
#define TREVANTA_UPGRADE_LEVEL_TYPES(X)                                                            \
    X(TwiceGoldTempLevel)                                                                          \
    X(RemoveAdsTempLevel) X(TotalAttackPowerLevel) X(EarnGoldLevel) X(NCOAcademyLevel)             \
        X(OfficerAcademyLevel) X(MaxCapacityLevel) X(MaxEnlistCountLevel) X(EnlistTimeLevel)       \
            X(SupplyTimeLevel) X(BulletSpeedLevel) X(SupplyQuantityLevel)                          \
                X(MobilizationOrderLevel) X(MobilizationOrderCoolTimeLevel) X(CriticalChanceLevel) \
                    X(OBCLevel) X(OACLevel) X(CSCLevel) X(MobilizationAds) X(LuckyBoxStep1)        \
                        X(LuckyBoxStep2) X(LuckyBoxStep3) X(GeneralMobilization) X(LuckyBoxStep4)  \
                            X(BattalionCommander) X(CriticalPowerLevel)
// Counting from TwiceGoldTempLevel at 0, CriticalPowerLevel is 25 and MAX is 26, so an array sized
// by this type has 26 slots. The lucky box steps are not one run: steps 1 to 3 are 19 to 21,
// GeneralMobilization takes 22 and step 4 is 23, so adding the step number to a base goes wrong at
// step 4. A new member placed last leaves the existing positions alone and raises MAX by one;
// placed anywhere else, it shifts the levels behind it to other slots.
TREVANTA_ENUM_WITH_MAX(UpgradeLevelType, TREVANTA_UPGRADE_LEVEL_TYPES)

#define TREVANTA_SHOP_TYPES(X)                                                           \
    X(RemoveAdsForever)                                                                  \
    X(StarterPack) X(JewelType1) X(JewelType2) X(JewelType3) X(JewelType4) X(JewelType5) \
        X(SpecialPack) X(PremiumPack) X(PlatinumPack) X(BronzePack) X(SeasonalPack)      \
            X(PersonalityEducation) X(StageVIP) X(SpecialWeaponVIP) X(SpecialPromotion)
TREVANTA_ENUM_WITH_MAX(ShopType, TREVANTA_SHOP_TYPES)

#define TREVANTA_QUEST_TYPES(X)                                                   \
    X(MergeRankQuest)                                                             \
    X(DestroyEnemyQuest) X(PlayTimeQuest) X(StageClear) X(ShowRewardAd) X(Enlist) \
        X(DiamondSupplyOperation) X(Ftx) X(Training)
TREVANTA_ENUM_WITH_MAX(QuestType, TREVANTA_QUEST_TYPES)

#define TREVANTA_PRESENT_TYPES(X) \
    X(InitialSupplyPresent) X(QuarvelPresent) X(FacebookLike) X(ShareFriends)
TREVANTA_ENUM_WITH_MAX(PresentType, TREVANTA_PRESENT_TYPES)

#define TREVANTA_MEDAL_TYPES(X)                                                             \
    X(MedalBuy)                                                                             \
    X(Medal_1) X(Medal_2) X(Medal_3) X(Medal_4) X(Medal_5) X(Medal_6) X(Medal_7) X(Medal_8) \
        X(Medal_9)
TREVANTA_ENUM_WITH_MAX(MedalType, TREVANTA_MEDAL_TYPES)

#define TREVANTA_BUY_TYPES(X) X(Coin) X(Jewel) X(Inapp) X(Ads) X(ReceiveJewel)
TREVANTA_ENUM(BuyType, TREVANTA_BUY_TYPES)

#define TREVANTA_SCROLL_PANEL_TYPES(X)                                                 \
    X(TrainingScrollPanel)                                                             \
    X(UpgradeScrollPanel) X(ShopScrollPanel) X(PresentScrollPanel) X(QuestScrollPanel) \
        X(InfoScrollPanel) X(MedalScrollPanel)
TREVANTA_ENUM(ScrollPanelType, TREVANTA_SCROLL_PANEL_TYPES)

#define TREVANTA_SHOP_BG_COLOR_TYPES(X) \
    X(Gray) X(White) X(Purple) X(NonConsumable) X(NonConsumablePurchased)
TREVANTA_ENUM(ShopBgColorType, TREVANTA_SHOP_BG_COLOR_TYPES)

#define TREVANTA_PACKAGE_PURCHASE_TYPES(X)                                                      \
    X(StarterPack)                                                                              \
    X(Diamond_2) X(SpecialPack) X(PremiumPack) X(PlatinumPack) X(BronzePack) X(Seasonal)        \
        X(RemoveAd) X(PersonalityEducation) X(StageVIP) X(SpecialWeaponVIP) X(SpecialPromotion) \
            X(None)
TREVANTA_ENUM(PackagePurchaseType, TREVANTA_PACKAGE_PURCHASE_TYPES)

#define TREVANTA_SPECIAL_OPERATION_TYPES(X) \
    X(None) X(DiamondSupply) X(Ftx) X(GoldSupply) X(BattleOfHonor) X(KillingField)
TREVANTA_ENUM(SpecialOperationType, TREVANTA_SPECIAL_OPERATION_TYPES)

#define TREVANTA_ACADEMY_TOGGLE_STATE_TYPES(X) X(AllTurnOff) X(NCO) X(Military)
TREVANTA_ENUM(AcademyToggleStateType, TREVANTA_ACADEMY_TOGGLE_STATE_TYPES)

#define TREVANTA_AIMING_TYPES(X) X(A) X(B)
TREVANTA_ENUM(AimingType, TREVANTA_AIMING_TYPES)

#define TREVANTA_LANGUAGE_TYPES(X) \
    X(EN) X(KR) X(JP) X(FR) X(DE) X(RU) X(CN) X(TW) X(HI) X(ES) X(NL) X(IT) X(PT)
TREVANTA_ENUM(LanguageType, TREVANTA_LANGUAGE_TYPES)

#define TREVANTA_COUNTRY_TYPES(X)                                                             \
    X(US)                                                                                     \
    X(USN) X(USMC) X(USAF) X(KR) X(KRN) X(JP) X(GB) X(FR) X(DE) X(AU) X(CA) X(RU) X(CN) X(TW) \
        X(HI)
TREVANTA_ENUM(Countrytype, TREVANTA_COUNTRY_TYPES)

// The boss timers are not contiguous: boss k uses 4 + k up to 12, 7 + k from 13.
#define TREVANTA_TIME_TYPES(X)                                                               \
    X(DoubleGoldReward)                                                                      \
    X(RemoveAdsReward) X(Rating) X(JewelReward) X(Retry) X(Boss1) X(Boss2) X(Boss3) X(Boss4) \
        X(Boss5) X(Boss6) X(Boss7) X(Boss8) X(Boss9) X(Boss10) X(Boss11) X(Boss12)           \
            X(MobilizationOrderActive) X(MobilizationReward) X(DisableCloudLoad) X(Boss13)   \
                X(Boss14) X(Boss15) X(Boss16) X(Boss17) X(Boss18) X(JewelDungeon)            \
                    X(MobilizationCoolTime) X(Airdrop) X(Enlist) X(Ftx) X(GoldLuckyBox)      \
                        X(GoldLuckyBoxClaim)
TREVANTA_ENUM(TimeType, TREVANTA_TIME_TYPES)
// clang-format on

// The reward timer of boss k (1 to 18); none for any other number.
constexpr std::optional<TimeType> BossTimeType(int bossNumber) {
    // Five timers, DoubleGoldReward to Retry, fill positions 0 to 4, so boss 1 lands on 5 and boss
    // 12 on 16. The cast checks nothing by itself; the range test is what keeps the result on a
    // Boss member. A member inserted ahead of Boss1 would need both offsets raised.
    if (bossNumber >= 1 && bossNumber <= 12) return static_cast<TimeType>(4 + bossNumber);
    // MobilizationOrderActive, MobilizationReward and DisableCloudLoad sit at 17 to 19, between
    // Boss12 and Boss13, which is why the offset grows by three: boss 13 gives 20 and boss 18
    // gives 25. With the first offset, boss 13 would read MobilizationOrderActive.
    if (bossNumber >= 13 && bossNumber <= 18) return static_cast<TimeType>(7 + bossNumber);
    // Reached for 0, negative numbers and 19 upwards. The argument is the boss number, not its
    // stage number: stage 1,000,003 ends here, while boss 3 gives position 7. Callers must test
    // the result before they use it as an index.
    return std::nullopt;
}
