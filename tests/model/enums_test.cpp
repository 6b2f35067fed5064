/*
 * Pins the names and numbers of the model's enums and the helpers that convert between member,
 * number and text. A template helper runs one round trip over fifteen enums, and fixed tables then
 * spell out names and values that must not drift. The last tests cover the boss timer lookup,
 * whose numbers are not one unbroken range, and EnumArray, which takes a member or its number as
 * the index.
 */
#include "model/enums.h"

#include <gtest/gtest.h>

#include <string>

namespace {
template <NamedEnum E>
void ExpectNamesRoundTrip(int expectedCount) {
    // A failed ASSERT leaves this helper but not the calling test, so the remaining enums are
    // still checked. The count comes first because the loop and the upper bound check depend on
    // it.
    ASSERT_EQ(EnumCount<E>(), expectedCount) << EnumInfo<E>::typeName;
    for (int i = 0; i < EnumCount<E>(); ++i) {
        const E e = static_cast<E>(i);
        const std::string_view name = ToString(e);
        ASSERT_FALSE(name.empty()) << EnumInfo<E>::typeName << " " << i;
        // Two members with the same name would fail here, since a name can parse back to just one
        // of them.
        EXPECT_EQ(ParseEnum<E>(name), e) << name;
        EXPECT_EQ(EnumFromInt<E>(i), e);
    }
    EXPECT_EQ(EnumFromInt<E>(-1), std::nullopt);
    EXPECT_EQ(EnumFromInt<E>(expectedCount), std::nullopt);
    // ToString can give MAX for an end marker and an empty text for an unknown value, so neither
    // may parse back into a member.
    EXPECT_EQ(ParseEnum<E>("MAX"), std::nullopt);
    EXPECT_EQ(ParseEnum<E>(""), std::nullopt);
}
}  // namespace

TEST(EnumsTest, EveryMemberNameParsesBackToItsValue) {
    ExpectNamesRoundTrip<UpgradeLevelType>(26);
    ExpectNamesRoundTrip<ShopType>(16);
    ExpectNamesRoundTrip<QuestType>(9);
    ExpectNamesRoundTrip<PresentType>(4);
    ExpectNamesRoundTrip<MedalType>(10);
    ExpectNamesRoundTrip<BuyType>(5);
    ExpectNamesRoundTrip<ScrollPanelType>(7);
    ExpectNamesRoundTrip<ShopBgColorType>(5);
    ExpectNamesRoundTrip<PackagePurchaseType>(13);
    ExpectNamesRoundTrip<SpecialOperationType>(6);
    ExpectNamesRoundTrip<AcademyToggleStateType>(3);
    ExpectNamesRoundTrip<AimingType>(2);
    ExpectNamesRoundTrip<LanguageType>(13);
    ExpectNamesRoundTrip<Countrytype>(16);
    ExpectNamesRoundTrip<TimeType>(33);
}

TEST(EnumsTest, MaxCountsTheMembersBeforeIt) {
    EXPECT_EQ(ToInt(UpgradeLevelType::MAX), 26);
    EXPECT_EQ(ToInt(ShopType::MAX), 16);
    EXPECT_EQ(ToInt(QuestType::MAX), 9);
    EXPECT_EQ(ToInt(PresentType::MAX), 4);
    EXPECT_EQ(ToInt(MedalType::MAX), 10);
    // MAX has a name although it is not counted as a member, so for MedalType the first value
    // without a name is 11. The last BuyType is 4, so there 5 already gives an empty text.
    EXPECT_EQ(ToString(MedalType::MAX), "MAX");
    EXPECT_EQ(ToString(static_cast<MedalType>(11)), "");
    EXPECT_EQ(ToString(static_cast<BuyType>(5)), "");
    EXPECT_EQ(ToString(static_cast<BuyType>(-1)), "");
}

