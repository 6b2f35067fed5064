/*
 * Checks how text look-ups, stored country codes and insignia picture names behave against small
 * XML tables. The fixture writes a language table and an insignia table into the harness's data
 * directory, and a look-up reads the table if that has not been done yet, so a test can still swap
 * a file before its first look-up. After that, a changed file shows only once the loaded state is
 * reset. Loads are observed through counts of log messages, and the picture name tests pass the
 * style explicitly or take it from the current insignia type.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "model/game_utils.h"
#include "model/localization_text.h"
#include "platform/core/resources.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"

namespace {

// Each entry sets up one case: a key without KR, an empty EN, a repeated key, a repeated code
// inside one key, and escaped markup. The Note shares its name with a real entry, so reading it by
// mistake would show up as a duplicate of REWARD. RANK_20 is a decoy, since that rank must come
// from the insignia table.
const char* kLanguageTable = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- interface texts -->
<LocalizationText>
  <Texts>
    <TextKey name="REWARD"><EN>Reward</EN><KR>보상</KR><FR>Récompense</FR></TextKey>
    <TextKey name="ONLY_EN"><EN>English only</EN></TextKey>
    <Note name="REWARD"><EN>not an entry</EN></Note>
    <TextKey name="EMPTY"><EN></EN><KR>비어 있지 않음</KR></TextKey>
    <TextKey name="TWICE"><EN>first</EN></TextKey>
    <TextKey name="TWICE"><EN>second</EN></TextKey>
    <TextKey name="RANK_20"><EN>Wrong table</EN></TextKey>
    <TextKey name="RANK_21"><EN>Second Lieutenant</EN></TextKey>
    <TextKey name="FIRST_WINS"><EN>one</EN><EN>two</EN></TextKey>
    <TextKey name="ESCAPED"><EN>&lt;color=green&gt;Go&lt;/color&gt; &amp; win</EN></TextKey>
  </Texts>
</LocalizationText>
)";

// Codes here are insignia types such as US, not languages. RANK_21 mirrors the decoy of the
// language table: finding its text means the rank was looked up on the wrong side of the split.
const char* kInsigniaTable = R"(<?xml version="1.0" encoding="utf-8"?>
<InsigniaText>
  <Texts>
    <TextKey name="RANK_20"><US>General</US><KR>대장</KR></TextKey>
    <TextKey name="RANK_21"><US>Wrong table</US></TextKey>
    <TextKey name="INSIGNIA_NAME"><US>U.S. Army</US><KR>대한민국 육군</KR></TextKey>
  </Texts>
</InsigniaText>
)";

class LocalizationTest : public ::testing::Test {
  protected:
    // Both tables must be in place before the first look-up, which reads them from this root.
    void SetUp() override {
        Resources::SetRoot(h.dataDir());
        Write("LocalizationText", kLanguageTable);
        Write("InsigniaText", kInsigniaTable);
    }

    // Replaces the whole file. The stream closes when the function returns, so the text is
    // complete on disk for the next look-up; binary mode keeps the bytes as given.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream out(h.dataDir() + "/" + name + ".xml", std::ios::binary | std::ios::trunc);
        out << text;
    }
    // The colon and space matter: fault messages such as "LocalizationText is not readable XML" do
    // not match and so are not counted as loads.
    size_t LanguageLoads() const { return h.LogCount("LocalizationText: "); }
    size_t InsigniaLoads() const { return h.LogCount("InsigniaText: "); }

    Harness h;
};

}  // namespace

TEST_F(LocalizationTest, StartsInEnglishWithUsInsignia) {
    EXPECT_EQ(LocalizationText::GetLanguage(), "EN");
    EXPECT_EQ(LocalizationText::GetInsgniaType(), "US");
    EXPECT_EQ(LocalizationText::GetText("REWARD"), "Reward");
    EXPECT_EQ(LocalizationText::GetInsigniaText("INSIGNIA_NAME"), "U.S. Army");
}

TEST_F(LocalizationTest, MissingKeysAndEntriesWithoutTheCodeGiveNoText) {
    EXPECT_EQ(LocalizationText::GetText("NO_SUCH_KEY"), "");
    // The failed look-up above must not have added an empty entry, as operator[] on a standard map
    // would.
    EXPECT_EQ(LocalizationText::Content().count("NO_SUCH_KEY"), 0u);
    LocalizationText::SetLanguage("KR");
    EXPECT_EQ(LocalizationText::GetText("REWARD"), "보상");
    EXPECT_EQ(LocalizationText::GetText("ONLY_EN"), "");  // no KR child: no entry
    EXPECT_EQ(LocalizationText::Content().count("ONLY_EN"), 0u);
}

TEST_F(LocalizationTest, FaultsOfTheTableShowAsMarkers) {
    // An EN child that exists but is empty gives a marker, unlike a missing child, which gives no
    // entry at all.
    EXPECT_EQ(LocalizationText::GetText("EMPTY"), "No Text for EMPTY found");
    // The marker replaces the text altogether, so neither "first" nor "second" survives.
    EXPECT_EQ(LocalizationText::GetText("TWICE"),
              "TWICE has been found multiple times in the XML allowed only once!");
    // Loading went on past both faults.
    EXPECT_EQ(LocalizationText::GetText("RANK_21"), "Second Lieutenant");
    // Other elements beside the entries are skipped; the first child of a code wins.
    EXPECT_EQ(LocalizationText::GetText("FIRST_WINS"), "one");
    EXPECT_EQ(LocalizationText::GetText("ESCAPED"), "<color=green>Go</color> & win");
    // The fault belongs to one language only: the same key has a proper KR text.
    LocalizationText::SetLanguage("KR");
    EXPECT_EQ(LocalizationText::GetText("EMPTY"), "비어 있지 않음");
}

TEST_F(LocalizationTest, TheRootIsTheDocumentElementWhateverComesBeforeIt) {
    const std::string body =
        "<Root><Texts><TextKey name=\"K\"><EN>found</EN></TextKey></Texts></Root>";
    // The cases put different things before this body or inside its root. A reader that took the
    // first node of the document, or the first child of the root, would land on a declaration or
    // comment instead.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no declaration", body},
        {"declaration", "<?xml version=\"1.0\"?>\n" + body},
        {"declaration and comment", "<?xml version=\"1.0\"?>\n<!-- c -->\n" + body},
        {"comment only", "<!-- c -->" + body},
        {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + body},
        {"comment before the container",
         "<Root><!-- c --><Texts><TextKey name=\"K\"><EN>found</EN></TextKey></Texts></Root>"},
    };
    for (const auto& c : cases) {
        // Without the reset, the table from the previous case would still be loaded and the new
        // file would not be read.
        LocalizationText::ResetForTests();
        Write("LocalizationText", c.text);
        EXPECT_EQ(LocalizationText::GetText("K"), "found") << c.what;
    }
}

TEST_F(LocalizationTest, UnreadableTableIsLoggedAndLeftEmpty) {
    // No reset is needed here because nothing has been looked up yet in this test.
    Write("LocalizationText", "<Root><Texts><TextKey name=\"K\"><EN>open");
    EXPECT_EQ(LocalizationText::GetText("K"), "");
    EXPECT_TRUE(h.LogContains("LocalizationText is not readable XML"));
    Write("LocalizationText", "<Root/>");
    // The failed load above still counts as done, so the second file is read only after a reset.
    LocalizationText::ResetForTests();
    EXPECT_EQ(LocalizationText::GetText("K"), "");
    EXPECT_TRUE(h.LogContains("LocalizationText has no container of text entries"));
}

TEST_F(LocalizationTest, InnerTextOfNestedAndDeeplyNestedElements) {
    std::string deep = "<Root><Texts><TextKey name=\"DEEP\"><EN>start";
    // Deep enough that walking the elements with one call per level could exhaust the stack.
    constexpr int kDepth = 40000;
    for (int i = 0; i < kDepth; ++i) deep += "<a>";
    deep += "middle";
    for (int i = 0; i < kDepth; ++i) deep += "</a>";
    deep +=
        "end</EN></TextKey>"
        "<TextKey "
        "name=\"MIXED\"><EN>a<b>b<c>c</c><e/>d</b><![CDATA[<e>]]><f><g/></f>e</EN></TextKey>"
        "<TextKey name=\"AFTER\"><EN>still read</EN></TextKey></Texts></Root>";
    Write("LocalizationText", deep);
    EXPECT_EQ(LocalizationText::GetText("DEEP"), "startmiddleend");
    // Text is joined in document order across all levels: a, b, c, then d after the empty element,
    // then the CDATA content taken literally as <e>, nothing from f and g, and the last e.
    EXPECT_EQ(LocalizationText::GetText("MIXED"), "abcd<e>e");
    // Shows that reading resumes at the right level after the deep and mixed entries.
    EXPECT_EQ(LocalizationText::GetText("AFTER"), "still read");
}

// Ranks up to 20 follow the insignia type and ranks from 21 follow the language, so changing the
// insignia type alters only the first.
TEST_F(LocalizationTest, RankNamesSplitBetweenTheTablesAt20And21) {
    EXPECT_EQ(LocalizationText::GetRankText(20), "General");
    EXPECT_EQ(LocalizationText::GetRankText(21), "Second Lieutenant");
    LocalizationText::SetInsigniaType("KR");
    EXPECT_EQ(LocalizationText::GetRankText(20), "대장");
    EXPECT_EQ(LocalizationText::GetRankText(21),
              "Second Lieutenant");  // the language did not change
}

TEST_F(LocalizationTest, SettingTheSameCodeStoresItButDoesNotReload) {
    EXPECT_EQ(LocalizationText::GetText("REWARD"), "Reward");
    // Baseline for the counts below; an ASSERT because they mean nothing if it is off.
    ASSERT_EQ(LanguageLoads(), 1u);
    LocalizationText::SetLanguage("EN");
    // The code is stored even though it was already current, while the load count stays at one.
    EXPECT_EQ(PlayerPrefs::GetString("COUNTRY"), "EN");
    EXPECT_EQ(LanguageLoads(), 1u);
    LocalizationText::SetLanguage("FR");
    EXPECT_EQ(PlayerPrefs::GetString("COUNTRY"), "FR");
    // No look-up happened since the change, so SetLanguage itself reloads the table.
    EXPECT_EQ(LanguageLoads(), 2u);
    EXPECT_EQ(LocalizationText::GetText("REWARD"), "Récompense");

    EXPECT_EQ(LocalizationText::GetInsigniaText("RANK_20"), "General");
    ASSERT_EQ(InsigniaLoads(), 1u);
    LocalizationText::SetInsigniaType("US");
    EXPECT_EQ(PlayerPrefs::GetString("INSIGNIA_TYPE"), "US");
    EXPECT_EQ(InsigniaLoads(), 1u);
    LocalizationText::SetInsigniaType("KR");
    EXPECT_EQ(InsigniaLoads(), 2u);
}

TEST_F(LocalizationTest, AnEmptyTableIsNotReadAgainAtEveryLookUp) {
    LocalizationText::SetLanguage("HI");  // no entry has an HI text
    // Taken after the change of language, which has already read the table. An empty result must
    // count as loaded; treating emptiness as "not read yet" would raise this count at each look-up
    // below.
    const size_t loads = LanguageLoads();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(LocalizationText::GetText("REWARD"), "");
    EXPECT_TRUE(LocalizationText::Content().empty());
    EXPECT_EQ(LanguageLoads(), loads);
    // A change of code reads it again.
    LocalizationText::SetLanguage("EN");
    EXPECT_EQ(LocalizationText::GetText("REWARD"), "Reward");
}

TEST_F(LocalizationTest, StoredCodesApplyWhenKnownElseTheDefault) {
    struct Case {
        const char* storedLanguage;  // nullptr: absent
        const char* storedInsignia;
        const char* language;
        const char* insignia;
        // One flag for both codes: true as soon as either stored value is rejected.
        bool logged;
    };
    // The two codes are judged separately: with XX and USMC stored, the language falls back to KR
    // but USMC stays. Matching is case-sensitive, so "fr" is replaced too. Absent codes take the
    // default without a log message.
    const Case cases[] = {
        {nullptr, nullptr, "KR", "KR", false}, {"FR", "GB", "FR", "GB", false},
        {"XX", "USMC", "KR", "USMC", true},    {"fr", "", "KR", "KR", true},
        {"EN", "ZZ", "EN", "KR", true},
    };
    for (const Case& c : cases) {
        // Preferences, loaded state and log all outlive a loop pass, so each is cleared before the
        // next case is stored.
        PlayerPrefs::ResetForTests();
        LocalizationText::ResetForTests();
        h.ClearLog();
        if (c.storedLanguage) PlayerPrefs::SetString("COUNTRY", c.storedLanguage);
        if (c.storedInsignia) PlayerPrefs::SetString("INSIGNIA_TYPE", c.storedInsignia);
        LocalizationText::ApplyStoredOrDefault("KR", "KR");
        EXPECT_EQ(LocalizationText::GetLanguage(), c.language);
        EXPECT_EQ(LocalizationText::GetInsgniaType(), c.insignia);
        // The code in effect is also written back, so a rejected value does not remain in the
        // preferences.
        EXPECT_EQ(PlayerPrefs::GetString("COUNTRY"), c.language);
        EXPECT_EQ(PlayerPrefs::GetString("INSIGNIA_TYPE"), c.insignia);
        EXPECT_EQ(h.LogContains("is no known code"), c.logged);
    }
    // A replaced bad code leaves working texts.
    PlayerPrefs::ResetForTests();
    LocalizationText::ResetForTests();
    PlayerPrefs::SetString("COUNTRY", "Klingon");
    LocalizationText::ApplyStoredOrDefault("EN", "US");
    EXPECT_EQ(LocalizationText::GetText("REWARD"), "Reward");
}

TEST(InsigniaImageNamesTest, RankPicturesByStyle) {
    struct Case {
        const char* style;
        int rank;
        const char* name;
    };
    // Some styles have pictures of their own for part of the ranks only. USMC 9 gives us3_rank_9
    // but USMC 10 falls back to us_rank_10; KRN falls back to kr for 5 and 8 and returns to kr2 at
    // 9. Unknown, empty or lower-case styles use us.
    const Case cases[] = {
        {"US", 1, "us_rank_1"},    {"US", 20, "us_rank_20"},   {"USN", 7, "us2_rank_7"},
        {"USMC", 9, "us3_rank_9"}, {"USMC", 10, "us_rank_10"}, {"USAF", 1, "us4_rank_1"},
        {"USAF", 9, "us4_rank_9"}, {"USAF", 10, "us_rank_10"}, {"KR", 13, "kr_rank_13"},
        {"KRN", 4, "kr2_rank_4"},  {"KRN", 5, "kr_rank_5"},    {"KRN", 8, "kr_rank_8"},
        {"KRN", 9, "kr2_rank_9"},  {"KRN", 20, "kr2_rank_20"}, {"JP", 3, "jp_rank_3"},
        {"GB", 3, "gb_rank_3"},    {"HI", 11, "hi_rank_11"},   {"TW", 2, "tw_rank_2"},
        {"XX", 3, "us_rank_3"},    {"", 3, "us_rank_3"},       {"kr", 3, "us_rank_3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtils::GetRankImageNameByLang(c.rank, c.style), c.name)
            << c.style << " " << c.rank;
    }
    // From rank 21 on the style no longer matters. The loop casts each index to Countrytype, so a
    // newly added value is covered as long as the values run from 0 without gaps.
    for (int i = 0; i < EnumCount<Countrytype>(); ++i) {
        const std::string_view style = ToString(static_cast<Countrytype>(i));
        EXPECT_EQ(GameUtils::GetRankImageNameByLang(21, style), "un_rank_21");
        EXPECT_EQ(GameUtils::GetRankImageNameByLang(25, style), "un_rank_25");
        EXPECT_EQ(GameUtils::GetRankImageNameByLang(40, style), "un_rank_40");
    }
}

TEST(InsigniaImageNamesTest, UpgradeAndInfoPicturesByStyle) {
    struct Case {
        const char* style;
        int n;
        const char* upgrade;
        const char* info;
    };
    // The fallback depends on the index for upgrade pictures but not for info pictures: USMC gives
    // us3_upgrade_5, then us_upgrade_6, with us3_info_2 both times. KRN goes the other way, using
    // kr at 5 and kr2 from 6.
    const Case cases[] = {
        {"US", 5, "us_upgrade_5", "us_info_2"},      {"USN", 16, "us2_upgrade_16", "us2_info_2"},
        {"USMC", 5, "us3_upgrade_5", "us3_info_2"},  {"USMC", 6, "us_upgrade_6", "us3_info_2"},
        {"USAF", 5, "us4_upgrade_5", "us4_info_2"},  {"USAF", 25, "us_upgrade_25", "us4_info_2"},
        {"KR", 5, "kr_upgrade_5", "kr_info_2"},      {"KRN", 5, "kr_upgrade_5", "kr2_info_2"},
        {"KRN", 6, "kr2_upgrade_6", "kr2_info_2"},   {"KRN", 16, "kr2_upgrade_16", "kr2_info_2"},
        {"KRN", 18, "kr2_upgrade_18", "kr2_info_2"}, {"KRN", 25, "kr2_upgrade_25", "kr2_info_2"},
        {"FR", 17, "fr_upgrade_17", "fr_info_2"},    {"CA", 5, "ca_upgrade_5", "ca_info_2"},
        {"XX", 5, "us_upgrade_5", "us_info_2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtils::GetUpgradeIndexImageNameByLang(c.n, c.style), c.upgrade)
            << c.style << " " << c.n;
        EXPECT_EQ(GameUtils::GetInfo2ImageNameByLang(c.style), c.info) << c.style;
    }
}

TEST_F(LocalizationTest, PictureNamesFollowTheCurrentStyle) {
    // KRN with rank 4 and upgrade 6 yields kr2 names, which neither the starting US style nor the
    // kr fallback would produce.
    LocalizationText::SetInsigniaType("KRN");
    EXPECT_EQ(GameUtils::GetRankImageNameByLang(4), "kr2_rank_4");
    EXPECT_EQ(GameUtils::GetUpgradeIndexImageNameByLang(6), "kr2_upgrade_6");
    EXPECT_EQ(GameUtils::GetInfo2ImageNameByLang(), "kr2_info_2");
}
