/*
 * Drives a single ball into a single block through the player's FixedUpdate and checks what the
 * hit does to the block, the ball and the sounds. Block puts a target with a count and a trait
 * into the fixture's scene; Shoot loads a one-ball volley, then overwrites that ball's place,
 * direction and speed. The ball's HitFloor signal fills `returned`, which is how a test learns
 * that the ball was taken out of play.
 */
#include "battle/cell.h"
#include "battle/shooter_fixture.h"
#include "model/enums_battle.h"
#include "model/game_data_manager.h"
#include "shell/sound_effect_manager.h"

class ShooterBlockTest : public ShooterTest {
  protected:
    SoundEffectManager* sound = nullptr;
    std::vector<Ball*> returned;

    void SetUp() override {
        // Game data is static and outlives a test, so it is reset here and again after the scene's
        // teardown.
        GameDataManager::ResetForTests();
        ShooterTest::SetUp();
        GameObject& so = h.scene().CreateGameObject("Sound");
        sound = &so.AddComponent<SoundEffectManager>();
    }
    void TearDown() override {
        ShooterTest::TearDown();
        GameDataManager::ResetForTests();
    }

    Cell& Block(Vector2 at, int count, BlockTrait trait) {
        GameObject& go = BuildBlock(h.scene(), nullptr, EnemyType::Tank1);
        go.transform().localScale = Vector3(kStep, kStep, 1.0f);
        go.transform().SetPosition(Vector3(at));
        Cell& cell = *go.GetComponent<Cell>();
        cell.SetCount(count);
        cell.SetBlockTrait(trait);
        return cell;
    }
    Ball& Shoot(Vector2 at, Vector2 dir, int power) {
        LoadVolley(1, power, 1);
        Ball& b = *player->balls.back().Get();
        // Connected before the ball is stepped, so a return in the very first step is recorded
        // too.
        b.HitFloor.Connect([this](Ball* x) { returned.push_back(x); });
        b.transform().SetPosition(Vector3(at));
        b.Direction = Vector3(dir);
        b.Speed = 10.0f;
        return b;
    }
};

TEST_F(ShooterBlockTest, AVortexBlockTakesTheHitThenSwallowsTheBall) {
    Cell& cell = Block({0.0f, 1.0f}, 100, BlockTrait::Maelstorm);
    Ball& b = Shoot({0.0f, 0.3f}, {0.0f, 1.0f}, 7);
    for (int i = 0; i < 3 && returned.empty(); ++i) player->FixedUpdate();
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0], &b);
    // The swallowed ball still costs the block its power: 100 - 7 = 93.
    EXPECT_EQ(cell.Count(), 93);
    EXPECT_EQ(sound->CountOf("maelstorm"), 1);
    EXPECT_EQ(player->totalStopedBallsCount, 1);
    EXPECT_TRUE(player->balls.empty());
}

TEST_F(ShooterBlockTest, AnOrdinaryBlockTakesTheHitAndTheBallBounces) {
    Cell& cell = Block({0.0f, 1.0f}, 100, BlockTrait::None);
    Ball& b = Shoot({0.0f, 0.3f}, {0.0f, 1.0f}, 7);
    for (int i = 0; i < 3; ++i) player->FixedUpdate();
    EXPECT_TRUE(returned.empty());
    // Still 93 after three steps, so the bounce counted as one hit and not as several.
    EXPECT_EQ(cell.Count(), 93);
    EXPECT_FLOAT_EQ(b.Direction.y, -1.0f);
    EXPECT_EQ(sound->CountOf("strengthen_bullet"), 0);
}

TEST_F(ShooterBlockTest, StrengthenedBallsPlayTheirSoundAtEveryBlockHit) {
    GameManager::isStrengthen = true;
    Cell& cell = Block({0.0f, 1.0f}, 100, BlockTrait::Maelstorm);
    Shoot({0.0f, 0.3f}, {0.0f, 1.0f}, 7);
    for (int i = 0; i < 3 && returned.empty(); ++i) player->FixedUpdate();
    EXPECT_EQ(returned.size(), 1u);
    // One hit takes 7 * 3 = 21 from 100.
    EXPECT_EQ(cell.Count(), 79);  // three times the power
    EXPECT_EQ(sound->CountOf("strengthen_bullet"), 1);
    EXPECT_EQ(sound->CountOf("maelstorm"), 1);
}
