// What the battle grid puts on the field: enemy types by stage band, spawn
// weights, traits, hit points by mode, colour steps and the damping of large
// gold rewards. Every rule reads the stage being played or the battle's mode
// from the player state and keeps no state of its own.

#include <algorithm>
#include <cmath>

#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_math.h"
#include "model/game_utils.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"

namespace {

// Each band of 18 episodes has its own four tank types. Six bands make the cycle of 108 episodes
// and cover the 24 enemy types 0 to 23.
constexpr int kBandEpisodes = 18;
constexpr int kBandCycle = 108;  // the bands repeat with the battle themes
constexpr int kBosses = GameDefine::maxBossCount;

// Boss and underling hit points by boss number 1 to 18.
constexpr std::array<int, kBosses> kBossBallCounts = {
    4800,   9600,    19200,   38400,   76800,   115200,  192000,   307200,   499200,
    806400, 1305600, 2112000, 3417600, 5529600, 8947200, 14476800, 23424000, 37900800};
constexpr std::array<int, kBosses> kBossUnderingBallCounts = {
    80,   160,   320,   480,   800,   1280,  2080,   3360,   5440,
    8800, 14240, 23040, 37280, 60320, 97600, 157920, 255520, 413440};

// Weights per template type 1 to 4, for the three parts of an episode
// (places 1 to 5, 6 to 9, 10). Rows 0 to 17 are episodes 1 to 18; rows 18 to
// 20 serve every later episode by episode mod 3 = 1, 2, 0.
using PartWeights = std::array<float, 4>;
using EpisodeWeights = std::array<PartWeights, 3>;
constexpr std::array<EpisodeWeights, 21> kEpisodeWeights = {{
    {{{100, 0, 0, 0}, {100, 0, 0, 0}, {100, 0, 0, 0}}},
    {{{100, 0, 0, 0}, {90, 10, 0, 0}, {90, 10, 0, 0}}},
    {{{80, 10, 10, 0}, {70, 20, 10, 0}, {60, 20, 10, 10}}},
    {{{90, 10, 0, 0}, {85, 15, 0, 0}, {75, 25, 0, 0}}},
    {{{70, 30, 0, 0}, {75, 15, 10, 0}, {50, 30, 20, 0}}},
    {{{60, 20, 20, 0}, {40, 30, 20, 10}, {0, 60, 30, 10}}},
    {{{80, 20, 0, 0}, {75, 25, 0, 0}, {70, 30, 0, 0}}},
    {{{75, 25, 0, 0}, {70, 20, 10, 0}, {60, 20, 20, 0}}},
    {{{50, 40, 10, 0}, {60, 20, 10, 10}, {0, 70, 20, 10}}},
    {{{80, 20, 0, 0}, {75, 25, 0, 0}, {65, 35, 0, 0}}},
    {{{70, 30, 0, 0}, {65, 25, 10, 0}, {60, 20, 20, 0}}},
    {{{60, 30, 10, 0}, {60, 20, 10, 10}, {0, 85, 10, 5}}},
    {{{80, 20, 0, 0}, {70, 30, 0, 0}, {60, 40, 0, 0}}},
    {{{70, 30, 0, 0}, {70, 20, 10, 0}, {60, 20, 10, 10}}},
    {{{50, 30, 20, 0}, {50, 20, 20, 10}, {0, 85, 10, 5}}},
    {{{80, 20, 0, 0}, {75, 25, 0, 0}, {70, 30, 0, 0}}},
    {{{60, 35, 0, 0}, {60, 30, 10, 0}, {30, 30, 20, 20}}},
    {{{40, 40, 20, 0}, {40, 30, 20, 10}, {0, 75, 15, 10}}},
    {{{60, 40, 0, 0}, {50, 50, 0, 0}, {40, 60, 0, 0}}},
    {{{65, 35, 0, 0}, {55, 25, 20, 0}, {40, 30, 20, 10}}},
    {{{50, 30, 20, 0}, {40, 30, 20, 10}, {0, 60, 20, 20}}},
}};

const EpisodeWeights& WeightsOfEpisode(int episode) {
    // Later episodes rotate through the last three rows: 19 uses row 18, 20 uses row 19 and 21
    // uses row 20. Adding 3 before the second remainder keeps a negative episode from giving a
    // negative case.
    if (episode >= 1 && episode <= kBandEpisodes) return kEpisodeWeights[episode - 1];
    switch (((episode % 3) + 3) % 3) {
        case 1:
            return kEpisodeWeights[18];
        case 2:
            return kEpisodeWeights[19];
        default:
            return kEpisodeWeights[20];
    }
}

int PartOfEpisode(int placeInEpisode) {
    // Any place outside 6 to 10 falls to the first part, so the result is always a valid index
    // into EpisodeWeights.
    if (placeInEpisode >= 6 && placeInEpisode <= 9) return 1;
    if (placeInEpisode == 10) return 2;
    return 0;
}

int SaturatedProduct(int64_t a, int64_t b) {
    return GameMath::SaturateToInt32(GameMath::MulSat(a, b));
}

// A uniform draw from 0 to maxInclusive equals 0.
bool DrawZero(int maxInclusive) {
    // The integer draw excludes its upper end, hence the + 1. DrawZero(9) is therefore true once
    // in ten, not once in nine.
    return Random::Range(0, maxInclusive + 1) == 0;
}

}  // namespace

