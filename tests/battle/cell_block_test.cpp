// The enemy block in a scene: its template, hits, shields, heals, rewards
// paid at death, the dead block's immunity, the hit pulse and a pooled
// block's new life. Frames run on the harness's virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/cell.h"
#include "battle/game_manager.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_utils.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/pool/object_pool.h"
#include "platform/testing/harness.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"
#include "shell/effect_manager.h"
#include "shell/effect_scene.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"
#include "shell/sprite_manager_scene.h"
#include "shell/ui_control_manager.h"

namespace {

using G = GameDataManager;

// These run from the colour of the lowest band to the colour of a full block, so the tests compare
// an unhurt block with kColors.back(). With 100 hit points the four colours give bands of 25.
const std::vector<Color> kColors = {
    {0.2f, 0.2f, 0.9f, 1}, {0.2f, 0.9f, 0.2f, 1}, {0.9f, 0.9f, 0.2f, 1}, {0.9f, 0.2f, 0.2f, 1}};

// Gold, reputation, quest progress and the battle flags are static and outlive a test, so they are
// put back around every test. The table-driven tests also call this for each case, which lets them
// compare totals such as G::coin with exact values instead of differences.
void ResetStatics() {
    G::ResetForTests();
    GameManager::ResetStatics();
    UIControlManager::ResetStatics();
    GameDefine::ResetForTests();
    // Fixed seeds make every random draw the same on each run.
    Random::ResetForTests(1, 2);
    // A new player's gold upgrade: level 1, no bonus.
    G::upgradeLevels[UpgradeLevelType::EarnGoldLevel] = 1;
}

// Gives each test a scene with the sprite, HUD, sound and effect managers, but no battle scene:
// the blocks stand alone, and GameManager is reached only through its static flags. Deaths here
// therefore show a block's own rewards without neighbours being hit.
class CellBlockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetStatics();
        h = std::make_unique<Harness>();  // a new harness resets the process's state
        // Needed a second time because the harness has just reset the process's state: the gold
        // upgrade must be at level 1 and the seeds must be the fixed ones when the test body
        // starts.
        ResetStatics();
        sprites = &BuildSpriteManager(h->scene());
        hud = &BuildUIControlManager(h->scene());
        sounds = &BuildSoundEffectManager(h->scene());
        // Takes the HUD, so the HUD has to be built before it.
        effects = &BuildEffectManager(h->scene(), hud);
        // One frame passes before a test makes its blocks, so the managers' first-frame work is
        // behind them.
        h->Step();
    }
    void TearDown() override {
        // The scene goes first, so that whatever its objects write to the statics while being
        // destroyed is cleared by the reset after it. The raw manager pointers of the fixture must
        // not be used from here on.
        h.reset();
        ResetStatics();
    }

    // Builds a block directly in the scene, not from a pool, so its death destroys the object and
    // the returned reference must not be used after the frame in which it dies. SetCount fixes the
    // starting hit points and the reward, so statics that change the reward must be set before
    // this call.
    Cell& Make(EnemyType type, int count, BlockTrait trait = BlockTrait::None) {
        GameObject& go = BuildBlock(h->scene(), nullptr, type);
        Cell& cell = *go.GetComponent<Cell>();
        cell.SetBlockTrait(trait);
        cell.SetCount(count);
        cell.SetColors(kColors, GameUtils::GetColorStep(count, static_cast<int>(type),
                                                        static_cast<int>(kColors.size())));
        return cell;
    }

    // Counts OnDestroyedByBall of a block.
    int* Watch(Cell& cell) {
        // Each counter has its own allocation held by the fixture. The pointer thus stays valid
        // when the vector grows, and it can still be read after the block itself has been
        // destroyed.
        deaths.push_back(std::make_unique<int>(0));
        int* n = deaths.back().get();
        cell.OnDestroyedByBall.Connect([n](IHitableByBall*) { ++*n; });
        return n;
    }

    std::unique_ptr<Harness> h;
    SpriteManager* sprites = nullptr;
    UIControlManager* hud = nullptr;
    SoundEffectManager* sounds = nullptr;
    EffectManager* effects = nullptr;
    std::vector<std::unique_ptr<int>> deaths;
};

