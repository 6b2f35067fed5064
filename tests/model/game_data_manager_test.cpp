/*
 * Tests the player state that GameDataManager keeps in static fields: start values, reset, the
 * unit list, the intervals derived from upgrade levels, the board and the play-time counters.
 * State is compared and changed as a whole through its JSON form, which catches a field that a
 * reset forgets. Board tests build cells in a harness scene and answer rank questions through a
 * ModelHooks callback, so RefreshItemLevels can copy scene pieces into itemLevels. Counter tests
 * add the manager as a component and advance frames by hand. Because the fields are shared by the
 * whole process, tests rely on starting from a reset state.
 */
#include "model/game_data_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/game_math.h"
#include "model/player_state_json.h"
#include "model_test_support.h"
#include "platform/testing/harness.h"

using nlohmann::json;
using G = GameDataManager;
using PlayerStateTest = ModelTest;

namespace {
json Zeros(int n) {
    // The parentheses matter: they turn the vector into the JSON array itself, where braces can
    // wrap it in a second array.
    return json(std::vector<int>(static_cast<size_t>(n), 0));
}
json Falses(int n) {
    return json(std::vector<bool>(static_cast<size_t>(n), false));
}

// Every field of the player state at process start.
json StartState() {
    // These are the values before any start-up step, so they differ from a new player's:
    // enlistTickGap is 10 here and becomes 7 once InitGameStartData has derived it from the
    // levels. Interval and tick fields are written with a decimal point because OtherValue picks
    // its replacement by JSON type. The quest counters hold fractions but still match whole zeros,
    // since JSON numbers compare by value.
    return json{
        {"coin", 0},
        {"jewel", 0},
        {"reputation", 0},
        {"stage", 0},
        {"currentStage", 0},
        {"combatPower", 0},
        {"currentCombatPower", 0},
        {"currentFirePower", 0},
        {"itemLevels", Zeros(49)},
        {"capacity", 0},
        {"itemLevelsRaw", ""},
        {"trainingLevelsRaw", ""},
        {"upgradeLevels", Zeros(26)},
        {"trainingLevels", Zeros(40)},
        {"medalLevels", Zeros(10)},
        {"questCompletion", Zeros(9)},
        {"presentFlags", Falses(4)},
        {"bossClearFlags", Falses(18)},
        {"rankUnlockFlag", Zeros(40)},
        {"rankAchievementFlag", Zeros(21)},
        {"firstFtxOpenFlag", false},
        {"firstJewelDungeonOpenFlag", false},
        {"firstGoldSupplyOperationOpenFlag", false},
        {"firstBattleOfHonorOpenFlag", false},
        {"personaltyEducationPurchased", false},
        {"stageVipPurchased", false},
        {"specialWeaponVipPurchased", false},
        {"specialPromotionPurchased", false},
        {"isRemoveAdsForeverPurchased", false},
        {"isStarterPackPurchased", false},
        {"isSpecialPackPurchased", false},
        {"isPremiumPackPurchased", false},
        {"isPlatinumPackPurchased", false},
        {"isBronzePackPurchased", false},
        {"isSeasonalPackPurchased", false},
        {"playCountAfterPurchase", 0},
        {"maxPurchaseIndex", 0},
        {"generalMobilizationOn", false},
        {"removeAdOn", false},
        {"specialPromotionOn", false},
        {"academyToggleState", "AllTurnOff"},
        {"isSoundOn", false},
        {"isBgmOn", false},
        {"isWeaponLock", false},
        {"aimingType", "A"},
        {"enlistCount", 5},
        {"maxEnlistCount", 5},
        {"enlistTickGap", 10.0},
        {"supplyLiftTickGap", 300.0},
        {"mobilizationOrderTickGap", 1800.0},
        {"goldLuckyBoxTickGap", 10800.0},
        {"enlistTick", 0.0},
        {"supplyLiftTick", 0.0},
        {"mobilizationOrderTick", 0.0},
        {"enableAdDoubleGold", true},
        {"enableAdJewelReward", true},
        {"enableAdMobilizationReward", true},
        {"enableAdRemoveAdsReward", true},
        {"enablePackagePurchase", true},
        {"enableCrossPromotion", true},
        {"enableNCOAcademy", true},
        {"enableAdDoubleGoldPassCount", 0},
        {"enableAdJewelRewardPassCount", 0},
        {"enableAdMobilizationRewardPassCount", 0},
        {"enableAdRemoveAdsRewardPassCount", 0},
        {"enablePackagePurchasePassCount", 0},
        {"isEndless", false},
        {"isJewelDungeon", false},
        {"specialOperationType", "None"},
        {"destroyedEnemyCount", 0},
        {"earnedGold", 0},
        {"earnedJewel", 0},
        {"earnedGoldTrait", 0},
        {"earnedReputation", 0},
        {"airStrikeUseCount", 0},
        {"strengthenUseCount", 0},
        {"sprayedBulletUseCount", 0},
        {"penetrationBulletUseCount", 0},
        {"empUseCount", 0},
        {"specialWeaponVipUseCount", 0},
        {"criticalRatio", 0},
        {"criticalPower", 0},
        {"isDestroyEnemyQuestCondition", false},
        {"isDoubleGold", false},
        {"isMobilizationOrder", false},
        {"playTime", 0.0},
        {"weaponStrengthenCount", 0},
        {"weaponExplosiveCount", 0},
        {"headTime", ""},
        {"headRank", 0},
        {"isEnlistCheat", false},
        {"enlistCheatRank", 19},
    };
}

// A value of the right type for a field that differs from its start value.
std::string OtherValue(const json& start) {
    // The boolean case must depend on the start value, because some flags start true and others
    // false. The fixed 77 and 123.5 work for numbers since no field starts at either.
    if (start.is_boolean()) return start.get<bool>() ? "false" : "true";
    if (start.is_string()) {
        const std::string s = start.get<std::string>();
        // Three text fields hold enum names, so their replacement has to be another valid member
        // name; a free text such as "changed" suits just the plain strings.
        if (s == "AllTurnOff") return "Military";
        if (s == "A") return "B";
        if (s == "None") return "KillingField";
        return "changed";
    }
    if (start.is_number_float()) return "123.5";
    return "77";
}
}  // namespace

