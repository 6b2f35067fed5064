/*
 * Checks how the player's state, held in static fields, goes to a preference store and comes back.
 * A table lists the stored keys in load order with their types and entry counts, and tests compare
 * what is written and in which order against it. Most tests put values in the store, start a new
 * run over it and look at the fields and the log. A save takes effect once the load has run and
 * the launch flag gives true, so a new run sets the flag and loads. Damaged values are repaired
 * field by field, and the rest still loads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/game_data_manager.h"
#include "model/local_data_manager.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"

namespace {

using G = GameDataManager;
using U = UpgradeLevelType;

// Coin is a kind of its own because it has two keys, an older 32-bit one under the plain name and
// a 64-bit one with LONG appended.
enum class Kind { Int, Long, Float, Bool, Text, Coin };

// With one entry the key is used as it stands. With more, the plain key is absent from the store,
// and entry 39, for example, sits under the key followed by 39.
struct KeyRow {
    const char* key;
    Kind kind;
    int entries;  // flag arrays store one key per entry: key + index
};

// The stored format, row by row in load order.
const KeyRow kKeys[] = {
    {"EUlppXQKqT", Kind::Int, 1},    // 1
    {"ftgkuhCeRG", Kind::Int, 1},    // 2
    {"jsDzxjQqsQ", Kind::Int, 1},    // 3
    {"bsXtwMzjzW", Kind::Int, 1},    // 4
    {"NTTEAgmOTt", Kind::Int, 1},    // 5
    {"vAncCegTnp", Kind::Int, 1},    // 6
    {"GlkQLgqGUZ", Kind::Int, 1},    // 7
    {"BCVyzKyjgf", Kind::Int, 1},    // 8
    {"keQcFIERAQ", Kind::Int, 1},    // 9
    {"mgzUuECVng", Kind::Int, 1},    // 10
    {"biNXQfLgYq", Kind::Int, 1},    // 11
    {"YeafSrYKHy", Kind::Int, 1},    // 12
    {"WIjTAnSOWp", Kind::Int, 1},    // 13
    {"kMalmTmrgS", Kind::Int, 1},    // 14
    {"eMlpWzHGPy", Kind::Int, 1},    // 15
    {"scQVNGwpuD", Kind::Int, 1},    // 16
    {"NazrZDjknR", Kind::Int, 1},    // 17
    {"nLSjgjmTaz", Kind::Int, 1},    // 18
    {"PgVVYhsaFo", Kind::Int, 1},    // 19
    {"KBcqHtdIki", Kind::Int, 1},    // 20
    {"EUjGtnYMmj", Kind::Int, 1},    // 21
    {"OjITcCcBip", Kind::Int, 1},    // 22
    {"xhiBXMxXFV", Kind::Long, 1},   // 23
    {"REQjHLZgKE", Kind::Coin, 1},   // 24
    {"ItRvIBwbKx", Kind::Int, 1},    // 25
    {"mYnjDfzghS", Kind::Int, 1},    // 26
    {"kpSxiqRAhq", Kind::Int, 1},    // 27
    {"iskwBlrHfQ", Kind::Float, 1},  // 28
    {"AGNWgphcDp", Kind::Int, 1},    // 29
    {"xsNEiAQAXW", Kind::Float, 1},  // 30
    {"KmjELXwnIw", Kind::Float, 1},  // 31
    {"pTkhbNhwdE", Kind::Int, 1},    // 32
    {"lACJSyfbrd", Kind::Int, 1},    // 33
    {"hIfBPzQMXf", Kind::Text, 1},   // 34
    {"RkpjyDduSa", Kind::Text, 1},   // 35
    {"qjcCbyXiFn", Kind::Bool, 1},   // 36
    {"QkIdBduhXH", Kind::Bool, 1},   // 37
    {"YRnczcjTIj", Kind::Bool, 1},   // 38
    {"JnpoRfJzqu", Kind::Bool, 1},   // 39
    {"HEIfDairDy", Kind::Bool, 1},   // 40
    {"DKbUvPxoGY", Kind::Bool, 1},   // 41
    {"ywAEMUKdCu", Kind::Bool, 1},   // 42
    {"JaVmeJXwdt", Kind::Bool, 1},   // 43
    {"aNnljQvLHx", Kind::Bool, 1},   // 44
    {"XqnIwrQKCU", Kind::Bool, 1},   // 45
    {"AnpsSgtcaG", Kind::Bool, 1},   // 46
    {"fojvaJFDXC", Kind::Bool, 1},   // 47
    {"mjeFKvkXek", Kind::Bool, 1},   // 48
    {"kpgTupiCFX", Kind::Bool, 1},   // 49
    {"zhgFXkKBvy", Kind::Bool, 1},   // 50
    {"SpbYTzfobP", Kind::Bool, 1},   // 51
    {"HTDnhXAhrk", Kind::Bool, 1},   // 52
    {"PGAweuStpn", Kind::Bool, 1},   // 53
    {"LdRWaDTygk", Kind::Bool, 1},   // 54
    {"nCocDKjuAj", Kind::Bool, 1},   // 55
    {"atmNOXLoGN", Kind::Bool, 1},   // 56
    {"yIBzCaoanO", Kind::Float, 1},  // 57
    {"DXiUjhLpoE", Kind::Float, 1},  // 58
    {"DrIWykfTgt", Kind::Float, 1},  // 59
    {"dgvUdmtlwR", Kind::Float, 1},  // 60
    {"TpWpQINgJV", Kind::Float, 1},  // 61
    {"MnawMHbZdF", Kind::Float, 1},  // 62
    {"bqQkqvQjZj", Kind::Float, 1},  // 63
    {"UBLLeIGuLM", Kind::Float, 1},  // 64
    {"yVOoPecWkV", Kind::Float, 1},  // 65
    {"cXTDeiwxCu", Kind::Int, 40},   // 66
    {"PyOyJjyKLo", Kind::Int, 21},   // 67
    {"KLrOPVFiEm", Kind::Bool, 1},   // 68
    {"HJqwQIUdYS", Kind::Bool, 1},   // 69
    {"FeIKjlpYXH", Kind::Bool, 1},   // 70
    {"uKIBdPijel", Kind::Bool, 18},  // 71
    {"LEyPmIgAmk", Kind::Int, 1},    // 72
    {"sZNhpwwvvc", Kind::Int, 1},    // 73
    {"LMvylzNaNZ", Kind::Int, 1},    // 74
    {"ZWVuqepUOX", Kind::Int, 1},    // 75
    {"SugJFdPMKC", Kind::Int, 1},    // 76
    {"lzkNzbIomy", Kind::Int, 1},    // 77
    {"bxQcFgIyuj", Kind::Int, 1},    // 78
    {"FpsHMjWOvj", Kind::Int, 1},    // 79
    {"jpMxObScQv", Kind::Int, 1},    // 80
    {"HrQvRaxmOi", Kind::Int, 1},    // 81
    {"fjOegNLAWz", Kind::Int, 1},    // 82
    {"xQwYRgNQCI", Kind::Int, 1},    // 83
};

// Whether the key holds a value of the given type: a read of a key stored
// under another type gives the caller's default.
bool StoredAs(const std::string& key, Kind kind) {
    // Reads the key twice with different defaults. If it holds a value of this type, both reads
    // give that value and agree; if it is absent or of another type, each gives its own default
    // and they differ.
    switch (kind) {
        case Kind::Int:
            return PlayerPrefs::GetInt(key, -7) == PlayerPrefs::GetInt(key, -8);
        case Kind::Long:
        case Kind::Coin:
            return PlayerPrefs::GetLong(key, -7) == PlayerPrefs::GetLong(key, -8);
        case Kind::Float:
            return PlayerPrefs::GetFloat(key, -7.0f) == PlayerPrefs::GetFloat(key, -8.0f);
        case Kind::Bool:
            // A bool has just two values, so they serve as the two defaults. A stored value makes
            // both reads agree, whichever it is.
            return PlayerPrefs::GetBool(key, false) == PlayerPrefs::GetBool(key, true);
        case Kind::Text:
            return PlayerPrefs::GetString(key, "a") == PlayerPrefs::GetString(key, "b");
    }
    // Reached for a value outside the enum, as each named kind returns inside the switch.
    return false;
}

// Builds the expected text apart from StringifyArrToStr, so that a mistake there cannot cancel
// itself out in the comparison.
std::string Join(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

// Copies the fixed-size array into a vector, which can be compared with the expected boards of the
// tests and outlives a reset of the static fields.
std::vector<int> Board() {
    return {G::itemLevels.begin(), G::itemLevels.end()};
}
std::vector<int> Training() {
    return {G::trainingLevels.begin(), G::trainingLevels.end()};
}

// The board has 49 cells, and a new player begins with two units of rank 1, in cells 2 and 4.
// Cells that a stored board does not cover take their values from here.
std::vector<int> DefaultBoard() {
    std::vector<int> board(49, 0);
    board[2] = 1;
    board[4] = 1;
    return board;
}

class LocalSaveTest : public ::testing::Test {
  protected:
    // An empty store and a new run, for each case of a table (the harness
    // gives each test a new process's state).
    static void StartOver() {
        // Clears the store as well as the static state. Without it, a case would find the keys and
        // fields left by the one before.
        PlayerPrefs::ResetForTests();
        G::ResetForTests();
        LocalDataManager::ResetForTests();
    }
    // A new run of the game on the same store.
    static void Relaunch() {
        // Leaves the store alone, which is what makes it a new run and not a new player. The
        // launch flag is set after the reset and before any save, and the load comes last, so that
        // a test may save right afterwards.
        G::ResetForTests();
        LocalDataManager::ResetForTests();
        LocalDataManager::appLaunchCompleted = [] { return true; };
        LocalDataManager::Init_USER_INFO();
    }

    // Gives the tests access to the log, which is how they tell a repaired value from one that was
    // accepted.
    Harness h;
};

// Every saved field set to a value unlike its default.
void FillEverySavedField() {
    // Each upgrade gets a number of its own, so two keys that are swapped show up as a difference.
    for (int i = 0; i < EnumCount<U>(); ++i) G::upgradeLevels[static_cast<size_t>(i)] = 100 + i;
    // High enough to stay above the floor that the cleared bosses below impose at load, which
    // would otherwise raise it and spoil the comparison.
    G::reputation = 4321;
    // Does not fit in 32 bits, and neither does the coin, so a value cut down on the way would be
    // noticed.
    G::combatPower = 9876543210123LL;
    G::coin = 12345678901234LL;
    G::stage = 777;
    G::jewel = 55;
    G::capacity = 31;
    // The floats in this function have exact binary forms, so they can be compared for equality
    // after the round trip.
    G::enlistTick = 1.25f;
    G::enlistCount = 3;
    G::supplyLiftTick = 2.5f;
    G::mobilizationOrderTick = 3.75f;
    G::academyToggleState = AcademyToggleStateType::Military;
    G::aimingType = AimingType::B;
    // The remainder runs from 0 to 40, the ranks a load accepts, so cell 41 holds 0 again.
    // Training below runs from 2 to 41, inside its range of 1 to 99.
    for (size_t i = 0; i < G::itemLevels.size(); ++i) G::itemLevels[i] = static_cast<int>(i % 41);
    for (size_t i = 0; i < G::trainingLevels.size(); ++i)
        G::trainingLevels[i] = static_cast<int>(i + 2);
    G::personaltyEducationPurchased = true;
    G::stageVipPurchased = true;
    G::specialWeaponVipPurchased = true;
    G::specialPromotionPurchased = true;
    G::isRemoveAdsForeverPurchased = true;
    G::isStarterPackPurchased = true;
    G::isSpecialPackPurchased = true;
    G::isPremiumPackPurchased = true;
    G::isPlatinumPackPurchased = true;
    G::isBronzePackPurchased = true;
    G::isSeasonalPackPurchased = true;  // not saved
    G::firstGoldSupplyOperationOpenFlag = true;
    G::firstBattleOfHonorOpenFlag = true;
    G::firstFtxOpenFlag = true;
    G::firstJewelDungeonOpenFlag = true;
    G::generalMobilizationOn = true;
    G::removeAdOn = true;
    G::specialPromotionOn = true;
    for (size_t i = 0; i < G::presentFlags.size(); ++i) G::presentFlags[i] = i % 2 == 0;
    for (size_t i = 0; i < G::questCompletion.size(); ++i)
        G::questCompletion[i] = 0.5f + static_cast<float>(i) * 10.0f;
    for (size_t i = 0; i < G::rankUnlockFlag.size(); ++i)
        G::rankUnlockFlag[i] = static_cast<int>(i % 2);
    // The opposite pattern of the unlock flags, so the two arrays cannot be taken for each other.
    for (size_t i = 0; i < G::rankAchievementFlag.size(); ++i)
        G::rankAchievementFlag[i] = static_cast<int>((i + 1) % 2);
    G::isWeaponLock = true;
    // Sound and music are on by default, so false is the value that proves they were stored.
    G::isSoundOn = false;
    G::isBgmOn = false;
    for (size_t i = 0; i < G::bossClearFlags.size(); ++i) G::bossClearFlags[i] = i % 3 == 0;
    for (size_t i = 0; i < G::medalLevels.size(); ++i) G::medalLevels[i] = static_cast<int>(i + 1);
    G::playCountAfterPurchase = 2;
    G::maxPurchaseIndex = 15;
}

}  // namespace

// The load is called here without a launch flag. It has to work without one, because the flag
// holds back saving and not loading.
TEST_F(LocalSaveTest, EmptyStoreGivesTheNewPlayer) {
    LocalDataManager::Init_USER_INFO();
    EXPECT_EQ(G::coin, 2000);
    EXPECT_EQ(G::jewel, 10);
    EXPECT_EQ(G::stage, 1);
    EXPECT_EQ(G::reputation, 0);
    EXPECT_EQ(G::combatPower, 0);
    EXPECT_EQ(G::capacity, 9);
    EXPECT_EQ(G::enlistCount, 5);
    EXPECT_TRUE(G::isSoundOn);
    EXPECT_TRUE(G::isBgmOn);
    EXPECT_FALSE(G::isWeaponLock);
    EXPECT_EQ(G::academyToggleState, AcademyToggleStateType::AllTurnOff);
    EXPECT_EQ(G::aimingType, AimingType::A);
    for (int i = 0; i < EnumCount<U>(); ++i) {
        const auto u = static_cast<U>(i);
        // Five upgrades have no key in the store and begin at 0, while those with a key default to
        // 1.
        const bool unsaved = u == U::MobilizationAds || u == U::LuckyBoxStep1 ||
                             u == U::LuckyBoxStep2 || u == U::LuckyBoxStep3 ||
                             u == U::LuckyBoxStep4;
        EXPECT_EQ(G::upgradeLevels[u], unsaved ? 0 : 1) << ToString(u);
    }
    EXPECT_EQ(Board(), DefaultBoard());
    EXPECT_EQ(Training(), std::vector<int>(40, 1));
    EXPECT_EQ(G::medalLevels[MedalType::Medal_9], 0);
    EXPECT_EQ(PlayerPrefs::Current().size(), 0u) << "loading writes nothing";
    EXPECT_TRUE(LocalDataManager::loadCompleted());
}

// Fills the fields, saves, starts a new run over the same store and compares. A field missing from
// the save or from the load falls back to its default and fails.
TEST_F(LocalSaveTest, SaveThenLoadGivesBackEveryRow) {
    Relaunch();
    FillEverySavedField();
    // The copies are taken before the next run, because it resets the static fields that they are
    // compared with.
    const auto upgrades = G::upgradeLevels;
    const auto board = Board();
    const auto training = Training();
    const auto presents = G::presentFlags;
    const auto quests = G::questCompletion;
    const auto unlocks = G::rankUnlockFlag;
    const auto achievements = G::rankAchievementFlag;
    const auto bosses = G::bossClearFlags;
    const auto medals = G::medalLevels;
    LocalDataManager::Save_USER_INFO();

    Relaunch();
    for (int i = 0; i < EnumCount<U>(); ++i) {
        const auto u = static_cast<U>(i);
        const bool unsaved = u == U::MobilizationAds || u == U::LuckyBoxStep1 ||
                             u == U::LuckyBoxStep2 || u == U::LuckyBoxStep3 ||
                             u == U::LuckyBoxStep4;
        // The levels without a key come back as 0, although they held 100 and more when the save
        // ran.
        EXPECT_EQ(G::upgradeLevels[u], unsaved ? 0 : upgrades[u]) << ToString(u);
    }
    EXPECT_EQ(G::reputation, 4321);
    EXPECT_EQ(G::combatPower, 9876543210123LL);
    EXPECT_EQ(G::coin, 12345678901234LL);
    EXPECT_EQ(G::stage, 777);
    EXPECT_EQ(G::jewel, 55);
    EXPECT_EQ(G::capacity, 31);
    EXPECT_EQ(G::enlistTick, 1.25f);
    EXPECT_EQ(G::enlistCount, 3);
    EXPECT_EQ(G::supplyLiftTick, 2.5f);
    EXPECT_EQ(G::mobilizationOrderTick, 3.75f);
    EXPECT_EQ(G::academyToggleState, AcademyToggleStateType::Military);
    EXPECT_EQ(G::aimingType, AimingType::B);
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(Training(), training);
    EXPECT_TRUE(G::personaltyEducationPurchased);
    EXPECT_TRUE(G::stageVipPurchased);
    EXPECT_TRUE(G::specialWeaponVipPurchased);
    EXPECT_TRUE(G::specialPromotionPurchased);
    EXPECT_TRUE(G::isRemoveAdsForeverPurchased);
    EXPECT_TRUE(G::isStarterPackPurchased);
    EXPECT_TRUE(G::isSpecialPackPurchased);
    EXPECT_TRUE(G::isPremiumPackPurchased);
    EXPECT_TRUE(G::isPlatinumPackPurchased);
    EXPECT_TRUE(G::isBronzePackPurchased);
    // The seasonal pack was set to true before the save, so false shows that it is left out of the
    // stored data.
    EXPECT_FALSE(G::isSeasonalPackPurchased);
    EXPECT_TRUE(G::firstGoldSupplyOperationOpenFlag);
    EXPECT_TRUE(G::firstBattleOfHonorOpenFlag);
    EXPECT_TRUE(G::firstFtxOpenFlag);
    EXPECT_TRUE(G::firstJewelDungeonOpenFlag);
    EXPECT_TRUE(G::generalMobilizationOn);
    EXPECT_TRUE(G::removeAdOn);
    EXPECT_TRUE(G::specialPromotionOn);
    EXPECT_EQ(G::presentFlags, presents);
    EXPECT_EQ(G::questCompletion, quests);
    EXPECT_EQ(G::rankUnlockFlag, unlocks);
    EXPECT_EQ(G::rankAchievementFlag, achievements);
    EXPECT_TRUE(G::isWeaponLock);
    EXPECT_FALSE(G::isSoundOn);
    EXPECT_FALSE(G::isBgmOn);
    EXPECT_EQ(G::bossClearFlags, bosses);
    EXPECT_EQ(G::medalLevels, medals);
    EXPECT_EQ(G::playCountAfterPurchase, 2);
    EXPECT_EQ(G::maxPurchaseIndex, 15);
}

// The table is checked from both sides: each key must be there with its type, and the total at the
// end rules out a key that the table does not list.
TEST_F(LocalSaveTest, SaveWritesExactlyTheTableKeysWithTheirTypes) {
    Relaunch();
    LocalDataManager::Save_USER_INFO();
    size_t expected = 0;
    for (const KeyRow& row : kKeys) {
        if (row.kind == Kind::Coin) {
            EXPECT_TRUE(StoredAs(std::string(row.key) + "LONG", Kind::Long));
            EXPECT_FALSE(PlayerPrefs::HasKey(row.key)) << "the 32-bit coin is never written";
            ++expected;
        } else if (row.entries == 1) {
            EXPECT_TRUE(StoredAs(row.key, row.kind)) << row.key;
            ++expected;
        } else {
            // An array leaves nothing under the plain key. The entry just past the last must be
            // absent as well, so an array written too long is caught.
            EXPECT_FALSE(PlayerPrefs::HasKey(row.key)) << row.key;
            for (int i = 0; i < row.entries; ++i) {
                EXPECT_TRUE(StoredAs(row.key + std::to_string(i), row.kind)) << row.key << i;
            }
            EXPECT_FALSE(PlayerPrefs::HasKey(row.key + std::to_string(row.entries))) << row.key;
            expected += static_cast<size_t>(row.entries);
        }
    }
    // The 80 rows with one entry count once each, the coin among them, and the arrays add 40, 21
    // and 18: 80 + 79 = 159.
    EXPECT_EQ(expected, 159u);
    EXPECT_EQ(PlayerPrefs::Current().size(), expected) << "no other key is written";
}

// Loading follows the table row by row. Saving uses the same order except for one row, which is
// written earlier.
TEST_F(LocalSaveTest, LoadFollowsTheTableAndSaveMovesCriticalPowerUp) {
    std::vector<std::string_view> table;
    for (const KeyRow& row : kKeys) table.push_back(row.key);
    ASSERT_EQ(table.size(), 83u);
    EXPECT_EQ(LocalDataManager::LoadOrder(), table);

    std::vector<std::string_view> saved = table;
    // The row is taken out at index 20 before it goes in at index 14. The other way round, the
    // insertion would push it to index 21 and the wrong row would be removed.
    saved.erase(saved.begin() + 20);                 // row 21, the critical power level
    saved.insert(saved.begin() + 14, "EUjGtnYMmj");  // right after row 14
    EXPECT_EQ(LocalDataManager::SaveOrder(), saved);
}

// Checks the exact text of both arrays, as older stores are read by the same format: decimals and
// commas, with no space and no comma at the end.
TEST_F(LocalSaveTest, BoardAndTrainingAreStoredAsCommaJoinedDecimals) {
    Relaunch();
    LocalDataManager::Save_USER_INFO();
    EXPECT_EQ(PlayerPrefs::GetString("hIfBPzQMXf"), Join(DefaultBoard()));
    EXPECT_EQ(PlayerPrefs::GetString("hIfBPzQMXf").substr(0, 10), "0,0,1,0,1,");
    EXPECT_EQ(PlayerPrefs::GetString("RkpjyDduSa"), Join(std::vector<int>(40, 1)));

    G::itemLevels[0] = 40;
    G::itemLevels[48] = 17;
    G::trainingLevels[39] = 99;
    LocalDataManager::Save_USER_INFO();
    const std::string board = PlayerPrefs::GetString("hIfBPzQMXf");
    EXPECT_EQ(board.substr(0, 3), "40,");
    EXPECT_EQ(board.substr(board.size() - 3), ",17");
    // The first 39 levels take two characters each, a 1 and a comma, so they fill 78 and the last
    // comma stands at index 77.
    EXPECT_EQ(PlayerPrefs::GetString("RkpjyDduSa").substr(77), ",99");
    // Saving also refreshes the copy of the text kept in the player state, so it does not lag
    // behind the board.
    EXPECT_EQ(G::itemLevelsRaw, board);

    // An empty array gives an empty text and a single entry has no comma. Negative numbers are
    // written as they are; checking the range belongs to the load.
    EXPECT_EQ(LocalDataManager::StringifyArrToStr({}), "");
    EXPECT_EQ(LocalDataManager::StringifyArrToStr(std::vector<int>{7}), "7");
    EXPECT_EQ(LocalDataManager::StringifyArrToStr(std::vector<int>{-1, 0, 12}), "-1,0,12");
}

TEST_F(LocalSaveTest, CoinFallsBackToTheOlder32BitKey) {
    struct Case {
        const char* what;
        bool hasLong;
        int64_t longValue;
        bool hasInt;
        int32_t intValue;
        int64_t coin;
    };
    // The 64-bit key comes first, then the 32-bit one, then the default of 2000. A stored -1 in
    // the 64-bit key counts as no value, so 777 is taken from the older key. Zero is a real
    // balance and must not trigger the fallback to 9.
    const Case cases[] = {
        {"32-bit key only", false, 0, true, 123456, 123456},
        {"64-bit key wins", true, 50000000000LL, true, 7, 50000000000LL},
        {"64-bit -1 counts as absent", true, -1, true, 777, 777},
        {"64-bit -1 and no 32-bit key", true, -1, false, 0, 2000},
        {"neither", false, 0, false, 0, 2000},
        {"64-bit zero is a balance", true, 0, true, 9, 0},
    };
    for (const Case& c : cases) {
        StartOver();
        // Both keys are set before the run starts, since the choice between them is made while
        // loading.
        if (c.hasLong) PlayerPrefs::SetLong("REQjHLZgKELONG", c.longValue);
        if (c.hasInt) PlayerPrefs::SetInt("REQjHLZgKE", c.intValue);
        Relaunch();
        EXPECT_EQ(G::coin, c.coin) << c.what;
    }

    // The next save moves an old coin to the 64-bit key only.
    StartOver();
    PlayerPrefs::SetInt("REQjHLZgKE", 4242);
    Relaunch();
    LocalDataManager::Save_USER_INFO();
    // The coin now exists under both names. From the next load on the 64-bit key decides, so the
    // older value can no longer come back.
    EXPECT_EQ(PlayerPrefs::GetLong("REQjHLZgKELONG", -5), 4242);
    EXPECT_EQ(PlayerPrefs::GetInt("REQjHLZgKE", -5), 4242) << "the old key is left as it was";
}

TEST_F(LocalSaveTest, ShortArraysArePaddedFromTheDefaults) {
    std::vector<int> thirty(30);
    // Gives ranks 1 to 30, each valid, so padding is the one thing that can change the board.
    for (int i = 0; i < 30; ++i) thirty[static_cast<size_t>(i)] = i % 40 + 1;
    PlayerPrefs::SetString("hIfBPzQMXf", Join(thirty));
    PlayerPrefs::SetString("RkpjyDduSa", Join(std::vector<int>(20, 7)));
    Relaunch();
    std::vector<int> board = thirty;
    // Cells 30 to 48 are empty by default, so zeros are right here. The default's two units lie in
    // the part that the stored text covers.
    board.resize(49, 0);
    EXPECT_EQ(Board(), board);
    std::vector<int> training(20, 7);
    // Training is padded with 1 and not with 0, as 1 is the lowest level.
    training.resize(40, 1);
    EXPECT_EQ(Training(), training);

    // A board shorter than cell 4 keeps the default's rank there.
    PlayerPrefs::SetString("hIfBPzQMXf", "5,6,7");
    Relaunch();
    board = DefaultBoard();
    board[0] = 5;
    board[1] = 6;
    board[2] = 7;
    EXPECT_EQ(Board(), board);
}

TEST_F(LocalSaveTest, DamagedBoardTextFallsBackWhileTheRestLoads) {
    // Longer than the 49 cells of the board, so the surplus of 11 entries has to be dropped.
    std::vector<int> sixty(60, 3);
    // A rank out of range empties its own cell and leaves its neighbours: 1,57,3 gives 1, 0 and 3.
    // Cell 4 then still comes from the default.
    std::vector<int> withBadRank = DefaultBoard();
    withBadRank[0] = 1;
    withBadRank[1] = 0;  // was 57
    withBadRank[2] = 3;
    std::vector<int> withNegative = DefaultBoard();
    withNegative[0] = 0;  // was -2
    // Two sorts of damage are told apart. A text that cannot be read as numbers is thrown away
    // whole, so 3,4,x does not keep the 3 and the 4. A readable text with a bad rank or too many
    // entries keeps what can be used.
    const struct {
        std::string text;
        std::vector<int> board;
        const char* log;
    } cases[] = {
        {"1,,2", DefaultBoard(), "Stored board text is damaged"},
        {"x", DefaultBoard(), "Stored board text is damaged"},
        {"3,4,x", DefaultBoard(), "Stored board text is damaged"},
        {"1, 2", DefaultBoard(), "Stored board text is damaged"},
        {"1,2,", DefaultBoard(), "Stored board text is damaged"},
        {"99999999999", DefaultBoard(), "Stored board text is damaged"},
        {"1,57,3", withBadRank, "ranks outside 0 to 40"},
        {"-2", withNegative, "ranks outside 0 to 40"},
        {Join(sixty), std::vector<int>(49, 3),
         "Stored board holds 60 entries; keeping the first 49"},
        {"", DefaultBoard(), "Stored board text is empty"},
    };
    for (const auto& c : cases) {
        StartOver();
        PlayerPrefs::SetString("hIfBPzQMXf", c.text);
        PlayerPrefs::SetString("RkpjyDduSa", "4,5");
        // The coin, the stage and the training levels are good in each case, to show that a broken
        // board does not stop the load before or after it.
        PlayerPrefs::SetLong("REQjHLZgKELONG", 31337);
        PlayerPrefs::SetInt("ItRvIBwbKx", 88);
        // Cleared just before the load, so a message found afterwards belongs to this case and not
        // to an earlier one.
        h.ClearLog();
        Relaunch();
        EXPECT_EQ(Board(), c.board) << "\"" << c.text << "\"";
        EXPECT_TRUE(h.LogContains(c.log)) << "\"" << c.text << "\"";
        EXPECT_EQ(G::coin, 31337);
        EXPECT_EQ(G::stage, 88);
        EXPECT_EQ(G::trainingLevels[0], 4);
        EXPECT_EQ(G::trainingLevels[1], 5);
        EXPECT_EQ(G::trainingLevels[2], 1);
        EXPECT_TRUE(LocalDataManager::loadCompleted());
    }
}

TEST_F(LocalSaveTest, DamagedTrainingTextFallsBackOrIsClamped) {
    // Unlike a board rank, which turns into 0, a level out of range is moved to the nearer end: 0
    // becomes 1 and 150 becomes 99.
    std::vector<int> clamped(40, 1);
    clamped[0] = 1;   // was 0
    clamped[1] = 99;  // was 150
    clamped[2] = 5;
    // As with the board, text that cannot be read gives the default for all 40 levels. Of 45
    // entries, the first 40 are kept.
    const struct {
        std::string text;
        std::vector<int> training;
        const char* log;
    } cases[] = {
        {"2,,2", std::vector<int>(40, 1), "Stored training text is damaged"},
        {"x", std::vector<int>(40, 1), "Stored training text is damaged"},
        {"0,150,5", clamped, "levels outside 1 to 99 clamped"},
        {Join(std::vector<int>(45, 9)), std::vector<int>(40, 9),
         "Stored training holds 45 entries"},
        {"", std::vector<int>(40, 1), "Stored training text is empty"},
    };
    for (const auto& c : cases) {
        StartOver();
        PlayerPrefs::SetString("RkpjyDduSa", c.text);
        // The board is short but readable here, the reverse of the test above, so neither array's
        // damage may spread to the other.
        PlayerPrefs::SetString("hIfBPzQMXf", "9,9");
        PlayerPrefs::SetInt("mYnjDfzghS", 64);
        h.ClearLog();
        Relaunch();
        EXPECT_EQ(Training(), c.training) << "\"" << c.text << "\"";
        EXPECT_TRUE(h.LogContains(c.log)) << "\"" << c.text << "\"";
        EXPECT_EQ(G::itemLevels[0], 9);
        EXPECT_EQ(G::jewel, 64);
    }
}

TEST_F(LocalSaveTest, StoredStageOutsideItsRangeIsClampedAndLogged) {
    // Both ends, 1 and 9991, are valid and pass without a message. One step beyond, 0 becomes 1
    // and 9992 becomes 9991, and the change is logged.
    const struct {
        int stored;
        int stage;
        bool logged;
    } cases[] = {
        {1, 1, false},      {88, 88, false},       {9991, 9991, false},
        {0, 1, true},       {-5, 1, true},         {INT32_MIN, 1, true},
        {9992, 9991, true}, {1000001, 9991, true}, {INT32_MAX, 9991, true},
    };
    for (const auto& c : cases) {
        StartOver();
        PlayerPrefs::SetInt("ItRvIBwbKx", c.stored);
        PlayerPrefs::SetLong("REQjHLZgKELONG", 31337);
        h.ClearLog();
        Relaunch();
        EXPECT_EQ(G::stage, c.stage) << c.stored;
        // Compares in both directions: a clamped stage must be logged, and a good one must not
        // raise the message.
        EXPECT_EQ(h.LogContains("Stored stage"), c.logged) << c.stored;
        EXPECT_EQ(G::coin, 31337) << "the rest loads";
    }
}

TEST_F(LocalSaveTest, ParseRawStrToArrReadsDecimalsOnly) {
    EXPECT_EQ(LocalDataManager::ParseRawStrToArr("1,0,40"), (std::vector<int>{1, 0, 40}));
    EXPECT_EQ(LocalDataManager::ParseRawStrToArr("-3"), (std::vector<int>{-3}));
    // Each text breaks the format in one way, such as an empty entry, a plus sign, a space or a
    // fraction. The last is one more than a 32-bit int can hold. An empty text is refused too,
    // although an empty array is written that way.
    for (const char* bad :
         {"", ",", "1,", ",1", "1;2", "+1", " 1", "1 ", "0x1", "1.5", "2147483648"}) {
        EXPECT_FALSE(LocalDataManager::ParseRawStrToArr(bad).has_value()) << "\"" << bad << "\"";
    }
}

// The floor is the sum for the bosses cleared: bosses 1 and 3 give 70 + 90 = 160, so a stored 50
// is raised to 160. With boss 18 added it is 160 + 240 = 400.
TEST_F(LocalSaveTest, ReputationIsRaisedToTheClearedBossesFloor) {
    PlayerPrefs::SetBool("uKIBdPijel0", true);  // boss 1: 70
    PlayerPrefs::SetBool("uKIBdPijel2", true);  // boss 3: 90
    PlayerPrefs::SetInt("OjITcCcBip", 50);
    Relaunch();
    EXPECT_EQ(G::reputation, 160);
    EXPECT_TRUE(G::bossClearFlags[0]);
    EXPECT_FALSE(G::bossClearFlags[1]);
    EXPECT_TRUE(G::bossClearFlags[2]);

    // Already above the floor of 160, so it stays. The boss flags are still in the store, as a new
    // run does not clear it.
    PlayerPrefs::SetInt("OjITcCcBip", 500);
    Relaunch();
    EXPECT_EQ(G::reputation, 500);

    PlayerPrefs::SetInt("OjITcCcBip", 0);
    PlayerPrefs::SetBool("uKIBdPijel17", true);  // boss 18: 240
    Relaunch();
    EXPECT_EQ(G::reputation, 400);
}

TEST_F(LocalSaveTest, NothingIsWrittenBeforeTheLaunchFlag) {
    // Called directly and not through Relaunch, which would set the launch flag and so let the
    // saves below go through.
    LocalDataManager::Init_USER_INFO();
    G::coin = 99;
    LocalDataManager::Save_USER_INFO();
    // Saving a single key goes through the same gate as a full save, so it must leave the store
    // empty as well.
    LocalDataManager::SaveFile("REQjHLZgKE");
    EXPECT_EQ(PlayerPrefs::Current().size(), 0u);
    EXPECT_TRUE(h.LogContains("!!!! Save_USER_INFO / 1"));
    EXPECT_TRUE(h.LogContains("!!! Save_USER_INFO / app launch is not completed yet !!!"));

    // A flag that is set but gives false holds the save back just as a missing one does.
    LocalDataManager::appLaunchCompleted = [] { return false; };
    LocalDataManager::Save_USER_INFO();
    EXPECT_EQ(PlayerPrefs::Current().size(), 0u);

    // The flag is asked for at each save, so the next attempt goes through without a new load and
    // writes the 99 set earlier.
    LocalDataManager::appLaunchCompleted = [] { return true; };
    LocalDataManager::Save_USER_INFO();
    EXPECT_EQ(PlayerPrefs::GetLong("REQjHLZgKELONG"), 99);
}

// The launch flag alone is not enough. A save before the load would put the starting values over
// the player's data, here over 500 jewels and a stored board.
TEST_F(LocalSaveTest, NothingIsWrittenBeforeTheLoadHasRun) {
    PlayerPrefs::SetInt("mYnjDfzghS", 500);
    PlayerPrefs::SetString("hIfBPzQMXf", "12,13");
    LocalDataManager::appLaunchCompleted = [] { return true; };
    // The fields still hold their process-start values.
    LocalDataManager::Save_USER_INFO();
    LocalDataManager::SaveFile("mYnjDfzghS");
    EXPECT_EQ(PlayerPrefs::GetInt("mYnjDfzghS"), 500);
    EXPECT_EQ(PlayerPrefs::GetString("hIfBPzQMXf"), "12,13");
    // The count shows that no other key was added either, beside the two that kept their values.
    EXPECT_EQ(PlayerPrefs::Current().size(), 2u);
    EXPECT_TRUE(h.LogContains("local data is not loaded yet"));

    // The refused saves must not have spoiled anything: the load still finds the stored data, and
    // the save after it is accepted.
    LocalDataManager::Init_USER_INFO();
    EXPECT_EQ(G::jewel, 500);
    LocalDataManager::Save_USER_INFO();
    EXPECT_EQ(PlayerPrefs::GetInt("mYnjDfzghS"), 500);
    // The two stored ranks are now followed by the default's cells, so the text has been completed
    // to the full board.
    EXPECT_EQ(PlayerPrefs::GetString("hIfBPzQMXf").substr(0, 12), "12,13,1,0,1,");
}

TEST_F(LocalSaveTest, SingleKeysLoadAndSaveTheirOwnField) {
    Relaunch();
    PlayerPrefs::SetInt("mYnjDfzghS", 321);
    // An array is stored by entry but loaded by its plain key, so this sets the last of 40 entries
    // and the load below asks for the whole array.
    PlayerPrefs::SetInt("cXTDeiwxCu39", 1);
    LocalDataManager::LoadFile("mYnjDfzghS");
    LocalDataManager::LoadFile("cXTDeiwxCu");
    EXPECT_EQ(G::jewel, 321);
    EXPECT_EQ(G::rankUnlockFlag[39], 1);

    G::stage = 42;
    G::trainingLevels[0] = 8;
    LocalDataManager::SaveFile("ItRvIBwbKx");
    LocalDataManager::SaveFile("RkpjyDduSa");
    EXPECT_EQ(PlayerPrefs::GetInt("ItRvIBwbKx"), 42);
    EXPECT_EQ(PlayerPrefs::GetString("RkpjyDduSa").substr(0, 4), "8,1,");
    // Two keys were put in by the test and two by the single saves. Saving one key must not write
    // any of the others.
    EXPECT_EQ(PlayerPrefs::Current().size(), 4u);

    // An unknown key is ignored in both directions: nothing is stored under it, and the call
    // returns normally.
    LocalDataManager::SaveFile("NotAKey1234");
    LocalDataManager::LoadFile("NotAKey1234");
    EXPECT_EQ(PlayerPrefs::Current().size(), 4u);
}