int GameUtils::FilterTankTypeByEpisode(int enemyTypeData, int currentStage) {
    if (enemyTypeData < 1 || enemyTypeData > 4) return static_cast<int>(EnemyType::Tank1);
    // A multiple of 108 leaves remainder 0 and belongs to the last band, 5; episode 109 starts
    // again at band 0. Template 3 in episode 20 gives band 19 / 18 = 1 and enemy type 2 + 4 = 6.
    const int episode = GetEpisode(currentStage) % kBandCycle;
    const int band = episode >= 1 ? (episode - 1) / kBandEpisodes : 5;
    return (enemyTypeData - 1) + 4 * band;
}

int GameUtils::GetEnemyTypeByManualType(int type, int currentStage) {
    // Past bossLevelStart a manual type is a boss number, so 1 to 18 become enemy types 24 to 41.
    // Elsewhere, or for a number outside that range, it is read as a template size.
    if (currentStage >= GameDefine::bossLevelStart + 1 && type >= 1 && type <= kBosses) {
        return type + 23;
    }
    return FilterTankTypeByEpisode(type, currentStage);
}

int GameUtils::GetMultiply(int enemyType) {
    // This undoes FilterTankTypeByEpisode: type 6 gives 6 % 4 + 1 = 3, the size it was made from.
    // Bosses and unknown types count once.
    if (enemyType >= 0 && enemyType <= 23) return enemyType % 4 + 1;
    return 1;
}

int GameUtils::GetBrickMultiply(int enemyType) {
    // The factor grows by one every 30 stages: stages 1 to 30 give 1 and stage 31 gives 2.
    // Widening before the subtraction keeps the smallest int from overflowing.
    const int64_t stageFactor = (static_cast<int64_t>(GameDataManager::currentStage) - 1) / 30 + 1;
    return SaturatedProduct(stageFactor, GetMultiply(enemyType));
}

int GameUtils::GetBallCountWithBrickMultiply(int deafaultBallCount, int enemyType) {
    return SaturatedProduct(deafaultBallCount, GetBrickMultiply(enemyType));
}

int GameUtils::GetSpecialOperationBallCount(int enemyType) {
    // The floor applies before the size multiplier, so it grows with the tank: fire power 1,000
    // gives max(100, 20) = 100, and a size 3 tank gets 300 hit points. The two modes below follow
    // the same pattern with other floors and divisors.
    return SaturatedProduct(std::max(100, GameDataManager::currentFirePower / 50),
                            GetMultiply(enemyType));
}

int GameUtils::GetBattleOfHonorBallCount(int enemyType) {
    return SaturatedProduct(std::max(200, GameDataManager::currentFirePower / 25),
                            GetMultiply(enemyType));
}

int GameUtils::GetKillingFieldBallCount(int enemyType) {
    return SaturatedProduct(std::max(75, GameDataManager::currentFirePower / 70),
                            GetMultiply(enemyType));
}

int GameUtils::GetBossBallCount(int enemyType) {
    const int boss = enemyType - static_cast<int>(EnemyType::Boss1) + 1;
    // Anything outside bosses 2 to 18 gets the first boss's hit points, so the table is never read
    // out of bounds.
    if (boss >= 2 && boss <= kBosses) return kBossBallCounts[static_cast<size_t>(boss - 1)];
    return kBossBallCounts[0];
}