TEST_F(PlayerStateTest, EveryFieldHasItsStartValue) {
    EXPECT_EQ(DumpPlayerState(), StartState());
    // The handles to cells and items are not part of the JSON form, so they are checked
    // separately, at the first and last of the 49 places.
    EXPECT_TRUE(G::cells[0].Get() == nullptr && G::cells[48].Get() == nullptr);
    EXPECT_TRUE(G::items[0].Get() == nullptr && G::items[48].Get() == nullptr);
}

TEST_F(PlayerStateTest, ResetRestoresEveryFieldAfterAnyChange) {
    const json start = StartState();
    for (auto it = start.begin(); it != start.end(); ++it) {
        std::string error;
        if (it->is_array()) {
            // Changing the first and the last element is enough to notice a reset that skips an
            // array or stops short at either end.
            for (int i : {0, static_cast<int>(it->size()) - 1}) {
                ASSERT_TRUE(SetPlayerStateField(it.key(), i,
                                                OtherValue((*it)[static_cast<size_t>(i)]), error))
                    << it.key() << ": " << error;
            }
        } else {
            ASSERT_TRUE(SetPlayerStateField(it.key(), std::nullopt, OtherValue(*it), error))
                << it.key() << ": " << error;
        }
    }
    // Proves that the changes arrived. Without this check a setter that did nothing would let the
    // reset comparison pass for the wrong reason.
    const json changed = DumpPlayerState();
    for (auto it = start.begin(); it != start.end(); ++it)
        EXPECT_NE(changed[it.key()], *it) << it.key();
    G::ResetForTests();
    EXPECT_EQ(DumpPlayerState(), start);
}

