// Tween cores live in recycled memory: a warm game starts and ends tweens
// without allocating, a reused block holds a core exactly as new, and a
// handle kept to a finished tween never reaches the tween made after it.

#include <gtest/gtest.h>

#include "platform/core/routine.h"
#include "platform/testing/harness.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_memory.h"
#include "support/counting_new.h"

namespace {
struct Host : Behaviour {
    bool done = false;
    Routine Wait(Tween t) { done = co_await t.WaitForCompletion(); }
};

// What an effect does when it appears: a few tweens, one in a sequence, one awaited.
void Burst(GameObject& go, Host& host) {
    Tween::Scale(go.transform(), 1.3f, 0.1f);
    Tween::LocalMoveY(go.transform(), 0.5f, 0.2f).SetRelative().SetDelay(0.05f);
    Sequence::Create()
        .Append(Tween::Scale(go.transform(), 2.0f, 0.05f))
        .AppendInterval(0.05f)
        .AppendCallback([&go] { go.transform().localScale = Vector3::one(); });
    host.StartRoutine(host.Wait(Tween::MoveX(go.transform(), 3.0f, 0.1f)));
}
}  // namespace

TEST(TweenRecycling, WarmTweensAllocateNothing) {
    Harness h;
    GameObject& go = h.scene().CreateGameObject("Target");
    Host& host = go.AddComponent<Host>();
    // Two warm-up rounds: the first fills the free lists, the frames after
    // it keep spares for bursts like it.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20; ++i) Burst(go, host);
        h.Step(30);
    }
    ASSERT_GT(TweenMemory::freeBlocks(), 0u);
    Counting counting;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) Burst(go, host);
        h.Step(30);
    }
    EXPECT_EQ(counting.count(), 0);
    EXPECT_TRUE(host.done);
    EXPECT_EQ(TweenManager::Current().activeCount(), 0u);
}

TEST(TweenRecycling, AReusedCoreStartsAsNew) {
    Harness h;
    GameObject& go = h.scene().CreateGameObject("Target");
    {
        Tween old = Tween::LocalMoveX(go.transform(), 4.0f, 0.1f)
                        .SetEase(Ease::Linear)
                        .SetLoops(3, LoopType::Yoyo)
                        .SetDelay(0.5f)
                        .SetRelative()
                        .SetUpdate(true)
                        .SetId("old");
        old.Kill();
    }
    h.Step(2);  // let go by the manager: its block is free
    go.transform().localPosition = {};
    const size_t freeBefore = TweenMemory::freeBlocks();
    Tween fresh = Tween::LocalMoveX(go.transform(), 1.0f, 0.2f);
    EXPECT_LT(TweenMemory::freeBlocks(), freeBefore);  // came from the free list
    EXPECT_EQ(Tween::KillId("old"), 0);
    // Default ease (OutQuad), one pass, no delay, absolute end, scaled time.
    h.Step(6);
    EXPECT_FLOAT_EQ(go.transform().localPosition.x, 0.75f);
    h.Step(6);
    EXPECT_EQ(go.transform().localPosition.x, 1.0f);
    EXPECT_TRUE(fresh.IsComplete());
}

TEST(TweenRecycling, AKeptHandleNeverReachesALaterTween) {
    Harness h;
    GameObject& a = h.scene().CreateGameObject("A");
    GameObject& b = h.scene().CreateGameObject("B");
    Tween kept = Tween::LocalMoveX(a.transform(), 5.0f, 0.1f);
    h.Step(10);
    ASSERT_TRUE(kept.IsComplete());
    // Many tweens come and go while the finished one is held.
    for (int i = 0; i < 50; ++i) Tween::LocalMoveY(b.transform(), float(i), 0.05f);
    h.Step(5);
    Tween later = Tween::LocalMoveX(b.transform(), 2.0f, 0.1f);
    kept.Kill(true);  // on a finished tween: nothing
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_FALSE(kept.IsActive());
    EXPECT_TRUE(later.IsActive());
    h.Step(10);
    EXPECT_EQ(b.transform().localPosition.x, 2.0f);
    EXPECT_EQ(a.transform().localPosition.x, 5.0f);
}
