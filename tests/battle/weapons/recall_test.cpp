// Every ball comes back once: a recall of 1, 109 or 2,616 balls in flight, a
// pass at four times with the last volley out, the last block falling in
// the step of the last return, and a recall just after a win.

#include <map>

#include "battle/ball.h"
#include "platform/pool/object_pool.h"
#include "weapons_fixture.h"

namespace {
using GDM = GameDataManager;

// Counts the recorded STAGE_END events with this result; the tests use it to prove that a stage
// ended exactly once and in only one way.
int StageEnds(const char* result) {
    int n = 0;
    for (const RecordedAnalyticsEvent& e : AnalyticsRecord::events)
        if (e.name == "STAGE_END" && e.result == result) ++n;
    return n;
}
}  // namespace

// Follows single balls and not only totals: each watched ball's HitFloor signal adds to its own
// entry in returns, and ExpectEveryBallBackOnce compares those entries with the counters of the
// battle. Balls must be watched before the first of them can land, or a return goes unseen.
class RecallTest : public WeaponsTest {
  protected:
    // The callbacks write into this fixture, so they are cut before the base takes the battle down
    // and can no longer be reached from there.
    void TearDown() override {
        for (Connection& c : watches) c.Disconnect();
        watches.clear();
        WeaponsTest::TearDown();
    }

    // One unit, blocks that do not fall, the stage's ammunition spent and
    // `n` balls of the last volley in flight, fanned out upward.
    void Launch(int n) {
        SetBoard({1});
        Enter(3);
        Harden();
        Player* p = gm().player.Get();
        // The stage's own balls go first and both counters are zeroed, so that made and returned
        // refer to the n balls added here and nothing else.
        p->DestroyAllBalls();
        p->totalBallsCount = p->totalStopedBallsCount = 0;
        for (int i = 0; i < n; ++i) p->AddBall(1, 1);
        const Vector3 origin = p->transform().position();
        for (size_t i = 0; i < p->newBalls.size(); ++i) {
            Ball* b = p->newBalls[i].Get();
            // Angles start at 20 degrees and stay below 160, so every ball moves upward at first.
            // With n = 109 the last one, i = 108, leaves at 20 + 140 * 108 / 109 = 158.7 degrees;
            // a single ball leaves at 20.
            const float deg = 20.0f + 140.0f * static_cast<float>(i) / static_cast<float>(n);
            const float rad = deg * Mathf::Deg2Rad;
            b->transform().SetPosition(origin);
            b->gameObject().SetActive(true);
            b->Direction = Vector3(std::cos(rad), std::sin(rad), 0.0f);
            b->Speed = p->Speed;
            b->Fire();
            Watch(*b);
        }
        // Sets by hand the state a fully launched last volley would leave. Launching must read as
        // complete, because a recall during the launch is ignored, and the buttons are enabled
        // last.
        gm().nTurn = 1;
        GameManager::isOutOfAmmo = true;
        Player::isBallSpawnComplete = true;
        gm().SetPassAndRecallEnabled(true);
    }

    // Counts each ball's returns.
    void Watch(Ball& b) {
        // The callback keeps the handle's index, not the ball's pointer, so counting never touches
        // the ball.
        const HandleId id = b.handleId();
        watches.push_back(b.HitFloor.Connect([this, id](Ball*) { ++returns[id.index]; }));
    }
    // Covers only the balls listed at the time of the call, and skips handles that no longer
    // resolve. Tests call it as soon as launching starts.
    void WatchAll() {
        for (const Handle<Ball>& h : gm().player.Get()->balls)
            if (Ball* b = h.Get()) Watch(*b);
    }

    // The total alone could hide an error: of two balls, one returning twice and one never still
    // makes two returns. So the number of entries must equal made, and each entry must be 1.
    void ExpectEveryBallBackOnce(int made) {
        const nlohmann::json balls = Controls()["balls"];
        EXPECT_EQ(balls["made"], made);
        EXPECT_EQ(balls["returned"], made);
        EXPECT_EQ(balls["out"], 0);
        EXPECT_EQ(balls["pooledActive"], 0);
        EXPECT_EQ(returns.size(), static_cast<size_t>(made));
        for (const auto& [ball, count] : returns) EXPECT_EQ(count, 1) << "ball " << ball;
    }

    std::vector<Connection> watches;
    std::map<uint32_t, int> returns;
};

TEST_F(RecallTest, ARecallBringsEveryBallBackOnceAndEndsTheStageOnce) {
    for (int n : {1, 109, 2616}) {
        SCOPED_TRACE(n);
        // SetUp runs again in each round, so the connections and counts of the previous battle are
        // dropped first; old entries would otherwise mix with the new ones.
        for (Connection& c : watches) c.Disconnect();
        watches.clear();
        returns.clear();
        SetUp();
        Launch(n);
        RunOk("frames 3");
        // Proves that no ball landed by itself, so each return counted below comes from the
        // recall.
        ASSERT_EQ(Controls()["balls"]["out"], n);
        Tap("RefreshBallsButton");
        RunOk("frames 2");
        ExpectEveryBallBackOnce(n);
        EXPECT_TRUE(gm().failed);
        EXPECT_EQ(StageEnds("failed"), 1);
        EXPECT_EQ(PopupManager::Instance()->reservedPopups.size(), 1u);
        EXPECT_FALSE(Button<RefreshBallsButton>("RefreshBallsButton").isEnable);
        // Time for a second ending to show itself, should one still be pending after the first.
        RunOk("frames 30");
        EXPECT_EQ(StageEnds("failed"), 1);
    }
}

