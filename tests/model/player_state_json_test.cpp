/*
 * Checks the text interface to the static player state: one function dumps it as a JSON object,
 * another parses a string into one named field or array element. The tests write through the
 * setter or straight into the GameDataManager statics and read back through the other side. The
 * fixture is ModelTest under a second name, which resets the process state before each test, so
 * values set in one test do not reach the next. A refusal is judged by two things, its error text
 * and an unchanged dump.
 */
#include "model/player_state_json.h"

#include <gtest/gtest.h>

#include "model_test_support.h"

using G = GameDataManager;
using PlayerStateJsonTest = ModelTest;

TEST_F(PlayerStateJsonTest, DumpHoldsEveryFieldOnceWithArraysAsArrays) {
    const nlohmann::json dump = DumpPlayerState();
    const auto names = PlayerStateFieldNames();
    // A JSON object keeps one entry per key, so a name listed twice would make the dump smaller
    // than the list. With equal sizes and each name found below, the two sets match exactly.
    EXPECT_EQ(dump.size(), names.size());  // no name twice
    for (auto name : names) EXPECT_TRUE(dump.contains(std::string(name))) << name;

    const std::pair<const char*, size_t> arrays[] = {
        {"itemLevels", 49},     {"upgradeLevels", 26},  {"trainingLevels", 40},
        {"medalLevels", 10},    {"questCompletion", 9}, {"presentFlags", 4},
        {"bossClearFlags", 18}, {"rankUnlockFlag", 40}, {"rankAchievementFlag", 21},
    };
    for (auto [name, length] : arrays) {
        // size() of a JSON scalar is 1, so the type is settled before the length is compared.
        ASSERT_TRUE(dump[name].is_array()) << name;
        EXPECT_EQ(dump[name].size(), length) << name;
    }
}

TEST_F(PlayerStateJsonTest, SixtyFourBitValuesAndFloatsDumpAsNumbers) {
    // 4294967296 below is 2^32, which a cut to 32 bits would turn into 0, and 9000000000 does not
    // fit either.
    G::coin = 9000000000LL;
    G::combatPower = -5;
    G::earnedGold = 4294967296LL;
    G::enlistTickGap = 6.9f;
    G::questCompletion[QuestType::PlayTimeQuest] = 0.1f;
    G::academyToggleState = AcademyToggleStateType::NCO;
    const nlohmann::json dump = DumpPlayerState();
    ASSERT_TRUE(dump["coin"].is_number_integer());
    EXPECT_EQ(dump["coin"].get<int64_t>(), 9000000000LL);
    EXPECT_EQ(dump["combatPower"].get<int64_t>(), -5);
    EXPECT_EQ(dump["earnedGold"].get<int64_t>(), 4294967296LL);
    EXPECT_EQ(dump["enlistTickGap"].get<double>(), 6.9);  // the shown value, not 6.900000095...
    // PlayTimeQuest is element 2 of the array.
    EXPECT_EQ(dump["questCompletion"][2].get<double>(), 0.1);
    EXPECT_EQ(dump["academyToggleState"], "NCO");
    // The serialized text is searched too: a float widened to double would print as
    // 6.900000095..., which contains this fragment.
    EXPECT_EQ(dump.dump().find("6.9000"), std::string::npos);
}