// Checks normal blocks and bosses against one table. A boss has a hit box of 2.7, three times the
// 0.9 of a normal block, and both kinds start with no trait and a hidden bar.
TEST_F(CellBlockTest, TemplatesCarryTheHitBoxOnTheRootAndTheirParts) {
    struct Case {
        EnemyType type;
        float box;
        bool boss;
    };
    for (const auto& c : {Case{EnemyType::Tank1, 0.9f, false},
                          {EnemyType::SpaceShip4, 0.9f, false},
                          {EnemyType::Boss1, 2.7f, true},
                          {EnemyType::Boss18, 2.7f, true}}) {
        GameObject& go = BuildBlock(h->scene(), nullptr, c.type);
        Cell* cell = go.GetComponent<Cell>();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(go.name(), BlockTemplateName(c.type));
        EXPECT_EQ(go.tag, "Hitable");
        EXPECT_NE(go.layer, 8);
        auto* box = go.GetComponent<BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size, (Vector2{c.box, c.box}));
        EXPECT_EQ(cell->hitBox.Get(), box);
        EXPECT_EQ(cell->enemyType, c.type);
        EXPECT_EQ(cell->blockType, c.boss ? BlockType::Boss : BlockType::Normal);
        EXPECT_EQ(cell->blockTrait, BlockTrait::None);
        ASSERT_TRUE(cell->spriteRenderer);
        EXPECT_EQ(cell->spriteRenderer->sprite, BlockSpriteName(c.type));
        // The hit pulse brings the picture back to startScale, so this has to be the scale the
        // template gave the picture; any other value would resize the block after its first hit.
        EXPECT_EQ(cell->startScale, cell->spriteRenderer->transform().localScale);
        ASSERT_TRUE(cell->hpBarBackObj);
        EXPECT_FALSE(cell->hpBarBackObj->activeSelf());
        ASSERT_TRUE(cell->hpBarFront);
        // Asked through the hierarchy, because an object whose own flag is set is still hidden
        // while a parent is inactive.
        EXPECT_FALSE(cell->hpBarFront->gameObject().activeInHierarchy());
        // A boss shows its hit points in gageText and has neither number nor traitIcon; a normal
        // block is the reverse. Code that serves both kinds has to test these handles before using
        // them.
        EXPECT_EQ(static_cast<bool>(cell->gageText), c.boss);
        EXPECT_EQ(static_cast<bool>(cell->number), !c.boss);
        EXPECT_EQ(static_cast<bool>(cell->traitIcon), !c.boss);
        // Only the root carries a collider: nothing the pulse scales is hit.
        EXPECT_EQ(go.GetComponentsInChildren<Collider2D>(true).size(), 1u);
    }
    EXPECT_NE(BlockSpriteName(EnemyType::Tank1), BlockSpriteName(EnemyType::Tank2));
}

// Level 1 of the upgrade gives nothing, so level 11 gives 10 %. At 50 gold a hit point, 1234 x 50
// = 61700, and the bonus adds 6170.
TEST_F(CellBlockTest, SetCountFixesHitPointsTextsAndRewardFromTheGoldUpgradeAndMedals) {
    G::upgradeLevels[UpgradeLevelType::EarnGoldLevel] = 11;  // +10 %
    Cell& cell = Make(EnemyType::Tank2, 1234);
    EXPECT_EQ(cell.maxCount, 1234);
    EXPECT_EQ(cell.Count(), 1234);
    EXPECT_EQ(cell.number->text, "1234");
    EXPECT_EQ(cell.rewardGold, 61700 + 6170);

    G::medalLevels[MedalType::Medal_1] = 2;  // +6 % more
    Cell& boss = Make(EnemyType::Boss2, 9600);
    // The boss's text groups its thousands, while the normal block above shows a plain 1234. Its
    // reward is a flat 10,000, which neither the upgrade nor the medal raises.
    EXPECT_EQ(boss.gageText->text, "9,600");
    EXPECT_EQ(boss.rewardGold, 10000);
    Cell& other = Make(EnemyType::Tank1, 100);
    // The upgrade and the medal add up to 16 %: 100 x 50 = 5000, and 16 % of that is 800.
    EXPECT_EQ(other.rewardGold, 5000 + 800);
    // The reward stays what it was when the hit points were set.
    other.DamageTank(40);
    // The count goes from 100 to 60 and back up to 75. Neither change may recompute the reward, or
    // it would depend on how the block was worn down.
    other.HealingTank();
    EXPECT_EQ(other.rewardGold, 5800);
}

