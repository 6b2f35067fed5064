// The two single-instance battle effects and the aiming circle.

#include "effect_test_support.h"

// The manager's fastEffect reference is the guard: while it still finds an object, a second call
// adds nothing, and once the effect has ended itself the reference reads null and the next call
// creates again.
TEST_F(EffectTest, FastEffectIsSingleAndEndsItself) {
    effects->ShowFastEffect();
    GameObject* fast = effects->fastEffect.Get();
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->parent(), &Background());
    ExpectNear(fast->transform().position(), Vector3::zero());
    const size_t children = Background().childCount();
    effects->ShowFastEffect();  // one still shows: nothing new
    EXPECT_EQ(effects->fastEffect.Get(), fast);
    EXPECT_EQ(Background().childCount(), children);
    EXPECT_FALSE(Pool().IsSpawned(*fast));  // created, not pooled

    // The product is cut to whole frames, so three more are added to be sure the lifetime has run
    // out.
    Frames(3 + static_cast<int>(FastEffect::kLifetime * 60));
    EXPECT_EQ(effects->fastEffect.Get(), nullptr);
    // The count was taken with the effect already in place, so its end leaves one child fewer.
    EXPECT_EQ(Background().childCount(), children - 1);
    effects->ShowFastEffect();  // gone: the next call makes a new one
    EXPECT_NE(effects->fastEffect.Get(), nullptr);
}

TEST_F(EffectTest, FastEffectRemoveSelfClearsTheManager) {
    effects->ShowFastEffect();
    GameObject* fast = effects->fastEffect.Get();
    // RemoveSelf clears the manager's reference within the call, with no frame in between. The raw
    // pointer is read once more right after it and not again once a frame has run.
    fast->GetComponent<FastEffect>()->RemoveSelf();
    EXPECT_EQ(effects->fastEffect.Get(), nullptr);
    EXPECT_TRUE(fast->destroyed());
    Frames(1);
    effects->ShowFastEffect();
    EXPECT_NE(effects->fastEffect.Get(), nullptr);
}

TEST_F(EffectTest, RefreshBallsEffectIsSingleAndEndsAfterTwoSeconds) {
    effects->ShowRefreshBallsEffect();
    GameObject* recall = effects->refreshBallEffect.Get();
    ASSERT_NE(recall, nullptr);
    EXPECT_EQ(recall->parent(), &Background());
    ExpectNear(recall->transform().position(), Vector3::zero());
    EXPECT_NE(recall->GetComponent<ExplosionEffect>(), nullptr);
    effects->ShowRefreshBallsEffect();
    EXPECT_EQ(effects->refreshBallEffect.Get(), recall);

    // It starts in the next frame and ends 2 s after it started.
    Frames(120);
    // One of the 120 frames went to the start, so only 119/60 s have passed for the effect; frame
    // 121 completes the 2 s.
    EXPECT_EQ(effects->refreshBallEffect.Get(), recall);
    Frames(1);
    EXPECT_EQ(effects->refreshBallEffect.Get(), nullptr);  // a destroyed one counts as absent
    effects->ShowRefreshBallsEffect();
    EXPECT_NE(effects->refreshBallEffect.Get(), nullptr);
    EXPECT_NE(effects->refreshBallEffect.Get(), recall);
}

TEST_F(EffectTest, AimingCircleIsMadeHiddenAndOnlyShownOnRequest) {
    // The circle already exists after set-up, before a show request.
    GameObject* circle = effects->circleEffect.Get();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->parent(), effects->circleRoot.Get());
    ExpectNear(circle->transform().localScale, Vector3::one() * 0.5f);
    EXPECT_FALSE(circle->activeSelf());

    effects->ShowCircleEffect();
    EXPECT_TRUE(circle->activeSelf());
    effects->SetCircleEffectPosition({1.0f, -2.0f, 7.0f});
    // The z of 7 is dropped: the circle stays in the plane z = 0.
    ExpectNear(circle->transform().position(), {1.0f, -2.0f, 0.0f});
    effects->RemoveCircleEffect();
    EXPECT_FALSE(circle->activeSelf());
    // Hiding a hidden circle must stay harmless.
    effects->RemoveCircleEffect();
    EXPECT_FALSE(circle->activeSelf());
}
