/*
 * Checks how enemies are chosen and sized: type by episode, hit points, rewards, spawn weights and
 * trait draws. Random code is tested by searching for a seed whose first draws match a written
 * list, running the real function on the gameplay stream from that seed, and comparing the next
 * raw value with a stream that took just the listed draws. A changed span, order or number of
 * draws therefore shows up even when the result happens to be right. Stage, operation type, fire
 * power and earned counters are static fields of GameDataManager, set before each call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/game_utils.h"
#include "model_test_support.h"

using G = GameDataManager;
using GameUtilsSpawnTest = ModelTest;

// GoogleTest finds this through argument-dependent lookup, so it has to stay outside the unnamed
// namespace below; in there, failures would no longer print the trait's name.
void PrintTo(BlockTrait t, std::ostream* os) {
    *os << ToString(t);
}

namespace {

int T(EnemyType e) {
    return static_cast<int>(e);
}

// The non-zero entries of a weight array.
std::map<int, float> NonZero(const GameUtils::BrickProbabilities& w) {
    // A map of only the set entries makes an expected row short and a failure readable, and an
    // empty map means no type can spawn.
    std::map<int, float> out;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] != 0.0f) out[static_cast<int>(i)] = w[i];
    }
    return out;
}

// One draw of the documented sequence: a uniform integer on [0, span) that
// must be `want` (kNonZero: anything but 0). A tight draw must also tell the
// span from its neighbours: a draw of 0 is not 0 on span + 1, a non-zero
// draw is 0 on span - 1, any other value differs on one of them.
constexpr int kNonZero = -1;
// For example {3, 1, true} asks for a 1 on a span of 3 that reads differently on a span of 4 or of
// 2.
struct Draw {
    int span;
    int want;
    bool tight = false;
    // When set, the same state must give shadowWant on shadowSpan: a draw
    // that a wrong span would read differently.
    int shadowSpan = 0;
    int shadowWant = 0;
};

// Advances s by one draw on a match; the shadow and neighbour checks work on copies and leave it
// alone. After a failed match s may or may not have moved, so the caller has to drop it.
bool Matches(RandomStream& s, const Draw& d) {
    // Copied before s moves, so the same state can be read again on another span.
    RandomStream before = s;
    if (d.shadowSpan > 0) {
        RandomStream shadow = s;
        if (shadow.Range(0, d.shadowSpan) != d.shadowWant) return false;
    }
    const int v = s.Range(0, d.span);
    if (d.want == kNonZero ? v == 0 : v != d.want) return false;
    if (!d.tight) return true;
    // The last line may read both neighbouring spans, and each reading uses up a stream, so a
    // second copy is needed.
    RandomStream other = before;
    if (d.want == 0) return before.Range(0, d.span + 1) != 0;
    // The test for a span above 1 comes first, so that no draw is made on an empty range.
    if (d.want == kNonZero) return d.span > 1 && before.Range(0, d.span - 1) == 0;
    // Differing on one neighbour is enough; asking for both would rule out more seeds than the
    // check needs.
    return before.Range(0, d.span + 1) != d.want || other.Range(0, d.span - 1) != d.want;
}

// A seed whose first draws are the given sequence, and the stream as it
// stands after them.
std::optional<std::pair<uint64_t, RandomStream>> SeedFor(const std::vector<Draw>& draws) {
    // Tries seeds in rising order, so the same list gives the same seed on each run. Every tight
    // draw makes a match rarer, and a list that no seed under 3,000,000 fits yields nullopt.
    for (uint64_t seed = 1; seed < 3000000; ++seed) {
        RandomStream s(seed);
        bool ok = true;
        for (const Draw& d : draws) {
            if (!Matches(s, d)) {
                ok = false;
                break;
            }
        }
        // At this point s has taken exactly the listed draws, which makes it the reference for how
        // far the code under test may go.
        if (ok) return std::pair{seed, s};
    }
    return std::nullopt;
}

// The draws stand in the order the code must take them. An empty list claims that nothing is drawn
// at all.
struct TraitCase {
    const char* name;
    int stage;
    std::vector<Draw> draws;
    BlockTrait expected;
};

// Runs draw on a stream seeded for the case and checks the trait and that
// exactly the listed draws were consumed.
template <class Fn>
void CheckTraitCase(const TraitCase& c, Fn draw) {
    auto found = SeedFor(c.draws);
    // Ends this helper only, so the loop in the calling test goes on with its next case.
    ASSERT_TRUE(found) << c.name;
    auto [seed, after] = *found;
    // Puts the gameplay stream in the state where the search began. It has to come right before
    // the draw, since any draw in between would shift the sequence.
    Random::InitState(seed);
    G::currentStage = c.stage;
    EXPECT_EQ(draw(), c.expected) << c.name;
    // Equal next values mean both streams stand at the same place. One draw too many or too few
    // shows here even if the trait was right.
    EXPECT_EQ(Random::Gameplay().NextU32(), after.NextU32()) << c.name << ": draws consumed";
}

}  // namespace

TEST_F(GameUtilsSpawnTest, BandFilterFollowsTheEpisodeEvery108Episodes) {
    struct Case {
        int templateType, stage;
        EnemyType expected;
    };
    // Ten stages make an episode and 18 episodes a band, so the type changes at stages 181, 361,
    // 541, 721 and 901. After episode 108 the cycle restarts: stage 9990 is episode 999, and 998 %
    // 108 = 26 falls in the second band, YellowTank. A template type outside 1 to 4 gives Tank1.
    const Case cases[] = {
        {1, 1, EnemyType::Tank1},          {4, 180, EnemyType::Tank4},
        {1, 181, EnemyType::YellowTank1},  {3, 360, EnemyType::YellowTank3},
        {2, 361, EnemyType::GrayTank2},    {3, 541, EnemyType::AirCraft3},
        {4, 721, EnemyType::Ship4},        {1, 901, EnemyType::SpaceShip1},
        {4, 1071, EnemyType::SpaceShip4},  {4, 1080, EnemyType::SpaceShip4},
        {1, 1081, EnemyType::Tank1},       {2, 1261, EnemyType::YellowTank2},
        {2, 9990, EnemyType::YellowTank2}, {0, 500, EnemyType::Tank1},
        {5, 500, EnemyType::Tank1},        {-3, 500, EnemyType::Tank1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtils::FilterTankTypeByEpisode(c.templateType, c.stage), T(c.expected))
            << c.templateType << " at " << c.stage;
    }
}

TEST_F(GameUtilsSpawnTest, HandMadeTypesTurnBossNumbersIntoBossesOnBossStagesOnly) {
    struct Case {
        int type, stage;
        EnemyType expected;
    };
    // On a boss stage the type itself names the boss, not the stage: 5 on stage 1000002 gives
    // Boss5. On other stages it goes through the band filter, so 3 on stage 200 gives YellowTank3.
    // Numbers without a boss fall back to Tank1.
    const Case cases[] = {
        {1, 1000001, EnemyType::Boss1}, {18, 1000018, EnemyType::Boss18},
        {5, 1000002, EnemyType::Boss5}, {3, 200, EnemyType::YellowTank3},
        {1, 5, EnemyType::Tank1},       {19, 1000003, EnemyType::Tank1},
        {0, 1000003, EnemyType::Tank1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtils::GetEnemyTypeByManualType(c.type, c.stage), T(c.expected))
            << c.type << " at " << c.stage;
    }
}

TEST_F(GameUtilsSpawnTest, MultipliersBySizeAndStage) {
    // Types 0 to 23 come in groups of four whose sizes count 1 to 4, so 22 gives 22 % 4 + 1 = 3.
    // Types from 24 up and negative ones count as 1.
    for (auto [type, m] : {std::pair{0, 1},
                           {1, 2},
                           {3, 4},
                           {5, 2},
                           {22, 3},
                           {23, 4},
                           {24, 1},
                           {41, 1},
                           {42, 1},
                           {-1, 1}}) {
        EXPECT_EQ(GameUtils::GetMultiply(type), m) << type;
    }
    struct Case {
        int stage, type, brick, ballCount;  // ballCount for a drawn 7
    };
    // The size is multiplied by a stage factor that grows by one every 30 stages, first at stage
    // 31. At stage 9990 the factor is 333, so type 3 gets 333 x 4 = 1332, and a drawn 7 becomes
    // 9324.
    const Case cases[] = {{1, 0, 1, 7},   {30, 0, 1, 7},         {31, 0, 2, 14}, {31, 3, 8, 56},
                          {61, 2, 9, 63}, {9990, 3, 1332, 9324}, {91, 24, 4, 28}};
    for (const auto& c : cases) {
        G::currentStage = c.stage;
        EXPECT_EQ(GameUtils::GetBrickMultiply(c.type), c.brick) << c.stage << "/" << c.type;
        EXPECT_EQ(GameUtils::GetBallCountWithBrickMultiply(7, c.type), c.ballCount)
            << c.stage << "/" << c.type;
    }
}

TEST_F(GameUtilsSpawnTest, SpecialOperationHitPointsFollowFirePowerAndSizeOnly) {
    struct Case {
        int firePower, type, special, honor, killing;
    };
    // These rows fit a 50th of the fire power, at least 100, for special operations, twice that
    // for battle of honour, and a 70th, at least 75, for the killing field. The fraction is cut
    // before the size is applied: 10,000 / 70 gives 142, and size 3 makes it 426.
    const Case cases[] = {
        {0, 0, 100, 200, 75},
        {0, 3, 400, 800, 300},
        {4999, 1, 200, 400, 150},
        {5000, 0, 100, 200, 75},
        {10000, 0, 200, 400, 142},
        {10000, 2, 600, 1200, 426},
        {1000000, 3, 80000, 160000, 57140},
    };
    for (const auto& c : cases) {
        // Three distant stages must give the same numbers, which shows that the stage plays no
        // part.
        for (int stage : {1, 500, 9990}) {
            G::currentStage = stage;
            G::currentFirePower = c.firePower;
            EXPECT_EQ(GameUtils::GetSpecialOperationBallCount(c.type), c.special) << c.firePower;
            EXPECT_EQ(GameUtils::GetBattleOfHonorBallCount(c.type), c.honor) << c.firePower;
            EXPECT_EQ(GameUtils::GetKillingFieldBallCount(c.type), c.killing) << c.firePower;
        }
    }
}

TEST_F(GameUtilsSpawnTest, BossAndUnderlingHitPointsByBossNumber) {
    // From the sixth boss on, each value is the sum of the two before it: 38,400 + 76,800 =
    // 115,200. The underlings do the same from the fourth: 160 + 320 = 480.
    const int boss[] = {4800,    9600,    19200,   38400,    76800,    115200,
                        192000,  307200,  499200,  806400,   1305600,  2112000,
                        3417600, 5529600, 8947200, 14476800, 23424000, 37900800};
    const int under[] = {80,   160,   320,   480,   800,   1280,  2080,   3360,   5440,
                         8800, 14240, 23040, 37280, 60320, 97600, 157920, 255520, 413440};
    for (int b = 1; b <= 18; ++b) {
        // Relies on the boss types being numbered without gaps from Boss1.
        EXPECT_EQ(GameUtils::GetBossBallCount(T(EnemyType::Boss1) + b - 1), boss[b - 1]) << b;
        // The underling functions take no argument and read the boss number from the current
        // stage, so this must be set before them.
        G::currentStage = 1000000 + b;
        EXPECT_EQ(GameUtils::GetBossUnderingBallCount(), under[b - 1]) << b;
        EXPECT_EQ(GameUtils::GetMaxBossUnderingBallCount(), under[b - 1]) << b;
    }
    // A type that is no boss gets the hit points of the first boss, and below a stage without a
    // boss gets its underlings' 80.
    for (int type : {0, 23, 42, -1}) EXPECT_EQ(GameUtils::GetBossBallCount(type), 4800) << type;
    for (int stage : {1000019, 1000000, 5, 9990}) {
        G::currentStage = stage;
        EXPECT_EQ(GameUtils::GetBossUnderingBallCount(), 80) << stage;
    }
}

TEST_F(GameUtilsSpawnTest, ColorStepIsAtLeastTheColourCountAndNeverDividesByZero) {
    struct Case {
        int count, colors, step;
    };
    // The step is count / colours with the fraction cut, but no less than the number of colours:
    // 1009 / 10 gives 100, while 5 / 10 gives 0 and is raised to 10.
    const Case cases[] = {{100, 10, 10}, {1000, 10, 100}, {5, 10, 10},           {1009, 10, 100},
                          {7, 1, 7},     {0, 4, 4},       {37900800, 6, 6316800}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtils::GetColorStep(c.count, 0, c.colors), c.step) << c.count;
    }
    // Zero colours can't be divided by, so the step is 1 and a log entry tells of it.
    EXPECT_EQ(GameUtils::GetColorStep(500, 0, 0), 1);
    EXPECT_TRUE(Logged("GetColorStep"));
}

TEST_F(GameUtilsSpawnTest, RewardDampingEdgesAreDecidedInSinglePrecision) {
    struct Case {
        int64_t gold, expected;
    };
    // Each full 5,000,000 takes 5 % off the whole amount: 10,000,000 pays 90 %. The drop already
    // starts at 4,999,996, which becomes 4,749,996, while 4,999,995 is still paid in full.
    const Case cases[] = {
        {0, 0},
        {50, 50},
        {123456, 123456},
        {4999990, 4999990},
        {4999995, 4999995},
        {4999996, 4749996},
        {5000000, 4750000},
        {10000000, 9000000},
        {70000000, 21000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtils::AdjustRewardDecrease(c.gold), c.expected) << c.gold;
    }
    // From 70,000,000 on the factor stays 0.3.
    for (int64_t g : {80000000LL, 200000000LL, 5000000000LL}) {
        // The product must be formed in float, as large amounts lose their low digits there; a
        // double would give other whole numbers.
        const float expected = 0.3f * static_cast<float>(g);
        EXPECT_EQ(GameUtils::AdjustRewardDecrease(g), static_cast<int64_t>(expected)) << g;
    }
}

TEST_F(GameUtilsSpawnTest, SpawnWeightsByEpisodePartModeAndBoss) {
    using W = std::map<int, float>;
    struct Case {
        const char* name;
        int stage;
        SpecialOperationType op;
        W expected;
    };
    const auto None = SpecialOperationType::None;
    // Stages 1 to 5 of an episode are part A, 6 to 9 part B and the tenth part C, so stage 195 is
    // still A. Bosses come three to a band: boss 11 is the second of the fourth, AirCraft2. An
    // operation ignores the stage and spreads its weight evenly over one band of four.
    const std::vector<Case> cases = {
        {"episode 1 A", 1, None, {{0, 100}}},
        {"episode 1 B", 6, None, {{0, 100}}},
        {"episode 1 C", 10, None, {{0, 100}}},
        {"episode 2 B", 16, None, {{0, 90}, {1, 10}}},
        {"episode 3 C", 30, None, {{0, 60}, {1, 20}, {2, 10}, {3, 10}}},
        {"episode 6 C", 60, None, {{1, 60}, {2, 30}, {3, 10}}},
        {"episode 17 A", 161, None, {{0, 60}, {1, 35}}},
        {"episode 18 C", 180, None, {{1, 75}, {2, 15}, {3, 10}}},
        {"episode 19 A", 181, None, {{4, 60}, {5, 40}}},
        {"episode 19 B", 189, None, {{4, 50}, {5, 50}}},
        {"episode 19 C", 190, None, {{4, 40}, {5, 60}}},
        {"episode 20 A", 195, None, {{4, 65}, {5, 35}}},
        {"episode 20 B", 196, None, {{4, 55}, {5, 25}, {6, 20}}},
        {"episode 20 C", 200, None, {{4, 40}, {5, 30}, {6, 20}, {7, 10}}},
        {"episode 21 C", 210, None, {{5, 60}, {6, 20}, {7, 20}}},
        {"episode 108 A", 1071, None, {{20, 50}, {21, 30}, {22, 20}}},
        {"episode 108 C", 1080, None, {{21, 60}, {22, 20}, {23, 20}}},
        {"episode 109 A follows the cycle in band 0", 1081, None, {{0, 60}, {1, 40}}},
        {"episode 110 B", 1096, None, {{0, 55}, {1, 25}, {2, 20}}},
        {"boss 1", 1000001, None, {{T(EnemyType::Tank1), 100}}},
        {"boss 3", 1000003, None, {{T(EnemyType::Tank3), 100}}},
        {"boss 4", 1000004, None, {{T(EnemyType::YellowTank1), 100}}},
        {"boss 11", 1000011, None, {{T(EnemyType::AirCraft2), 100}}},
        {"boss 18", 1000018, None, {{T(EnemyType::SpaceShip3), 100}}},
        {"no boss 0", 1000000, None, {}},
        {"no boss 19", 1000019, None, {}},
        {"gold supply at 500",
         500,
         SpecialOperationType::GoldSupply,
         {{8, 25}, {9, 25}, {10, 25}, {11, 25}}},
        {"killing field at 9990",
         9990,
         SpecialOperationType::KillingField,
         {{4, 25}, {5, 25}, {6, 25}, {7, 25}}},
        {"battle of honour at 31",
         31,
         SpecialOperationType::BattleOfHonor,
         {{0, 25}, {1, 25}, {2, 25}, {3, 25}}},
    };
    for (const auto& c : cases) {
        // Set for every row, None included, because an operation left from the row before would
        // replace the stage's weights.
        G::specialOperationType = c.op;
        EXPECT_EQ(NonZero(GameUtils::GetBrickProbabilities(c.stage)), c.expected) << c.name;
    }
}

TEST_F(GameUtilsSpawnTest, TheWeightWalkPicksTheFirstRunningSumAboveTheDraw) {
    GameUtils::BrickProbabilities w{};
    w[4] = 60;
    w[5] = 40;
    struct Case {
        float draw;
        int type;
    };
    // The running sums are 60 and 100. A draw of 59.99 is below 60 and gives type 4, but 60 itself
    // is not and goes on to 5. The sum must be strictly above the draw, so a draw of 0 also skips
    // the empty types 0 to 3, and a draw of 100 or more finds none.
    for (const auto& c : {Case{0, 4}, {59.99f, 4}, {60, 5}, {99.99f, 5}, {100, -1}, {169.9f, -1}}) {
        EXPECT_EQ(GameUtils::PickBrickType(w, c.draw), c.type) << c.draw;
    }
}

TEST_F(GameUtilsSpawnTest, TheTypeDrawTakesOneDrawOnTheHalfOpenRange) {
    GameUtils::BrickProbabilities w{};
    w[0] = 100;
    // Seed 3 gives its top value (1.0) after 359,461 draws: the engine's float
    // draw would then land on the range's end and leave the cell empty.
    Random::InitState(3);
    for (int i = 0; i < 359461; ++i) Random::Gameplay().NextU32();
    // A copy, so looking at the coming value doesn't move the gameplay stream.
    RandomStream peek = Random::Gameplay();
    ASSERT_EQ(peek.value(), 1.0f);
    // With a closed range the draw would be 100, no sum would be above it and the result would be
    // -1.
    EXPECT_EQ(GameUtils::DrawBrickType(w, 100.0f), 0);
    // Reading value() moved peek by one draw, so equal next values show that DrawBrickType took
    // one as well.
    EXPECT_EQ(Random::Gameplay().NextU32(), peek.NextU32());

    // Elsewhere every draw is the walk of one float draw.
    w[1] = 30;
    Random::InitState(7);
    for (int i = 0; i < 500; ++i) {
        // Must be copied before the call below, so that both start from the same state.
        RandomStream mirror = Random::Gameplay();
        const int expected = GameUtils::PickBrickType(w, mirror.Range(0.0f, 200.0f));
        EXPECT_EQ(GameUtils::DrawBrickType(w, 200.0f), expected) << i;
        EXPECT_EQ(Random::Gameplay().NextU32(), mirror.NextU32()) << i;
    }
}

TEST_F(GameUtilsSpawnTest, NormalStageTraitsDrawOnlyTheBranchesTheyReach) {
    // A missed roll. It isn't tight, so it only says that the roll happened and failed.
    const Draw any{10, kNonZero};
    // A successful roll that is tight: it would not be 0 out of 11.
    const Draw hit{10, 0, true};
    // The rolls come in a fixed order: explosion from stage 21, heal from 181, shield from 361,
    // maelstrom from 451. The first hit ends the sequence. Explosion kinds grow by one every 40
    // stages, from one at stage 21 to four at 141. Even a choice among one kind uses up a draw,
    // hence {1, 0}. At stage 270 the shadow picks a seed that would give group heal if the kinds
    // of stage 271 applied too early.
    const std::vector<TraitCase> cases = {
        {"before stage 21 nothing is drawn", 20, {}, BlockTrait::None},
        {"stage 1 nothing is drawn", 1, {}, BlockTrait::None},
        {"21 missed", 21, {any}, BlockTrait::None},
        {"21 explosion", 21, {hit, {1, 0}}, BlockTrait::Explosion},
        {"60 one explosion kind", 60, {hit, {1, 0}}, BlockTrait::Explosion},
        {"61 horizontal", 61, {hit, {2, 1, true}}, BlockTrait::ExplosionHorizontal},
        {"101 vertical", 101, {hit, {3, 2, true}}, BlockTrait::ExplosionVertical},
        {"140 three kinds", 140, {hit, {3, 0, true}}, BlockTrait::Explosion},
        {"141 cross", 141, {hit, {4, 3}}, BlockTrait::ExplosionCross},
        {"180 has no heal", 180, {any}, BlockTrait::None},
        {"181 heal", 181, {any, hit, {1, 0}}, BlockTrait::Heal},
        {"181 missed", 181, {any, any}, BlockTrait::None},
        {"270 only heal", 270, {any, hit, {1, 0, false, 3, 2}}, BlockTrait::Heal},
        {"271 heal on 1", 271, {any, hit, {3, 1, true}}, BlockTrait::Heal},
        {"271 group heal", 271, {any, hit, {3, 2}}, BlockTrait::HealMultiple},
        {"360 has no shield", 360, {any, any}, BlockTrait::None},
        {"361 group heal skips the shield", 361, {any, hit, {3, 2}}, BlockTrait::HealMultiple},
        {"361 shield", 361, {any, any, hit}, BlockTrait::Shield},
        {"361 missed", 361, {any, any, any}, BlockTrait::None},
        {"450 has no maelstrom", 450, {any, any, any}, BlockTrait::None},
        {"451 shield skips the maelstrom", 451, {any, any, hit}, BlockTrait::Shield},
        {"451 heal returns at once", 451, {any, hit, {3, 0}}, BlockTrait::Heal},
        {"451 maelstrom", 451, {any, any, any, {15, 0, true}}, BlockTrait::Maelstorm},
        {"451 missed", 451, {any, any, any, {15, kNonZero, true}}, BlockTrait::None},
        {"9990 cross", 9990, {hit, {4, 3}}, BlockTrait::ExplosionCross},
    };
    for (const auto& c : cases) CheckTraitCase(c, [] { return GameUtils::DrawBlockTrait(); });
}

TEST_F(GameUtilsSpawnTest, OperationTraitDraws) {
    // Pairs a trait case with the draw function to run and the counts already earned, which widen
    // or stop the gold and jewel rolls.
    struct OpCase {
        TraitCase c;
        BlockTrait (*draw)();
        int earnedGoldTrait = 0;
        int earnedJewel = 0;
    };
    // The shield roll that comes first in gold supply and the jewel dungeon; it has to miss before
    // the gold or jewel roll is reached.
    const Draw noShield60{60, kNonZero};
    // The gold roll is out of 8 plus half the gold traits earned, so 3 gives 8 + 2 = 10 and 40
    // gives 28. Jewels use 5 plus half the jewels earned: 25 gives 5 + 12 = 17. Past 40 or 25 the
    // second roll isn't made at all, so only the shield draw is listed.
    const std::vector<OpCase> cases = {
        {{"killing field shield", 500, {{50, 0, true}}, BlockTrait::Shield},
         &GameUtils::DrawBlockTraitForKillingField},
        {{"killing field explosion", 500, {{50, kNonZero}, {4, 0}}, BlockTrait::Explosion},
         &GameUtils::DrawBlockTraitForKillingField},
        {{"killing field cross", 500, {{50, kNonZero}, {4, 1}}, BlockTrait::ExplosionCross},
         &GameUtils::DrawBlockTraitForKillingField},
        {{"killing field vertical", 500, {{50, kNonZero}, {4, 2}}, BlockTrait::ExplosionVertical},
         &GameUtils::DrawBlockTraitForKillingField},
        {{"killing field horizontal",
          500,
          {{50, kNonZero}, {4, 3}},
          BlockTrait::ExplosionHorizontal},
         &GameUtils::DrawBlockTraitForKillingField},
        {{"honour shield", 500, {{4, 0}}, BlockTrait::Shield},
         &GameUtils::DrawBlockTraitForBattleOfHonor},
        {{"honour maelstrom", 500, {{4, 1}}, BlockTrait::Maelstorm},
         &GameUtils::DrawBlockTraitForBattleOfHonor},
        {{"honour cross", 500, {{4, 2}}, BlockTrait::ExplosionCross},
         &GameUtils::DrawBlockTraitForBattleOfHonor},
        {{"honour heal", 500, {{4, 3}}, BlockTrait::Heal},
         &GameUtils::DrawBlockTraitForBattleOfHonor},
        {{"gold supply shield", 500, {{60, 0, true}}, BlockTrait::Shield},
         &GameUtils::DrawBlockTraitForGoldSupplyOperation},
        {{"gold supply gold at 0", 500, {noShield60, {8, 0, true}}, BlockTrait::Gold},
         &GameUtils::DrawBlockTraitForGoldSupplyOperation},
        {{"gold supply none at 0", 500, {noShield60, {8, kNonZero, true}}, BlockTrait::None},
         &GameUtils::DrawBlockTraitForGoldSupplyOperation},
        // 0.5 x n rounds halves to even: 1 -> 0, 3 -> 2, 5 -> 2.
        {{"gold supply at 1", 500, {noShield60, {8, 0, true}}, BlockTrait::Gold},
         &GameUtils::DrawBlockTraitForGoldSupplyOperation,
         1},
        {{"gold supply at 3", 500, {noShield60, {10, 0, true}}, BlockTrait::Gold},
         &GameUtils::DrawBlockTraitForGoldSupplyOperation,
         3},
        {{"gold supply at 5", 500, {noShield60, {10, 0, true}}, BlockTrait::Gold},
         &GameUtils::DrawBlockTraitForGoldSupplyOperation,
         5},
        {{"gold supply at 40", 500, {noShield60, {28, 0, true}}, BlockTrait::Gold},
         &GameUtils::DrawBlockTraitForGoldSupplyOperation,
         40},
        {{"gold supply stops past 40", 500, {noShield60}, BlockTrait::None},
         &GameUtils::DrawBlockTraitForGoldSupplyOperation,
         41},
        {{"jewel dungeon shield", 500, {{60, 0, true}}, BlockTrait::Shield},
         &GameUtils::DrawBlockTraitForJewelDungeon},
        {{"jewel at 0", 500, {noShield60, {5, 0, true}}, BlockTrait::Jewel},
         &GameUtils::DrawBlockTraitForJewelDungeon},
        {{"no jewel at 0", 500, {noShield60, {5, kNonZero, true}}, BlockTrait::None},
         &GameUtils::DrawBlockTraitForJewelDungeon},
        {{"jewel at 3", 500, {noShield60, {7, 0, true}}, BlockTrait::Jewel},
         &GameUtils::DrawBlockTraitForJewelDungeon,
         0,
         3},
        {{"jewel at 25", 500, {noShield60, {17, 0, true}}, BlockTrait::Jewel},
         &GameUtils::DrawBlockTraitForJewelDungeon,
         0,
         25},
        {{"jewels stop past 25", 500, {noShield60}, BlockTrait::None},
         &GameUtils::DrawBlockTraitForJewelDungeon,
         0,
         26},
        {{"field training shield", 500, {{60, 0, true}}, BlockTrait::Shield},
         &GameUtils::DrawBlockTraitForFtx},
        {{"field training none", 500, {{60, kNonZero, true}}, BlockTrait::None},
         &GameUtils::DrawBlockTraitForFtx},
    };
    for (const auto& oc : cases) {
        // Both counters are written for every case, zero included, so a count from the case before
        // can't change the span.
        G::earnedGoldTrait = oc.earnedGoldTrait;
        G::earnedJewel = oc.earnedJewel;
        CheckTraitCase(oc.c, oc.draw);
    }
}