TEST_F(CellBlockTest, AHitTakesOneCriticalDrawAndWearsTheHitPointsDown) {
    // No draw from 0 to 99 is below 0, so the first hit cannot be critical and deals its plain 30.
    G::criticalRatio = 0;
    G::criticalPower = 150;
    Cell& cell = Make(EnemyType::Tank1, 100);
    const Color full = cell.spriteRenderer->color;
    EXPECT_EQ(full, kColors.back());

    // A copy of the stream as it stands before the hit. Once the copy has made one draw on [0,
    // 100), the next raw numbers agree only if the hit advanced the real stream in the same way.
    // The draw is expected even at ratio 0, so the ratio does not shift later random results.
    RandomStream mirror = Random::Gameplay();
    cell.HitByBall(30, cell.Position());
    mirror.Range(0, 100);
    EXPECT_EQ(Random::Gameplay().NextU32(), mirror.NextU32());
    EXPECT_EQ(cell.Count(), 70);
    EXPECT_EQ(cell.number->text, "70");
    EXPECT_EQ(sounds->CountOf("hit_brick"), 1);
    EXPECT_EQ(sounds->CountOf("critical"), 0);
    // The bar is hidden on a fresh block and appears with the first hit.
    EXPECT_TRUE(cell.hpBarBackObj->activeSelf());
    // 70 of 100 in bands of 25: between the third and the last colour.
    EXPECT_EQ(cell.spriteRenderer->color, Color::Lerp(kColors[2], kColors[3], 20.0f / 25.0f));
    // The width follows the ratio of hit points left: 0.9 x 70 / 100 = 0.63.
    EXPECT_FLOAT_EQ(cell.hpBarFront->size.x, 0.9f * 0.7f);
    EXPECT_TRUE(cell.hpBarFront->gameObject().activeInHierarchy());
    // The filled part keeps the background's left end.
    const float backWidth = cell.hpBarBackObj->GetComponent<SpriteRenderer>()->size.x;
    // A sprite that only got narrower would shrink from both ends, so its centre has to move left
    // as well. For a background 0.9 wide, a front of 0.63 would be centred at -0.45 + 0.315 =
    // -0.135.
    EXPECT_FLOAT_EQ(cell.hpBarFront->transform().localPosition.x - 0.5f * cell.hpBarFront->size.x,
                    -0.5f * backWidth);

    // Every draw is below 100: always critical.
    G::criticalRatio = 100;
    cell.HitByBall(7, cell.Position());
    EXPECT_EQ(cell.Count(), 70 - 10);  // 10.5 to even
    EXPECT_EQ(sounds->CountOf("critical"), 1);

    // The flag triples the power on top of the critical factor. It is static and stays set until
    // TearDown.
    GameManager::isStrengthen = true;
    cell.HitByBall(7, cell.Position());
    EXPECT_EQ(cell.Count(), 60 - 32);  // 3 x 150 / 100 x 7 = 31.5 to even
}

// A shield lets a third through while the grid rests and a twentieth while it moves. 10 becomes
// 3.3 and so 3; on the moving grid 10 becomes 0.5, which rounds to 0 and is raised to 1; 1000
// becomes 50.
TEST_F(CellBlockTest, AShieldTakesAtLeastOnePerHit) {
    Cell& cell = Make(EnemyType::Tank1, 100, BlockTrait::Shield);
    cell.DamageTank(10);
    EXPECT_EQ(cell.Count(), 97);
    GameManager::isMoveGrid = true;
    cell.DamageTank(10);
    EXPECT_EQ(cell.Count(), 96);
    cell.DamageTank(1000);
    EXPECT_EQ(cell.Count(), 46);
    // The sound belongs to every shielded hit, including the one cut down to the minimum of 1.
    EXPECT_EQ(sounds->CountOf("shield"), 3);
}