// The steps 5 and 11 share no factor with 49 and 30, so the 30 pieces land in different cells and
// each rank from 1 to 30 occurs once. For example, i = 10 puts rank 21 into cell 1. The 24 highest
// are then ranks 30 down to 7.
TEST_F(PlayerStateTest, UnitsAreTheTwentyFourHighestRanksHighestFirst) {
    // 30 pieces spread over the board: ranks 1 to 30, out of order.
    for (int i = 0; i < 30; ++i)
        G::itemLevels[static_cast<size_t>((i * 5) % 49)] = (i * 11) % 30 + 1;
    std::vector<int> expected;
    for (int r = 30; r > 6; --r) expected.push_back(r);
    EXPECT_EQ(G::GetItemLevelsList(), expected);

    // A fresh list each time: changing one does not change the next.
    auto units = G::GetItemLevelsList();
    units.clear();
    EXPECT_EQ(G::GetItemLevelsList().size(), 24u);

    // Equal ranks all count; the list stops at 24 even when 49 pieces are there.
    G::itemLevels.fill(3);
    G::itemLevels[10] = 9;
    const auto full = G::GetItemLevelsList();
    ASSERT_EQ(full.size(), 24u);
    EXPECT_EQ(full.front(), 9);
    EXPECT_EQ(full.back(), 3);
}

TEST_F(PlayerStateTest, UnitsOfADamagedBoardWithRanksPastTheTable) {
    // Rank 45 lies past the 40 ranks of the table, yet it must be listed first: the ordering may
    // not assume that a rank fits the table.
    G::itemLevels.fill(2);
    G::itemLevels[40] = 45;
    G::itemLevels[3] = 40;
    const auto units = G::GetItemLevelsList();
    ASSERT_EQ(units.size(), 24u);
    EXPECT_EQ(units[0], 45);
    EXPECT_EQ(units[1], 40);
    EXPECT_EQ(units[2], 2);
}

TEST_F(PlayerStateTest, EmptyBoardHasNoUnitsAndNoPieces) {
    EXPECT_TRUE(G::GetItemLevelsList().empty());
    // The stale 12 shows that the count is rebuilt from the board and not adjusted from its old
    // value.
    G::capacity = 12;
    G::CalculateCapacityCount();
    EXPECT_EQ(G::capacity, 0);
    G::itemLevels[2] = 1;
    G::itemLevels[4] = 1;
    G::CalculateCapacityCount();
    EXPECT_EQ(G::capacity, 2);
}

TEST_F(PlayerStateTest, InitGameStartDataDerivesTheIntervalsFromTheLevels) {
    UseNewPlayerLevels();
    EXPECT_EQ(G::maxEnlistCount, 5);  // before the start-up step
    std::vector<std::string> seen;
    // The callback records what it sees at the moment it runs. The text 5/7 proves that both
    // intervals were already derived, and the single entry that it ran once.
    ModelHooks::setMobilizationOrderActiveGapTime = [&] {
        // Runs last, after the four setters.
        seen.push_back(std::to_string(G::maxEnlistCount) + "/" +
                       GameMath::FloatText(G::enlistTickGap));
    };
    G::InitGameStartData();
    EXPECT_EQ(G::enlistTickGap, 7.0f);
    EXPECT_EQ(G::maxEnlistCount, 5);
    EXPECT_EQ(G::supplyLiftTickGap, 900.0f);
    EXPECT_EQ(G::mobilizationOrderTickGap, 1800.0f);
    EXPECT_EQ(seen, std::vector<std::string>{"5/7"});

    struct Case {
        int enlistTime, maxEnlist, supplyTime, coolTime;
        float tickGap;
        int maxCount;
        float supplyGap, coolGap;
    };
    // The second row uses the maximum level of each upgrade: 28 enlist levels give 5 + 27 = 32,
    // and 99 cool time levels give 1800 - 980 = 820. In the third row, level 25 counts as 20 and
    // 120 as 99.
    const Case cases[] = {
        {2, 2, 2, 2, 6.9f, 6, 890.0f, 1790.0f},
        {20, 28, 30, 99, 5.1f, 32, 610.0f, 820.0f},
        {25, 1, 1, 120, 5.1f, 5, 900.0f,
         820.0f},  // levels past the maximum count as the maximum stat
    };
    for (const auto& c : cases) {
        G::upgradeLevels[UpgradeLevelType::EnlistTimeLevel] = c.enlistTime;
        G::upgradeLevels[UpgradeLevelType::MaxEnlistCountLevel] = c.maxEnlist;
        G::upgradeLevels[UpgradeLevelType::SupplyTimeLevel] = c.supplyTime;
        G::upgradeLevels[UpgradeLevelType::MobilizationOrderCoolTimeLevel] = c.coolTime;
        G::InitGameStartData();
        EXPECT_EQ(G::enlistTickGap, c.tickGap) << c.enlistTime;
        EXPECT_EQ(G::maxEnlistCount, c.maxCount);
        EXPECT_EQ(G::supplyLiftTickGap, c.supplyGap);
        EXPECT_EQ(G::mobilizationOrderTickGap, c.coolGap);
    }
}