// Names that leave the program (pool templates, stored codes, analytics) and
// values that index stored arrays.
TEST(EnumsTest, NamesAndValuesThatAreData) {
    // The first two fields hold what the code gives, the last two the literals it must equal.
    // Names are kept as views, so ToString has to return text that outlives the call.
    struct Case {
        std::string_view name;
        int value;
        std::string_view expectedName;
        int expectedValue;
    };
    // A member inserted in front of one of these shifts its number: one more before LuckyBoxStep4
    // would turn 23 into 24, and an index into a stored array would then reach another entry.
    const Case cases[] = {
        {ToString(UpgradeLevelType::TwiceGoldTempLevel),
         ToInt(UpgradeLevelType::TwiceGoldTempLevel), "TwiceGoldTempLevel", 0},
        {ToString(UpgradeLevelType::MobilizationAds), ToInt(UpgradeLevelType::MobilizationAds),
         "MobilizationAds", 18},
        {ToString(UpgradeLevelType::GeneralMobilization),
         ToInt(UpgradeLevelType::GeneralMobilization), "GeneralMobilization", 22},
        {ToString(UpgradeLevelType::LuckyBoxStep4), ToInt(UpgradeLevelType::LuckyBoxStep4),
         "LuckyBoxStep4", 23},
        {ToString(UpgradeLevelType::CriticalPowerLevel),
         ToInt(UpgradeLevelType::CriticalPowerLevel), "CriticalPowerLevel", 25},
        {ToString(ShopType::SeasonalPack), ToInt(ShopType::SeasonalPack), "SeasonalPack", 11},
        {ToString(ShopType::SpecialPromotion), ToInt(ShopType::SpecialPromotion),
         "SpecialPromotion", 15},
        {ToString(QuestType::Training), ToInt(QuestType::Training), "Training", 8},
        {ToString(MedalType::Medal_9), ToInt(MedalType::Medal_9), "Medal_9", 9},
        {ToString(BuyType::ReceiveJewel), ToInt(BuyType::ReceiveJewel), "ReceiveJewel", 4},
        {ToString(ScrollPanelType::TrainingScrollPanel),
         ToInt(ScrollPanelType::TrainingScrollPanel), "TrainingScrollPanel", 0},
        {ToString(ScrollPanelType::MedalScrollPanel), ToInt(ScrollPanelType::MedalScrollPanel),
         "MedalScrollPanel", 6},
        {ToString(ShopBgColorType::NonConsumablePurchased),
         ToInt(ShopBgColorType::NonConsumablePurchased), "NonConsumablePurchased", 4},
        {ToString(PackagePurchaseType::Diamond_2), ToInt(PackagePurchaseType::Diamond_2),
         "Diamond_2", 1},
        {ToString(PackagePurchaseType::None), ToInt(PackagePurchaseType::None), "None", 12},
        {ToString(SpecialOperationType::KillingField), ToInt(SpecialOperationType::KillingField),
         "KillingField", 5},
        {ToString(AcademyToggleStateType::Military), ToInt(AcademyToggleStateType::Military),
         "Military", 2},
        {ToString(AimingType::B), ToInt(AimingType::B), "B", 1},
        {ToString(LanguageType::EN), ToInt(LanguageType::EN), "EN", 0},
        {ToString(LanguageType::HI), ToInt(LanguageType::HI), "HI", 8},
        {ToString(LanguageType::PT), ToInt(LanguageType::PT), "PT", 12},
        {ToString(Countrytype::USMC), ToInt(Countrytype::USMC), "USMC", 2},
        {ToString(Countrytype::KRN), ToInt(Countrytype::KRN), "KRN", 5},
        {ToString(Countrytype::HI), ToInt(Countrytype::HI), "HI", 15},
        {ToString(TimeType::MobilizationOrderActive), ToInt(TimeType::MobilizationOrderActive),
         "MobilizationOrderActive", 17},
        {ToString(TimeType::DisableCloudLoad), ToInt(TimeType::DisableCloudLoad),
         "DisableCloudLoad", 19},
        {ToString(TimeType::JewelDungeon), ToInt(TimeType::JewelDungeon), "JewelDungeon", 26},
        {ToString(TimeType::GoldLuckyBoxClaim), ToInt(TimeType::GoldLuckyBoxClaim),
         "GoldLuckyBoxClaim", 32},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, c.expectedName);
        EXPECT_EQ(c.value, c.expectedValue) << c.expectedName;
    }
}

TEST(EnumsTest, LanguageAndInsigniaCodesInOrder) {
    // Joining the names in numeric order lets one comparison cover spelling, order and count. HI
    // occurs in both enums, as 8 among the languages and 15 among the styles, so a code has
    // meaning only together with its enum.
    std::string languages, styles;
    for (int i = 0; i < EnumCount<LanguageType>(); ++i)
        languages += std::string(ToString(static_cast<LanguageType>(i))) + " ";
    for (int i = 0; i < EnumCount<Countrytype>(); ++i)
        styles += std::string(ToString(static_cast<Countrytype>(i))) + " ";
    EXPECT_EQ(languages, "EN KR JP FR DE RU CN TW HI ES NL IT PT ");
    EXPECT_EQ(styles, "US USN USMC USAF KR KRN JP GB FR DE AU CA RU CN TW HI ");
}

TEST(EnumsTest, BossTimersSkipTheGapAfterBoss12) {
    for (int k = 1; k <= 18; ++k) {
        const auto t = BossTimeType(k);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(t.has_value()) << k;
        EXPECT_EQ(ToString(*t), "Boss" + std::to_string(k));
        // Bosses 1 to 12 use timers 5 to 16 and bosses 13 to 18 use 20 to 25. Timers 17 to 19 have
        // other uses, so plain 4 + k would give boss 13 the number 17, which is
        // MobilizationOrderActive.
        EXPECT_EQ(ToInt(*t), k <= 12 ? 4 + k : 7 + k);
    }
    EXPECT_EQ(BossTimeType(0), std::nullopt);
    EXPECT_EQ(BossTimeType(19), std::nullopt);
}

TEST(EnumsTest, EnumArrayIndexesByMemberAndByNumber) {
    // The size follows from the enum's 9 members, so 8 is the last index. PlayTimeQuest is number
    // 2 and Training is 8: one is written by member and read by number, the other the reverse.
    EnumArray<int, QuestType> a{};
    EXPECT_EQ(a.size(), 9u);
    a[QuestType::PlayTimeQuest] = 7;
    EXPECT_EQ(a[2], 7);
    a[8] = 3;
    EXPECT_EQ(a[QuestType::Training], 3);
}