TEST_F(CellBlockTest, DeathPaysOnceByTraitAndLeavesTheRayQueriesAtOnce) {
    struct Case {
        const char* name;
        EnemyType type;
        BlockTrait trait;
        bool doubleGold;
        int64_t coin;
        int jewel;
        int goldTrait;
    };
    // Each block has 10 hit points, worth 500 gold. The gold trait multiplies that by ten and
    // double gold by two, so both together give 10000. A jewel block pays one jewel instead, and
    // double gold changes neither its gold nor its jewel.
    const Case cases[] = {
        {"plain", EnemyType::Tank1, BlockTrait::None, false, 500, 0, 0},
        {"double gold", EnemyType::Tank1, BlockTrait::Explosion, true, 1000, 0, 0},
        {"gold trait", EnemyType::Tank1, BlockTrait::Gold, false, 5000, 0, 1},
        {"gold trait under double gold", EnemyType::Tank1, BlockTrait::Gold, true, 10000, 0, 1},
        {"jewel pays no gold", EnemyType::Tank1, BlockTrait::Jewel, true, 0, 1, 0},
        {"boss", EnemyType::Boss3, BlockTrait::None, false, 10000, 0, 0},
        {"boss under double gold", EnemyType::Boss3, BlockTrait::None, true, 20000, 0, 0},
    };
    for (const auto& c : cases) {
        // The scene is kept between cases and only the statics start afresh; without this the
        // coins and kills of earlier cases would add up.
        ResetStatics();
        G::isDoubleGold = c.doubleGold;
        // With this condition set, a single kill is expected to bring the quest's completion to 1.
        G::isDestroyEnemyQuestCondition = true;
        Cell& cell = Make(c.type, 10, c.trait);
        int* died = Watch(cell);
        // A handle, unlike a reference, can tell whether its object still exists, which the check
        // after the frame relies on.
        Handle<GameObject> object = &cell.gameObject();
        cell.DamageTank(10);
        EXPECT_EQ(*died, 1) << c.name;
        EXPECT_TRUE(cell.IsDead()) << c.name;
        // The object lives on until the end of the frame, so the box has to be switched off at the
        // moment of death.
        EXPECT_FALSE(cell.hitBox->enabled()) << c.name;
        EXPECT_EQ(G::coin, c.coin) << c.name;
        EXPECT_EQ(G::earnedGold, c.coin) << c.name;
        EXPECT_EQ(G::jewel, c.jewel) << c.name;
        EXPECT_EQ(G::earnedJewel, c.jewel) << c.name;
        EXPECT_EQ(G::earnedGoldTrait, c.goldTrait) << c.name;
        EXPECT_EQ(G::destroyedEnemyCount, 1) << c.name;
        EXPECT_EQ(G::questCompletion[QuestType::DestroyEnemyQuest], 1.0f) << c.name;
        // Neither the battle of honour nor the education privilege is on here, so a kill brings no
        // reputation.
        EXPECT_EQ(G::reputation, 0) << c.name;

        // Whatever reaches it before the end of the frame changes nothing.
        cell.DamageTank(5);
        cell.HitByBall(100, cell.Position());
        cell.HealingTank();
        cell.SetBlockTrait(BlockTrait::Gold);
        EXPECT_EQ(*died, 1) << c.name;
        EXPECT_EQ(G::coin, c.coin) << c.name;
        EXPECT_EQ(G::destroyedEnemyCount, 1) << c.name;
        // The Gold trait set on the dead block above was refused.
        EXPECT_EQ(cell.blockTrait, c.trait) << c.name;
        h->Step();
        // The frame has carried out the destruction, so the cell reference dangles from here; the
        // counter does not, as the fixture owns it.
        EXPECT_FALSE(object) << c.name;
    }
}

