// The per-frame simple move and hit pulse on the virtual clock.

#include "battle/simple_tween.h"

#include <gtest/gtest.h>

#include "battle/block_image_scaler.h"
#include "platform/testing/harness.h"

TEST(SimpleTweenTest, MoveWaitsAFrameThenBlendsAndEndsOnTheTarget) {
    Harness h;
    GameObject& go = h.scene().CreateGameObject("Block");
    go.transform().SetPosition({5.0f, 5.0f, 0.0f});
    // The start differs from the object's present place, which lets the checks tell waiting from
    // having been placed at `from`.
    SimpleTween::DOMove(go.transform(), {0.0f, 0.0f, 0.0f}, {1.0f, -2.0f, 0.0f}, 0.1f, 0.0f);
    EXPECT_TRUE(go.GetComponent<SimpleTween>()->isMoving());
    EXPECT_FLOAT_EQ(go.transform().position().x, 5.0f);  // a delay of 0 still waits a frame
    h.Step(1);
    // First frame of the move: placed at `from`, then one frame's blend.
    EXPECT_NEAR(go.transform().position().x, (1.0f / 60.0f) / 0.1f, 1e-5f);
    // 0.1 s is six frames, so ten more go well past the end and also show that the move does not
    // overshoot.
    h.Step(10);
    EXPECT_FLOAT_EQ(go.transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(go.transform().position().y, -2.0f);
    EXPECT_FALSE(go.GetComponent<SimpleTween>()->isMoving());
}

TEST(SimpleTweenTest, DelayIsWaitedOnScaledTime) {
    Harness h;
    GameObject& go = h.scene().CreateGameObject("Block");
    SimpleTween::DOMove(go.transform(), {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.1f, 0.5f);
    // 29 frames are 0.483 s, just short of the 0.5 s delay.
    h.Step(29);
    EXPECT_FLOAT_EQ(go.transform().position().x, 0.0f);
    // 69 frames in all are 1.15 s, beyond the delay plus the move, 0.6 s.
    h.Step(40);
    EXPECT_FLOAT_EQ(go.transform().position().x, 1.0f);
}

TEST(SimpleTweenTest, ANewMoveFirstPutsTheRunningOneOnItsEndPoint) {
    Harness h;
    GameObject& go = h.scene().CreateGameObject("Block");
    SimpleTween::DOMove(go.transform(), {0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 0.2f, 0.0f);
    // Four of the twelve frames of a 0.2 s move, so it is caught halfway.
    h.Step(4);
    ASSERT_GT(go.transform().position().y, -1.0f);
    SimpleTween::CompleteMove(go);
    EXPECT_FLOAT_EQ(go.transform().position().y, -1.0f);
    SimpleTween::DOMove(go.transform(), go.transform().position(), {0.0f, -2.0f, 0.0f}, 0.2f, 0.0f);
    // Started while the move before it is still waiting. Only the newer one may decide the final
    // place; a leftover move would show up as -2.
    SimpleTween::DOMove(go.transform(), {0.0f, -2.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, 0.2f, 0.0f);
    h.Step(30);
    EXPECT_FLOAT_EQ(go.transform().position().y, -3.0f);
}

TEST(SimpleTweenTest, MoveEndsWithItsObject) {
    Harness h;
    GameObject& go = h.scene().CreateGameObject("Block");
    SimpleTween::DOMove(go.transform(), {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.2f, 0.0f);
    h.Step(2);
    // Destroyed after 2 of 12 frames, while the move still has work to do.
    h.scene().Destroy(&go);
    h.Step(20);  // nothing resumes on a destroyed object (ASan watches)
    SUCCEED();
}

TEST(SimpleTweenTest, OverlappingPulsesEachEndOnTheRestingScale) {
    Harness h;
    GameObject& go = h.scene().CreateGameObject("Picture");
    // The resting scale is handed to each pulse instead of being read from the object, whose scale
    // may be in the middle of an earlier pulse.
    const Vector3 rest{0.8f, 0.8f, 0.8f};
    go.transform().localScale = rest;
    SimpleTween::DOPunchScale(go.transform(), rest, 0.1f, 0.1f);
    h.Step(2);
    EXPECT_LT(go.transform().localScale.x, 0.8f);
    // A pulse of 0.1 shrinks by at most a tenth: 0.8 * 0.9 = 0.72.
    EXPECT_GE(go.transform().localScale.x, 0.72f - 1e-6f);
    // Starts while the first pulse has the object shrunk. Taking that size as the resting one
    // would leave the picture smaller after every overlap.
    SimpleTween::DOPunchScale(go.transform(), rest, 0.1f, 0.1f);
    h.Step(20);
    EXPECT_FLOAT_EQ(go.transform().localScale.x, 0.8f);
}

TEST(BlockImageScalerTest, ScaleFromTheSpriteWidth) {
    struct Case {
        float width, scale;
    } cases[] = {{90.0f, 1.0f}, {128.0f, 90.0f / 128.0f}, {180.0f, 0.5f}, {0.0f, 1.0f}};
    // The scale is 90 divided by the width, so 180 gives 0.5. A width of 0 gives 1 instead of a
    // division by zero.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(BlockImageScale(c.width), c.scale) << c.width;
}
