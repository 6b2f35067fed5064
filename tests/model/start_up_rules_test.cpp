/*
 * Checks the start-up rules that choose an interface language and an insignia style. The system
 * language alone gives a default for both. For English and Traditional Chinese an IP lookup
 * applies as well: its answer yields a country code, and the code together with the language gives
 * the insignia style. The rules are called directly with plain values, so no fixture is needed.
 */
#include "model/start_up_rules.h"

#include <gtest/gtest.h>

TEST(StartUpRulesTest, DefaultsFollowTheSystemLanguageTable) {
    // Language and insignia are separate columns: Spanish, Dutch, Italian and Portuguese have an
    // interface of their own but take the US insignia.
    const struct {
        SystemLanguage language;
        const char* interface;
        const char* insignia;
    } cases[] = {
        {SystemLanguage::English, "EN", "US"},
        {SystemLanguage::Korean, "KR", "KR"},
        {SystemLanguage::Japanese, "JP", "JP"},
        {SystemLanguage::ChineseSimplified, "CN", "CN"},
        {SystemLanguage::Russian, "RU", "RU"},
        {SystemLanguage::French, "FR", "FR"},
        {SystemLanguage::German, "DE", "DE"},
        {SystemLanguage::ChineseTraditional, "TW", "TW"},
        {SystemLanguage::Spanish, "ES", "US"},
        {SystemLanguage::Dutch, "NL", "US"},
        {SystemLanguage::Italian, "IT", "US"},
        {SystemLanguage::Portuguese, "PT", "US"},
        // Hindi is a language of the tables, never a default.
        {SystemLanguage::Hindi, "EN", "US"},
        {SystemLanguage::Other, "EN", "US"},
        {SystemLanguage::Unknown, "EN", "US"},
    };
    for (const auto& c : cases) {
        const StartUpDefaults d = DefaultsForSystemLanguage(c.language);
        EXPECT_EQ(d.language, c.interface) << SystemLanguageName(c.language);
        EXPECT_EQ(d.insignia, c.insignia) << SystemLanguageName(c.language);
    }
}

TEST(StartUpRulesTest, OnlyEnglishAndTraditionalChineseAskTheIpLookup) {
    // Walks the enum by value from 0 up to and including Other; a member numbered above Other
    // would not be visited.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Other); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        const bool expected =
            language == SystemLanguage::English || language == SystemLanguage::ChineseTraditional;
        EXPECT_EQ(IpLookupApplies(language), expected) << SystemLanguageName(language);
    }
}

TEST(StartUpRulesTest, TheCountryIsTheThirdFieldOfALongEnoughAnswer) {
    const struct {
        const char* body;
        // nullopt means there was no third field, an empty string that the field was there but
        // empty. Two semicolons are enough for three fields, so ";;" gives an empty country while
        // a single semicolon gives nullopt.
        std::optional<std::string> country;
    } cases[] = {
        {"", std::nullopt},
        {"x", std::nullopt},           // under 2 characters
        {"1.2.3.4;GB", std::nullopt},  // two fields
        {"1.2.3.4;GB;GBR", "GBR"},     // exactly three
        {"1.2.3.4;GB;GBR;United Kingdom", "GBR"},
        {";;", ""},                     // three empty fields
        {"1.2.3.4;CA;CAN\n", "CAN\n"},  // the field as it stands
    };
    for (const auto& c : cases) EXPECT_EQ(CountryFromIpAnswer(c.body), c.country) << c.body;
}

TEST(StartUpRulesTest, CountryCodesMapToStylesByTheSystemLanguage) {
    using L = SystemLanguage;
    const struct {
        L language;
        const char* code;
        // nullopt is the result for languages that do not use the lookup, even with a code that
        // English maps, such as GBR under Korean. For the two that do, other codes give the
        // language's own style: KOR gives US for English, GBR gives TW for Traditional Chinese.
        std::optional<std::string_view> style;
    } cases[] = {
        {L::English, "GBR", "GB"},
        {L::English, "CAN", "CA"},
        {L::English, "AUS", "AU"},
        {L::English, "USA", "US"},
        {L::English, "KOR", "US"},
        {L::English, "", "US"},
        {L::ChineseTraditional, "HKG", "CN"},
        {L::ChineseTraditional, "TWN", "TW"},
        {L::ChineseTraditional, "GBR", "TW"},
        {L::Korean, "GBR", std::nullopt},
        {L::Spanish, "ESP", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsigniaForCountry(c.language, c.code), c.style)
            << SystemLanguageName(c.language) << " " << c.code;
}