TEST_F(CellBlockTest, ADeadBlockIsNoLongerSeenByTheNextRayOfTheSameFrame) {
    Cell& cell = Make(EnemyType::Tank1, 5);
    cell.transform().localPosition = {0.0f, 1.0f, 0.0f};
    // The ray starts at the origin and goes up 3 units. The block's box is 0.9 high and centred at
    // y = 1, so it spans 0.55 to 1.45 and lies across the ray.
    const auto cast = [] { return Physics2D::Raycast({0.0f, 0.0f}, {0.0f, 1.0f}, 3.0f); };
    RaycastHit2D before = cast();
    ASSERT_TRUE(before);
    EXPECT_EQ(before.tag, "Hitable");
    EXPECT_EQ(before.collider, cell.hitBox.Get());
    cell.DamageTank(5);
    // No frame runs between the two casts. The disabled hit box alone has to hide the block, or a
    // second ball in the same frame would bounce off a block already dead.
    EXPECT_FALSE(cast());
}

// The battle of honour and a won education draw each bring one point, so together they bring two.
// Gold and jewel blocks bring none and do not even take the draw, which would otherwise shift the
// random results that follow.
TEST_F(CellBlockTest, ReputationComesFromTheBattleOfHonourAndTheEducationDraw) {
    // A seed whose first draw on [0, 50) is 0, so the education draw wins.
    uint64_t winning = 0;
    // About one seed in fifty wins, so the search ends long before its limit; the assertion below
    // catches the case where it does not.
    for (uint64_t s = 1; s < 100000 && !winning; ++s) {
        RandomStream probe(s);
        if (probe.Range(0, 50) == 0) winning = s;
    }
    ASSERT_NE(winning, 0u);
    struct Case {
        const char* name;
        bool honor, privilege, win;
        BlockTrait trait;
        int reputation;
        int draws;
    };
    const Case cases[] = {
        {"normal stage", false, false, false, BlockTrait::None, 0, 0},
        {"normal stage, privilege, lost draw", false, true, false, BlockTrait::None, 0, 1},
        {"normal stage, privilege, won draw", false, true, true, BlockTrait::None, 1, 1},
        {"honour", true, false, false, BlockTrait::Shield, 1, 0},
        {"honour, won draw", true, true, true, BlockTrait::None, 2, 1},
        {"honour gold block pays no reputation", true, true, true, BlockTrait::Gold, 0, 0},
        {"honour jewel block pays no reputation", true, true, true, BlockTrait::Jewel, 0, 0},
    };
    for (const auto& c : cases) {
        ResetStatics();
        G::personaltyEducationPurchased = c.privilege;
        if (c.honor) {
            G::isEndless = true;
            G::specialOperationType = SpecialOperationType::BattleOfHonor;
        }
        Cell& cell = Make(EnemyType::Tank1, 4, c.trait);
        uint64_t seed = c.win ? winning : winning + 1;
        if (!c.win) {
            // A seed whose first draw on [0, 50) is not 0.
            for (;; ++seed) {
                RandomStream probe(seed);
                if (probe.Range(0, 50) != 0) break;
            }
        }
        // Seeded after the block is built, so the education draw is the first one taken from this
        // state, as it was in the probe. The mirror copies the same state.
        Random::InitState(seed);
        RandomStream mirror = Random::Gameplay();
        // Calls DamageTank instead of HitByBall, because a ball hit would first take its critical
        // draw and the education draw would no longer be the first.
        cell.DamageTank(1000);  // enough through a shield too
        // Advances the copy by the expected number of draws; the next raw numbers then differ if
        // the death took more or fewer.
        for (int i = 0; i < c.draws; ++i) mirror.Range(0, 50);
        EXPECT_EQ(Random::Gameplay().NextU32(), mirror.NextU32()) << c.name << ": draws";
        EXPECT_EQ(G::reputation, c.reputation) << c.name;
        EXPECT_EQ(G::earnedReputation, c.reputation) << c.name;
    }
}