TEST_F(PlayerStateTest, InitGameStartDataWorksWithoutTheTimerStore) {
    UseNewPlayerLevels();
    G::InitGameStartData();  // no hook installed: nothing to call
    EXPECT_EQ(G::enlistTickGap, 7.0f);
}

// ---- The scene board

namespace {
// Stands in for a board piece; the rank is all that the callback below needs to read.
struct PieceStub : Behaviour {
    int rank = 0;
};

struct SceneBoard {
    // Fills the scene with one object per cell, stores its handle in G::cells and installs the
    // callback that answers rank questions. The harness must be created first and outlive the
    // board, because the scene's objects are used through plain pointers.
    explicit SceneBoard(Harness& h) {
        for (int i = 0; i < G::kBoardCells; ++i) {
            GameObject& cell = h.scene().CreateGameObject("Cell" + std::to_string(i));
            G::cells[static_cast<size_t>(i)] = cell.handle();
            cellObjects.push_back(&cell);
        }
        // An empty result means a cell without a piece, which is different from a piece whose rank
        // is 0.
        ModelHooks::pieceRankInCell = [](const GameObject& cell) -> std::optional<int> {
            if (auto* piece = cell.GetComponentInChildren<PieceStub>(true)) return piece->rank;
            return std::nullopt;
        };
    }
    void Put(Harness& h, int cell, int rank) {
        // The piece is made a child of its cell, since the callback looks for it among the cell's
        // children.
        GameObject& piece =
            h.scene().CreateGameObject("Piece", cellObjects[static_cast<size_t>(cell)]);
        piece.AddComponent<PieceStub>().rank = rank;
    }
    // Kept in the same order as G::cells, so a test can compare a returned cell by its number.
    std::vector<GameObject*> cellObjects;
};
}  // namespace

TEST_F(PlayerStateTest, RefreshItemLevelsReadsTheSceneBoard) {
    Harness h;
    SceneBoard board(h);
    board.Put(h, 0, 7);
    board.Put(h, 13, 2);
    board.Put(h, 48, 40);
    // Filling all cells shows that empty ones are written as 0 too and do not keep an old rank.
    G::itemLevels.fill(5);  // stale ranks from before
    int refreshes = 0;
    ModelHooks::capacityRefreshRequested.Connect([&] { ++refreshes; });

    G::RefreshItemLevels();
    std::array<int, 49> expected{};
    expected[0] = 7;
    expected[13] = 2;
    expected[48] = 40;
    EXPECT_EQ(G::itemLevels, expected);
    EXPECT_EQ(G::capacity, 3);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(h.LogContains("RefreshItemLevels"));

    // A destroyed cell holds no piece.
    h.scene().Destroy(board.cellObjects[0]);
    // A frame passes before the second refresh. One lost cell clears just its own rank, so the
    // pieces in cells 13 and 48 remain and the capacity drops from 3 to 2.
    h.Step();
    G::RefreshItemLevels();
    EXPECT_EQ(G::itemLevels[0], 0);
    EXPECT_EQ(G::capacity, 2);
}

