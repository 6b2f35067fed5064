// Death traits on the real grid: explosions of every shape, chains that
// run through several blocks inside one call, each block in range hit once
// per explosion however the chain shortens the list, and the explosive
// bullet's splash.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/cell.h"
#include "battle/game_manager.h"
#include "battle/input_manager.h"
#include "battle/player.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "platform/core/random.h"
#include "platform/testing/harness.h"
#include "shell/effect_manager.h"
#include "shell/effect_scene.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"
#include "shell/sprite_manager_scene.h"
#include "shell/ui_control_manager.h"

namespace {

using G = GameDataManager;

void ResetStatics() {
    G::ResetForTests();
    GameManager::ResetStatics();
    UIControlManager::ResetStatics();
    Player::ResetStatics();
    InputManager::ResetStatics();
    GameDefine::ResetForTests();
    Random::ResetForTests(1, 2);
    G::upgradeLevels[UpgradeLevelType::EarnGoldLevel] = 1;
}

class CellChainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetStatics();
        h = std::make_unique<Harness>();  // a new harness resets the process's state
        ResetStatics();
        BuildSpriteManager(h->scene());
        UIControlManager& hud = BuildUIControlManager(h->scene());
        sounds = &BuildSoundEffectManager(h->scene());
        effects = &BuildEffectManager(h->scene(), &hud);
        gm = &BuildBattleScene(h->scene());
        h->Step(2);            // the field is laid out
        G::currentStage = 15;  // wholly hand-made: no trait draws
        gm->currentMinCellCount = gm->currentMaxCellCount = 1;
    }
    void TearDown() override {
        h.reset();
        ResetStatics();
    }

    // A block in column x of line `line` with these hit points and trait.
    Cell& Put(int x, int line, int count, BlockTrait trait = BlockTrait::None) {
        gm->currentLine = line;
        const size_t before = gm->cells.size();
        gm->CreateManualBrick(x, -line, static_cast<int>(EnemyType::Tank1));
        EXPECT_EQ(gm->cells.size(), before + 1);
        Cell& cell = *gm->cells.back().Get();
        cell.SetBlockTrait(trait);
        cell.SetCount(count);
        return cell;
    }

    static int HitPoints(const Handle<Cell>& h) { return h ? h->Count() : -1; }

    std::unique_ptr<Harness> h;
    SoundEffectManager* sounds = nullptr;
    EffectManager* effects = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(CellChainTest, EachShapeHitsItsNeighboursWithHalfTheStartingHitPoints) {
    struct Case {
        const char* name;
        BlockTrait trait;
        // Hit points left on the blocks around (5, 5), by (column, line); -1: untouched.
        std::map<std::pair<int, int>, int> hit;
        int rockets;
    };
    // The dying block has 11 starting hit points: d = 5.
    const std::vector<std::pair<int, int>> around = {{4, 4}, {5, 4}, {6, 4}, {4, 5}, {6, 5},
                                                     {4, 6}, {5, 6}, {6, 6}, {1, 5}, {9, 5},
                                                     {5, 1}, {5, 9}, {1, 1}};
    const std::vector<Case> cases = {
        {"explosion: the 8 neighbours",
         BlockTrait::Explosion,
         {{{4, 4}, 95},
          {{5, 4}, 95},
          {{6, 4}, 95},
          {{4, 5}, 95},
          {{6, 5}, 95},
          {{4, 6}, 95},
          {{5, 6}, 95},
          {{6, 6}, 95}},
         0},
        {"horizontal: the line",
         BlockTrait::ExplosionHorizontal,
         {{{4, 5}, 95}, {{6, 5}, 95}, {{1, 5}, 95}, {{9, 5}, 95}},
         2},
        {"vertical: the column",
         BlockTrait::ExplosionVertical,
         {{{5, 4}, 95}, {{5, 6}, 95}, {{5, 1}, 95}, {{5, 9}, 95}},
         2},
        {"cross: line and column",
         BlockTrait::ExplosionCross,
         {{{4, 5}, 95},
          {{6, 5}, 95},
          {{1, 5}, 95},
          {{9, 5}, 95},
          {{5, 4}, 95},
          {{5, 6}, 95},
          {{5, 1}, 95},
          {{5, 9}, 95}},
         4},
        {"no death trait", BlockTrait::Heal, {}, 0},
    };
    for (const auto& c : cases) {
        gm->RefreshCells();
        h->Step();
        std::map<std::pair<int, int>, Handle<Cell>> blocks;
        for (auto at : around) blocks[at] = &Put(at.first, at.second, 100);
        Cell& bomb = Put(5, 5, 11, c.trait);
        const int effectsBefore = effects->GetPooledEffectCount();
        bomb.DamageTank(11);
        for (auto at : around) {
            auto it = c.hit.find(at);
            const int expected = it == c.hit.end() ? 100 : it->second;
            EXPECT_EQ(HitPoints(blocks[at]), expected)
                << c.name << " at " << at.first << "," << at.second;
        }
        // Rockets, the nova of the round explosion, the reward number and the
        // block's own explosion.
        const int nova = c.trait == BlockTrait::Explosion ? 1 : 0;
        EXPECT_EQ(effects->GetPooledEffectCount() - effectsBefore, c.rockets + nova + 2) << c.name;
    }
}