// One heal gives back 15 % of the starting hit points, not of those left: 70 goes to 85 and then
// to 100. On a full block it does nothing and plays no sound.
TEST_F(CellBlockTest, HealingRestoresFifteenPercentAndTheLastColourAtFull) {
    Cell& cell = Make(EnemyType::Tank1, 100, BlockTrait::Heal);
    cell.HealingTank();
    EXPECT_EQ(cell.Count(), 100);
    EXPECT_EQ(sounds->CountOf("heal"), 0);
    cell.DamageTank(30);
    EXPECT_NE(cell.spriteRenderer->color, kColors.back());
    cell.PerformTrait();
    EXPECT_EQ(cell.Count(), 85);
    EXPECT_EQ(sounds->CountOf("heal"), 1);
    cell.PerformTrait();
    EXPECT_EQ(cell.Count(), 100);
    EXPECT_EQ(cell.number->text, "100");
    EXPECT_EQ(cell.spriteRenderer->color, kColors.back());
}

// The running total adds the raw 60 of each hit, although the shield lets only 0.33 x 60 = 19.8,
// so 20, through. The stored best of 100 stays while the total is 60 and is replaced once the
// total reaches 120.
TEST_F(CellBlockTest, FieldTrainingValuesTheDamageBeforeTheShield) {
    G::isEndless = true;
    G::specialOperationType = SpecialOperationType::Ftx;
    G::combatPower = 100;
    Cell& cell = Make(EnemyType::Tank1, 1000, BlockTrait::Shield);
    cell.DamageTank(60);
    EXPECT_EQ(G::currentCombatPower, 60);
    EXPECT_EQ(G::combatPower, 100);
    cell.DamageTank(60);
    EXPECT_EQ(G::currentCombatPower, 120);
    EXPECT_EQ(G::combatPower, 120);
    EXPECT_EQ(cell.Count(), 1000 - 20 - 20);

    // Elsewhere nothing is valued.
    G::specialOperationType = SpecialOperationType::GoldSupply;
    // Outside field training the hit still wears the block down, but the total stays where it was.
    cell.DamageTank(60);
    EXPECT_EQ(G::currentCombatPower, 120);
}

// Scaling the root would scale its hit box too, and balls would meet a smaller block during a
// pulse. So the root's scale and the box size are checked on every frame while the picture shrinks
// and grows back.
TEST_F(CellBlockTest, TheHitPulseScalesOnlyThePictureAndEndsAtRest) {
    Cell& cell = Make(EnemyType::Tank1, 100);
    h->Step();  // the picture's scaler has run
    const Vector3 rest = cell.startScale;
    const Vector3 rootScale = cell.transform().localScale;
    Transform& picture = cell.spriteRenderer->transform();
    cell.DamageTank(1);
    float smallest = picture.localScale.x;
    for (int i = 0; i < 12; ++i) {
        h->Step();
        smallest = std::min(smallest, picture.localScale.x);
        EXPECT_EQ(cell.transform().localScale, rootScale);
        EXPECT_EQ(cell.hitBox->size, (Vector2{0.9f, 0.9f}));
    }
    // The way down is cut off exactly at its end, so one frame shows the full depth of a tenth
    // however long the frames are.
    EXPECT_NEAR(smallest, rest.x * 0.9f, 1e-5f);
    // Compared exactly, not nearly: a rounding remainder left by one pulse must not stay on the
    // picture.
    EXPECT_EQ(picture.localScale, rest);

    // Quick successive hits overlap and still end at rest.
    cell.DamageTank(1);
    // The second hit comes one frame after the first and the third two frames later, while earlier
    // pulses are still running; the last twelve frames let all of them finish.
    h->Step();
    cell.DamageTank(1);
    h->Step(2);
    cell.DamageTank(1);
    h->Step(12);
    EXPECT_EQ(picture.localScale, rest);
}