TEST_F(PlayerStateTest, RefreshItemLevelsKeepsTheStoredRanksWithoutASceneBoard) {
    G::itemLevels[2] = 1;
    G::itemLevels[4] = 1;
    G::itemLevels[30] = 12;
    int refreshes = 0;
    ModelHooks::capacityRefreshRequested.Connect([&] { ++refreshes; });
    // With no cells built, the stored ranks are the only record of the board, so reading the
    // missing cells as empty would wipe them. The capacity is still counted and the refresh still
    // requested.
    G::RefreshItemLevels();
    EXPECT_EQ(G::itemLevels[30], 12);
    EXPECT_EQ(G::capacity, 3);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(PlayerStateTest, LowestRankCellIsTheFirstCellOfTheLowestRank) {
    EXPECT_EQ(G::GetLowestRankCell(), nullptr);  // empty and unbuilt
    Harness h;
    SceneBoard board(h);
    // Ranks are written straight into itemLevels and no piece is put in the scene, so the search
    // has to work from the stored ranks. Cells 17 and 30 tie at rank 4, and the lower index wins.
    G::itemLevels[9] = 6;
    G::itemLevels[17] = 4;
    G::itemLevels[30] = 4;
    EXPECT_EQ(G::GetLowestRankCell(), board.cellObjects[17]);
    // A 0 marks an empty cell and must not count as the lowest rank, or the search would return an
    // empty cell.
    G::itemLevels.fill(0);
    EXPECT_EQ(G::GetLowestRankCell(), nullptr);
}

// ---- The play-time counters of the instance

TEST_F(PlayerStateTest, PlayTimeCountersAdvanceWithUnscaledTime) {
    Harness h;
    h.scene().CreateGameObject("GameDataManager").AddComponent<GameDataManager>();
    h.engine().SetTimeScale(0.0f);  // a paused battle still counts
    // Sixty frames of 1/60 s make one second. The tolerance covers the rounding that builds up
    // when small floats are added.
    h.Step(60);
    EXPECT_NEAR(G::playTime, 1.0f, 1e-4f);
    EXPECT_NEAR(G::questCompletion[QuestType::PlayTimeQuest], 1.0f, 1e-4f);
}

TEST_F(PlayerStateTest, RegainingFocusSkipsOneFrameOfBothCounters) {
    Harness h;
    h.scene().CreateGameObject("GameDataManager").AddComponent<GameDataManager>();
    h.Step(30);
    const float play = G::playTime;
    const float quest = G::questCompletion[QuestType::PlayTimeQuest];

    h.engine().SendApplicationFocus(false);  // losing focus changes nothing
    h.engine().SendApplicationFocus(true);
    h.StepSeconds(3600.0);  // the long frame of the absence is not counted
    // Compared exactly, because a skipped frame adds nothing at all, not even a normal frame's
    // time.
    EXPECT_EQ(G::playTime, play);
    EXPECT_EQ(G::questCompletion[QuestType::PlayTimeQuest], quest);

    // Just one frame is dropped: the next 30 add their usual half second to both counters.
    h.Step(30);
    EXPECT_NEAR(G::playTime - play, 0.5f, 1e-4f);
    EXPECT_NEAR(G::questCompletion[QuestType::PlayTimeQuest] - quest, 0.5f, 1e-4f);
}

TEST_F(PlayerStateTest, ManagerIsFoundAndInitialisedOnce) {
    Harness h;
    auto& m = h.scene().CreateGameObject("GameDataManager").AddComponent<GameDataManager>();
    EXPECT_EQ(G::Instance(), &m);
    // Looking up the instance before the first frame must not start the counting a second time;
    // two routines would give 4/60 after these two frames.
    h.Step(2);
    EXPECT_EQ(G::Instance(), &m);
    // One routine only: two frames of 1/60 s count once each.
    EXPECT_NEAR(G::questCompletion[QuestType::PlayTimeQuest], 2.0f / 60.0f, 1e-5f);
}