TEST_F(CellChainTest, AChainPaysEveryBlockOnceAndHitsEachBlockOncePerExplosion) {
    // Creation order fixes the walk: the chain started at K kills P1, which
    // lies before K in the list; a walk by index would then meet V4 twice.
    Cell& a = Put(5, 1, 10, BlockTrait::Explosion);  // d = 5 to (4..6, 0..2)
    Handle<Cell> p0 = &Put(6, 0, 100);
    Handle<Cell> p1 = &Put(3, 1, 2);  // out of A's reach, in K's
    Handle<Cell> p2 = &Put(6, 2, 100);
    Handle<Cell> k = &Put(4, 1, 4, BlockTrait::Explosion);  // d = 2 to (3..5, 0..2)
    Handle<Cell> v4 = &Put(4, 2, 100);
    Handle<Cell> far = &Put(9, 9, 100);
    G::isDoubleGold = false;
    a.DamageTank(10);
    EXPECT_EQ(HitPoints(p0), 95);
    EXPECT_TRUE(p1->IsDead());
    EXPECT_EQ(HitPoints(p2), 95);
    EXPECT_TRUE(k->IsDead());
    EXPECT_EQ(HitPoints(v4), 100 - 5 - 2);
    EXPECT_EQ(HitPoints(far), 100);
    EXPECT_EQ(G::destroyedEnemyCount, 3);
    EXPECT_EQ(G::coin, 50 * (10 + 2 + 4));
    EXPECT_EQ(gm->cells.size(), 4u);
    EXPECT_EQ(sounds->CountOf("trait_explosion"), 2);
    EXPECT_EQ(sounds->CountOf("explosion"), 3);
}

TEST_F(CellChainTest, ALongChainRunsToItsEndInOneCall) {
    // A row of vertical and horizontal explosions handing over to each other.
    Put(1, 1, 2, BlockTrait::ExplosionHorizontal);  // d = 1 along line 1
    Put(9, 1, 1, BlockTrait::ExplosionVertical);    // d = 1 up column 9 (maxCount 1: d = 1)
    Put(9, 7, 1, BlockTrait::ExplosionHorizontal);  // d = 1 along line 7
    Put(2, 7, 1, BlockTrait::Explosion);            // d = 1 around (2, 7)
    Handle<Cell> last = &Put(3, 8, 1);
    Handle<Cell> spared = &Put(5, 3, 1);
    gm->cells.front()->DamageTank(2);
    EXPECT_TRUE(!last || last->IsDead());
    EXPECT_EQ(HitPoints(spared), 1);
    EXPECT_EQ(G::destroyedEnemyCount, 5);
    EXPECT_EQ(gm->cells.size(), 1u);
}

TEST_F(CellChainTest, TheExplosiveBulletSplashesOtherBlocksFirst) {
    G::criticalRatio = 0;
    GameManager::isPenetrationBullet = true;
    Cell& target = Put(5, 4, 100);
    Handle<Cell> near = &Put(6, 4, 100);                            // one step away
    Handle<Cell> diagonal = &Put(6, 5, 100);                        // 1.41 steps
    Handle<Cell> twoAway = &Put(7, 4, 100);                         // 2 steps
    Handle<Cell> explosive = &Put(4, 4, 3, BlockTrait::Explosion);  // dies, d = 1
    target.HitByBall(10, target.Position());
    EXPECT_EQ(target.Count(), 100 - 10 - 1);
    EXPECT_EQ(HitPoints(near), 90);
    EXPECT_EQ(HitPoints(diagonal), 90);
    EXPECT_EQ(HitPoints(twoAway), 100);
    EXPECT_TRUE(explosive->IsDead());
    EXPECT_EQ(sounds->CountOf("explosion_bullet"), 1);
}

TEST_F(CellChainTest, AGroupHealHealsTheSquareAroundTheHealerOnce) {
    Cell& healer = Put(5, 5, 100, BlockTrait::HealMultiple);
    Handle<Cell> inside = &Put(6, 6, 100);
    Handle<Cell> outside = &Put(7, 5, 100);
    healer.DamageTank(50);
    inside->DamageTank(50);
    outside->DamageTank(50);
    healer.PerformTrait();
    EXPECT_EQ(healer.Count(), 65);
    EXPECT_EQ(HitPoints(inside), 65);
    EXPECT_EQ(HitPoints(outside), 50);
}

}  // namespace