// The hit pulse as the rules state it, one independent routine per hit.
Routine ReferencePulse(Handle<SpriteRenderer> picture, Vector3 rest, float a, float t) {
    const Vector3 mid = rest * (1.0f - a);
    const float half = t / 2.0f;
    for (int leg = 0; leg < 2; ++leg) {
        // Each leg starts its own clock, so time by which the first leg overshoots its half is not
        // carried into the second.
        float elapsed = 0.0f;
        while (elapsed < half) {
            // The time is added before the scale is written, so the first write already moves the
            // picture away from rest.
            elapsed += Time::deltaTime();
            const float k = std::min(1.0f, elapsed / half);
            picture->transform().localScale =
                leg == 0 ? Vector3::Lerp(rest, mid, k) : Vector3::Lerp(mid, rest, k);
            co_await NextFrame();
        }
    }
    // Written one frame after the last blend. It makes the end exact, since a blend at k = 1 can
    // still be off by a rounding error.
    picture->transform().localScale = rest;
}

// Hits a block, and starts the reference pulse on a twin, inside fixed steps.
class HitInFixedStep : public Behaviour {
  public:
    std::function<void()> hit;
    int steps = 0;
    std::vector<int> at;  // fixed-step numbers that hit
    void FixedUpdate() override {
        // The counter advances in every fixed step, whether or not it hits, so the numbers in `at`
        // count from 0. `hit` has to be set before a listed step comes, because calling an empty
        // std::function throws.
        if (std::find(at.begin(), at.end(), steps++) != at.end()) hit();
    }
};

// The twin takes no damage and is moved by the reference routines alone, one per hit. While they
// overlap, each writes the same scale and the last writer of a frame decides, so the block's own
// pulse has to reproduce that result and not merely restart.
TEST_F(CellBlockTest, OverlappingPulsesShowWhatEveryPulseRunningWouldShow) {
    // Far more hit points than the handful of single-point hits can use up, so the block cannot
    // die in the middle.
    Cell& cell = Make(EnemyType::Tank1, 100000);
    Cell& twin = Make(EnemyType::Tank1, 100000);
    h->Step();
    const Vector3 rest = cell.startScale;
    auto hitBoth = [&] {
        cell.DamageTank(1);
        twin.StartRoutine(ReferencePulse(twin.spriteRenderer, rest, 0.1f, 0.1f));
    };
    auto& hitter = h->scene().CreateGameObject("Hitter").AddComponent<HitInFixedStep>();
    hitter.hit = hitBoth;
    // Neighbouring steps such as 3 and 4, or 9 to 11, start pulses on top of each other, while
    // step 20 stands apart from them.
    hitter.at = {3, 4, 9, 10, 11, 20};
    for (int frame = 0; frame < 60; ++frame) {
        // Hits between frames, too.
        if (frame == 0 || frame == 1 || frame == 5 || frame == 14 || frame == 15) hitBoth();
        h->Step();
        // Checked after every frame and without tolerance. It stops at the first difference, since
        // the frames after it would mostly repeat the same failure.
        ASSERT_EQ(cell.spriteRenderer->transform().localScale,
                  twin.spriteRenderer->transform().localScale)
            << "frame " << frame;
    }
    EXPECT_EQ(cell.spriteRenderer->transform().localScale, rest);
}