TEST_F(PlayerStateJsonTest, SetAcceptsValuesOfTheFieldsType) {
    struct Case {
        const char* field;
        // Empty for a plain field; an array field needs it.
        std::optional<int> index;
        const char* value;
    };
    // Several indices are the last of their array: 48, 25, 3 and 17. A boolean is taken as a word
    // or as 0 or 1, and an enum by member name or by number: "1" for aimingType reads back as
    // AimingType::B.
    const Case cases[] = {
        {"coin", {}, "9000000000"},
        {"jewel", {}, "-3"},
        {"itemLevels", 48, "7"},
        {"trainingLevels", 0, "99"},
        {"upgradeLevels", 25, "999"},
        {"questCompletion", 2, "12.5"},
        {"presentFlags", 3, "true"},
        {"bossClearFlags", 17, "1"},
        {"isSoundOn", {}, "true"},
        {"isBgmOn", {}, "0"},
        {"academyToggleState", {}, "Military"},
        {"aimingType", {}, "1"},
        {"specialOperationType", {}, "KillingField"},
        {"headTime", {}, "2026-01-01 10:00"},
        {"enlistTickGap", {}, "0.2"},
        {"playTime", {}, "-1.5"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_TRUE(SetPlayerStateField(c.field, c.index, c.value, error))
            << c.field << ": " << error;
        EXPECT_TRUE(error.empty()) << error;
    }
    // The values are read back after all the sets, so a set that disturbed another case's field
    // would show here as well.
    EXPECT_EQ(G::coin, 9000000000LL);
    EXPECT_EQ(G::jewel, -3);
    EXPECT_EQ(G::itemLevels[48], 7);
    EXPECT_EQ(G::trainingLevels[0], 99);
    EXPECT_EQ(G::upgradeLevels[UpgradeLevelType::CriticalPowerLevel], 999);
    EXPECT_EQ(G::questCompletion[QuestType::PlayTimeQuest], 12.5f);
    EXPECT_TRUE(G::presentFlags[PresentType::ShareFriends]);
    EXPECT_TRUE(G::bossClearFlags[17]);
    EXPECT_TRUE(G::isSoundOn);
    EXPECT_FALSE(G::isBgmOn);
    EXPECT_EQ(G::academyToggleState, AcademyToggleStateType::Military);
    EXPECT_EQ(G::aimingType, AimingType::B);
    EXPECT_EQ(G::specialOperationType, SpecialOperationType::KillingField);
    EXPECT_EQ(G::headTime, "2026-01-01 10:00");
    EXPECT_EQ(G::enlistTickGap, 0.2f);
    EXPECT_EQ(G::playTime, -1.5f);
}

TEST_F(PlayerStateJsonTest, SetRefusesWithAReasonAndChangesNothing) {
    struct Case {
        const char* field;
        std::optional<int> index;
        const char* value;
        const char* reason;
    };
    // The range comes from the field's type: 9000000000 is fine for coin above but refused for
    // jewel. Array limits are tried one step outside, -1 and 49 for 49 elements. The standard
    // parsers read nan and inf as numbers, so these need a refusal of their own.
    const Case cases[] = {
        {"gold", {}, "1", "unknown field 'gold'"},
        {"", {}, "1", "unknown field"},
        {"jewel", {}, "9000000000", "not a 32-bit integer"},
        {"jewel", {}, "12x", "not a 32-bit integer"},
        {"jewel", {}, "", "not a 32-bit integer"},
        {"coin", {}, "1.5", "not a 64-bit integer"},
        {"coin", 0, "1", "coin is not an array"},
        {"itemLevels", {}, "1", "itemLevels is an array"},
        {"itemLevels", 49, "1", "index 49 is outside itemLevels[0..48]"},
        {"itemLevels", -1, "1", "index -1 is outside itemLevels[0..48]"},
        {"rankAchievementFlag", 21, "1", "outside rankAchievementFlag[0..20]"},
        {"isSoundOn", {}, "yes", "not a boolean"},
        {"enlistTickGap", {}, "nan", "not a finite number"},
        {"questCompletion", 0, "inf", "not a finite number"},
        {"academyToggleState", {}, "3", "no member of AcademyToggleStateType"},
        {"aimingType", {}, "MAX", "no member of AimingType"},
        {"specialOperationType", {}, "none", "no member of SpecialOperationType"},
    };
    // One snapshot serves all the cases: a refused set that still wrote to a dumped field would
    // make the last comparison differ.
    const nlohmann::json before = DumpPlayerState();
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SetPlayerStateField(c.field, c.index, c.value, error))
            << c.field << " " << c.value;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.field << ": got '" << error << "'";
    }
    EXPECT_EQ(DumpPlayerState(), before);
}