int GameUtils::GetBossUnderingBallCount() {
    return GetMaxBossUnderingBallCount();
}

int GameUtils::GetMaxBossUnderingBallCount() {
    // The boss number comes from the stage here, not from an enemy type as in GetBossBallCount.
    // Two stages past bossLevelStart is boss 2, whose underlings have 160 hit points.
    const int64_t boss =
        static_cast<int64_t>(GameDataManager::currentStage) - GameDefine::bossLevelStart;
    if (boss >= 2 && boss <= kBosses) return kBossUnderingBallCounts[static_cast<size_t>(boss - 1)];
    return kBossUnderingBallCounts[0];
}

int GameUtils::GetColorStep(int ballCount, int /*enemyType*/, int cellColorsCount) {
    // This guard also keeps the division below from dividing by zero.
    if (cellColorsCount < 1) {
        Debug::LogWarning("GetColorStep: no block colours; every hit point is one band");
        return 1;
    }
    // The step is never smaller than the number of colours: 1000 hit points over 5 colours give
    // 200, but 12 over 5 give 5 rather than 2.
    return std::max(cellColorsCount, ballCount / cellColorsCount);
}

int64_t GameUtils::AdjustRewardDecrease(int64_t rewardGold) {
    const float f = static_cast<float>(rewardGold);
    // The share kept falls linearly with the reward and stops at 0.3: 50,000,000 keeps half, and
    // 70,000,000 or more keeps about 30 percent.
    float k = std::max(0.3f, (100000000.0f - f) / 100000000.0f);
    // Small rewards are left whole: 4,000,000 has a share of 0.96 and is paid in full, while
    // 10,000,000 has 0.9 and pays about 9,000,000.
    if (k > 0.95f) k = 1.0f;
    const float reward = k * f;
    return GameMath::TruncToInt64(static_cast<double>(reward));
}

GameUtils::BrickProbabilities GameUtils::GetBrickProbabilities(int stage) {
    BrickProbabilities weights{};
    // A special operation overrides the stage rules: the band's four sizes share 100 equally, and
    // this holds on boss stages too.
    if (GameDataManager::specialOperationType != SpecialOperationType::None) {
        for (int t = 1; t <= 4; ++t) {
            weights[static_cast<size_t>(FilterTankTypeByEpisode(t, stage))] = 25.0f;
        }
        return weights;
    }
    if (stage > GameDefine::bossLevelStart - 1) {
        // Each boss stage has a single underling type, moving up one band every three bosses and
        // never using size 4. Boss 5 gives 4 * 1 + 1 = type 5, and boss 18 gives type 22. At
        // bossLevelStart itself, or past the last boss, all weights stay zero and cells come out
        // empty.
        const int64_t b = static_cast<int64_t>(stage) - GameDefine::bossLevelStart;
        if (b >= 1 && b <= kBosses) {
            const int64_t type = 4 * ((b - 1) / 3) + (b - 1) % 3;
            weights[static_cast<size_t>(type)] = 100.0f;
        }
        return weights;
    }
    const PartWeights& part = WeightsOfEpisode(
        GetEpisode(stage))[static_cast<size_t>(PartOfEpisode(GetStageInEpisode(stage)))];
    for (int t = 1; t <= 4; ++t) {
        const float w = part[static_cast<size_t>(t - 1)];
        if (w > 0.0f) weights[static_cast<size_t>(FilterTankTypeByEpisode(t, stage))] = w;
    }
    return weights;
}

int GameUtils::PickBrickType(std::span<const float> brickProbabilities, float draw) {
    float sum = 0.0f;
    for (size_t i = 0; i < brickProbabilities.size(); ++i) {
        sum += brickProbabilities[i];
        // The strict comparison means a zero weight can never be picked. With weights 60 and 40, a
        // draw of 59.9 gives 0, a draw of 60 gives 1 and a draw of 100 gives -1.
        if (draw < sum) return static_cast<int>(i);
    }
    return -1;
}

int GameUtils::DrawBrickType(std::span<const float> brickProbabilities, float maxCellProbability) {
    // The engine's float draw includes its upper end; a draw at the very top
    // would fall past every weight and leave a cell empty at full weight.
    float r = Random::Range(0.0f, maxCellProbability);
    // A maximum above the sum of the weights is how cells stay empty: with weights summing to 100
    // and a maximum of 120, about one draw in six gives -1.
    if (maxCellProbability > 0.0f && !(r < maxCellProbability)) {
        r = std::nextafter(maxCellProbability, 0.0f);
    }
    return PickBrickType(brickProbabilities, r);
}