// The pool hands the same object out again, so everything the first life set has to be undone:
// trait, grid place, colours, listeners, bar, dead flag and scales. Here the cell reference stays
// valid across death, because the object is kept.
TEST_F(CellBlockTest, APooledBlockComesBackAsNew) {
    RegisterBlockTemplates(h->scene());
    ObjectPool& pool = PoolManager::CreatePool("Block");
    GameObject* first = pool.Spawn("Block_Tank1");
    ASSERT_NE(first, nullptr);
    Cell& cell = *first->GetComponent<Cell>();
    cell.SetBlockTrait(BlockTrait::Shield);
    cell.SetCount(2);
    cell.SetColors(kColors, 4);
    cell.gridX = 3;
    int* died = Watch(cell);
    // The shield cuts 5 to 1.65, which rounds to 2, just enough for the 2 hit points.
    cell.DamageTank(5);
    EXPECT_EQ(*died, 1);
    // The block is back in the pool within the damage call itself, without a frame having run.
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.freeCount("Block_Tank1"), 1u);

    GameObject* again = pool.Spawn("Block_Tank1");
    ASSERT_EQ(again, first);
    EXPECT_FALSE(cell.IsDead());
    EXPECT_TRUE(cell.hitBox->enabled());
    // A listener left from the first life would report the next death to an owner that no longer
    // has this block.
    EXPECT_EQ(cell.OnDestroyedByBall.listenerCount(), 0u);
    EXPECT_EQ(cell.blockTrait, BlockTrait::None);
    EXPECT_FALSE(cell.traitIcon->gameObject().activeSelf());
    EXPECT_FALSE(cell.hpBarBackObj->activeSelf());
    EXPECT_EQ(cell.gridX, 0);
    EXPECT_EQ(cell.spriteRenderer->transform().localScale, cell.startScale);
    EXPECT_TRUE(cell.colors.empty());
    EXPECT_EQ(cell.number->text, "0");
    cell.SetCount(3);
    cell.DamageTank(1);
    // A dead flag left over would make the block ignore this hit and stay at 3.
    EXPECT_EQ(cell.Count(), 2);
    EXPECT_EQ(*died, 1);

    // A boss keeps the body scale that fits its picture to its box.
    GameObject* boss = pool.Spawn(BlockTemplateName(EnemyType::Boss7));
    ASSERT_NE(boss, nullptr);
    Cell& bossCell = *boss->GetComponent<Cell>();
    const Vector3 bodyRest = bossCell.body->transform().localScale;
    // The rest scale of a boss's body is above 1, so resetting it to a plain 1 on reuse would be
    // wrong; it has to return to the template's value.
    EXPECT_GT(bodyRest.x, 1.0f);
    bossCell.SetCount(1);
    bossCell.body->transform().localScale = Vector3{0.3f, 0.3f, 0.3f};  // mid shrink
    bossCell.DamageTank(1);
    ASSERT_EQ(pool.Spawn(BlockTemplateName(EnemyType::Boss7)), boss);
    EXPECT_EQ(bossCell.body->transform().localScale, bodyRest);
    EXPECT_EQ(bossCell.blockType, BlockType::Boss);
    EXPECT_EQ(bossCell.gageText->text, "0");
}

TEST_F(CellBlockTest, TraitIconsFollowTheTrait) {
    Cell& cell = Make(EnemyType::Tank1, 10);
    EXPECT_FALSE(cell.traitIcon->gameObject().activeSelf());
    // Every trait's value lies below None, and the same value picks its sprite in traitIconsSpr.
    // The order of the enum and of the sprites must therefore stay in step, and a trait added
    // after None would be missed here.
    for (int t = 0; t < static_cast<int>(BlockTrait::None); ++t) {
        cell.SetBlockTrait(static_cast<BlockTrait>(t));
        EXPECT_TRUE(cell.traitIcon->gameObject().activeSelf()) << t;
        EXPECT_EQ(cell.traitIcon->sprite, sprites->traitIconsSpr[static_cast<size_t>(t)]) << t;
    }
    cell.SetBlockTrait(BlockTrait::None);
    EXPECT_FALSE(cell.traitIcon->gameObject().activeSelf());
}

TEST_F(CellBlockTest, TheBarTurnsGreenWhereTheColourIsWhite) {
    Cell& cell = Make(EnemyType::Boss1, 4800);
    // Replaces the colours from Make with a single one, so the block is white at any count.
    cell.SetColors(std::vector<Color>{Color::white()}, 4800);
    cell.DamageTank(2400);
    EXPECT_TRUE(cell.hpBarBackObj->activeSelf());
    EXPECT_EQ(cell.hpBarFront->color, sprites->hpColorGreen);
    // A boss's bar is twice as long for the same ratio.
    EXPECT_FLOAT_EQ(cell.hpBarFront->size.x, 0.9f * 2.0f * 0.5f);
    // Half of 4800 is left, and the boss's text keeps its thousands separator after a hit.
    EXPECT_EQ(cell.gageText->text, "2,400");
}

}  // namespace
