// A seeded stage played volley after volley: once the first volley has
// warmed the pools and recyclers, the battle's fixed steps (balls, hits,
// deaths, rewards and their effects' tweens and routines) allocate nothing.

#include <string>

#include "app/battle_test_support.h"
#include "battle/player.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "shell/popup_manager.h"
#include "support/counting_new.h"

namespace {

bool InFixedStep() {
    return Engine::HasCurrent() && Engine::Current().inFixedStep();
}

class StageAllocTest : public BattleAppTest {
  protected:
    void TearDown() override {
        g_countWhen = nullptr;
        BattleAppTest::TearDown();
    }

    // A strong board at a late stage: many balls, many deaths and rewards.
    void StartStage(int stage) {
        GameDataManager::itemLevels.fill(0);
        for (size_t i = 0; i < 24; ++i) GameDataManager::itemLevels[i] = 40;
        GameDataManager::trainingLevels.fill(99);
        Random::InitState(1);
        RunOk("battle " + std::to_string(stage));
        ASSERT_TRUE(UntilReady());
    }

    bool Over() { return gm().success || gm().failed; }

    // Fires volley k and plays until it is over (the next turn or the end).
    void PlayVolley(int k) {
        Fire(30 + (37 * k) % 120);
        const int turn = gm().nTurn;
        ASSERT_TRUE(FramesUntil([&] { return Over() || gm().nTurn > turn; }, 60000))
            << "volley " << k << " never ended";
    }
};

TEST_F(StageAllocTest, FixedStepsAllocateNothingFromTheSecondVolleyToTheWin) {
    StartStage(500);
    g_countWhen = InFixedStep;
    long firstVolley = 0;
    {
        Counting counting;
        PlayVolley(0);
        firstVolley = counting.count();
    }
    // The counter sees what fixed steps allocate: the first volley fills
    // the pools.
    EXPECT_GT(firstVolley, 0);
    ASSERT_FALSE(Over());
    int volleys = 0;
    long later = 0;
    {
        Counting counting;
        // To the stage's end: the winning step (the last block's death) too.
        for (int k = 1; k < 100 && !Over(); ++k, ++volleys) PlayVolley(k);
        later = counting.count();
    }
    ASSERT_TRUE(gm().success) << "stage 500 was not won in " << volleys + 1 << " volleys";
    EXPECT_GE(volleys, 3);
    EXPECT_EQ(later, 0) << "over " << volleys << " volleys";
}

// A weak board loses at the end of its last volley, inside a fixed step:
// the loss, its analytics record and the result popup it opens (the retry
// offer, or the summary at an episode's first stage) allocate nothing.
struct LossCase {
    const char* name;
    int stage;
    PopupType popup;
};

class StageLossAllocTest : public StageAllocTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(StageLossAllocTest, TheLosingStepAllocatesNothing) {
    const LossCase& c = GetParam();
    GameDataManager::trainingLevels.fill(0);
    SetBoard({1, 1, 1});
    Random::InitState(1);
    RunOk("battle " + std::to_string(c.stage));
    ASSERT_TRUE(UntilReady());
    PlayVolley(0);
    ASSERT_FALSE(Over());
    g_countWhen = InFixedStep;
    long later = 0;
    int volleys = 0;
    {
        Counting counting;
        for (int k = 1; k < 20 && !Over(); ++k, ++volleys) PlayVolley(k);
        later = counting.count();
    }
    ASSERT_TRUE(gm().failed) << "the stage was not lost in " << volleys + 1 << " volleys";
    PopupManager* popups = PopupManager::Instance();
    ASSERT_TRUE(popups && popups->HasPopup());
    EXPECT_EQ(popups->TopType(), c.popup);
    EXPECT_EQ(later, 0) << "over " << volleys << " volleys";
}

INSTANTIATE_TEST_SUITE_P(Losses, StageLossAllocTest,
                         ::testing::Values(LossCase{"RetryOffered", 9990, PopupType::RetryPopup},
                                           LossCase{"FirstOfEpisodeNoRetry", 9981,
                                                    PopupType::FailedPopup}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