BlockTrait GameUtils::DrawBlockTrait() {
    const int s = GameDataManager::currentStage;
    // The draws run in a fixed order and each later one happens only if the earlier ones gave
    // nothing. At stage 500 the chances are 10% for an explosion, 9% for a heal kind, 8.1% for a
    // shield and about 4.9% for Maelstorm. Reordering them changes both these odds and the
    // gameplay stream.
    if (s >= 21 && DrawZero(9)) {
        constexpr BlockTrait explosions[] = {BlockTrait::Explosion, BlockTrait::ExplosionHorizontal,
                                             BlockTrait::ExplosionVertical,
                                             BlockTrait::ExplosionCross};
        // The count opens the list from the front: up to stage 60 only the plain explosion, and
        // the cross from stage 141.
        const int n = s <= 60 ? 1 : s <= 100 ? 2 : s <= 140 ? 3 : 4;
        return explosions[Random::Range(0, n)];
    }
    BlockTrait c = BlockTrait::None;
    if (s >= 181 && DrawZero(9)) {
        // Up to stage 270 the range holds only 0, so the result is always Heal. Beyond that, two
        // values in three give Heal and one gives HealMultiple.
        const int r = s <= 270 ? Random::Range(0, 1) : Random::Range(0, 3);
        if (r == 0 || r == 1) return BlockTrait::Heal;
        c = BlockTrait::HealMultiple;
    }
    // The test of c comes before the draw, so a cell that already has a trait uses no further
    // random number.
    if (s > 360 && c == BlockTrait::None && DrawZero(9)) c = BlockTrait::Shield;
    if (s >= 451 && c == BlockTrait::None) {
        return DrawZero(14) ? BlockTrait::Maelstorm : BlockTrait::None;
    }
    return c;
}

BlockTrait GameUtils::DrawBlockTraitForKillingField() {
    // One cell in fifty is a shield; every other cell gets one of four explosions with equal
    // chance, so None never comes out.
    if (DrawZero(49)) return BlockTrait::Shield;
    constexpr BlockTrait traits[] = {BlockTrait::Explosion, BlockTrait::ExplosionCross,
                                     BlockTrait::ExplosionVertical,
                                     BlockTrait::ExplosionHorizontal};
    return traits[Random::Range(0, 4)];
}

BlockTrait GameUtils::DrawBlockTraitForBattleOfHonor() {
    constexpr BlockTrait traits[] = {BlockTrait::Shield, BlockTrait::Maelstorm,
                                     BlockTrait::ExplosionCross, BlockTrait::Heal};
    return traits[Random::Range(0, 4)];
}

BlockTrait GameUtils::DrawBlockTraitForGoldSupplyOperation() {
    // The shield draw comes first and ignores the gold limit, so shields still appear after gold
    // has stopped.
    if (DrawZero(59)) return BlockTrait::Shield;
    const int n = GameDataManager::earnedGoldTrait;
    if (n > 40) return BlockTrait::None;
    // Gold gets rarer as it is earned: with none so far the range is 7, one in eight; at 5 the
    // half 2.5 rounds to 2, giving one in ten; at 40 it is one in 28, and past 40 it stops.
    const int range = GameMath::RoundToIntHalfEven(0.5f * static_cast<float>(n)) + 7;
    return DrawZero(range) ? BlockTrait::Gold : BlockTrait::None;
}

BlockTrait GameUtils::DrawBlockTraitForJewelDungeon() {
    if (DrawZero(59)) return BlockTrait::Shield;
    const int n = GameDataManager::earnedJewel;
    if (n > 25) return BlockTrait::None;
    // The same damping as for gold, but starting at one in five. At 25 jewels, 12.5 rounds to 12
    // and the chance is one in 17; from 26 on none appear.
    const int range = GameMath::RoundToIntHalfEven(0.5f * static_cast<float>(n)) + 4;
    return DrawZero(range) ? BlockTrait::Jewel : BlockTrait::None;
}

BlockTrait GameUtils::DrawBlockTraitForFtx() {
    return DrawZero(59) ? BlockTrait::Shield : BlockTrait::None;
}