TEST_F(RecallTest, APassAtFourTimesBringsTheLastVolleyBackOnce) {
    SetBoard({1});
    Enter(3);
    // These blocks may fall during the volley, so the test accepts a win or a loss and asks only
    // that the two kinds of ending add up to one.
    Harden(40);
    Fire(70);
    ASSERT_TRUE(FramesUntil([] { return Player::isBallSpawning; }, 30));
    WatchAll();
    ASSERT_TRUE(FramesUntil([] { return GameManager::isOutOfAmmo; }, 3000));
    Tap("PassButton");
    ASSERT_EQ(Controls()["timeScale"], 4.0);
    ASSERT_TRUE(FramesUntil([this] { return gm().failed || gm().success; }, 20000));
    RunOk("frames 30");
    const int made = gm().player.Get()->totalBallsCount;
    EXPECT_GT(made, 0);
    ExpectEveryBallBackOnce(made);
    EXPECT_EQ(StageEnds("failed") + StageEnds("clear"), 1);
}

TEST_F(RecallTest, TheLastBlockFallingInTheStepOfTheLastReturnIsAWinOnly) {
    SetBoard({1});
    Enter(3);
    Harden();
    Fire(70);
    ASSERT_TRUE(FramesUntil([] { return Player::isBallSpawning; }, 30));
    WatchAll();
    ASSERT_TRUE(FramesUntil([] { return GameManager::isOutOfAmmo; }, 3000));
    Tap("PassButton");
    Player* p = gm().player.Get();
    // Stops when exactly one ball is still out; that ball is then steered by hand.
    ASSERT_TRUE(
        FramesUntil([p] { return p->totalBallsCount - p->totalStopedBallsCount == 1; }, 20000));
    // One block is left, a maelstrom of one hit point right above the last
    // ball: its hit fells the block and sends the ball home in one step.
    std::vector<Cell*> blocks = gm().LiveCells();
    ASSERT_FALSE(blocks.empty());
    Cell* last = blocks.back();
    // Each other block takes damage equal to its own count, which fells it and leaves only the
    // last one.
    for (Cell* c : blocks)
        if (c != last) c->DamageTank(c->Count());
    last->SetBlockTrait(BlockTrait::Maelstorm);
    last->SetCount(1);
    // With no extra lines to come, felling the blocks on the field is enough to win.
    gm().extraLines = 0;
    Ball* ball = nullptr;
    // Only one ball is out by now, and it is the one still listed.
    for (const Handle<Ball>& h : p->balls)
        if (Ball* b = h.Get(); b && b->listed) ball = b;
    ASSERT_NE(ball, nullptr);
    const Vector3 at = last->Position();
    // Just under the block: half a step below its centre plus a gap of 0.05, so with a stepX of 1
    // it would be 0.55 below. Heading straight up, the ball hits within the single frame run next.
    ball->transform().SetPosition(Vector3(at.x, at.y - 0.5f * gm().stepX - 0.05f, 0.0f));
    ball->Direction = Vector3(0.0f, 1.0f, 0.0f);
    RunOk("frames 1");
    EXPECT_TRUE(last->IsDead());
    EXPECT_EQ(p->totalStopedBallsCount, p->totalBallsCount);
    RunOk("frames 30");
    ExpectEveryBallBackOnce(p->totalBallsCount);
    // The last return with no ammunition left would normally lose the stage; the win in the same
    // step must take precedence, with no loss recorded and no popup opened.
    EXPECT_EQ(StageEnds("failed"), 0);
    EXPECT_EQ(StageEnds("clear"), 1);
    EXPECT_EQ(GDM::currentStage, 4);
    EXPECT_FALSE(PopupManager::Instance()->HasPopup());
}

TEST_F(RecallTest, ARecallJustAfterAWinLosesNothing) {
    SetBoard({1});
    Enter(3);
    Harden();
    Fire(70);
    ASSERT_TRUE(FramesUntil([] { return GameManager::isOutOfAmmo; }, 3000));
    // Without balls in flight the recall would have nothing to bring back and the test would prove
    // nothing.
    ASSERT_GT(Controls()["balls"]["out"], 0);
    gm().extraLines = 0;
    for (Cell* c : gm().LiveCells()) c->DamageTank(c->Count());
    ASSERT_TRUE(FramesUntil([this] { return gm().success; }, 3));
    // Within the 0.1 s before the win is handled.
    Tap("RefreshBallsButton");
    RunOk("frames 1");
    EXPECT_EQ(StageEnds("failed"), 0);
    // The stage number moves from 3 to 4 only once the win is handled, so the recall above fell
    // into the gap before it.
    ASSERT_TRUE(FramesUntil([] { return GDM::currentStage == 4; }, 30));
    RunOk("frames 30");
    EXPECT_EQ(StageEnds("failed"), 0);
    EXPECT_EQ(StageEnds("clear"), 1);
    EXPECT_FALSE(PopupManager::Instance()->HasPopup());
    EXPECT_FALSE(gm().failed);
}
