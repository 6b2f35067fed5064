/*
 * Builds the whole game headless on a harness, steps one frame, then reads back through the
 * model's static functions and the sprite size table what the build set up. Those statics outlive
 * the game object, so the test resets them before the inner scope opens and again after it has
 * closed.
 */
#include "app/game_app.h"

#include <gtest/gtest.h>

#include "app/options.h"
#include "model/game_utils.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"
#include "platform/ui/graphic.h"
#include "shell/sprite_manager.h"

// The assembled game answers the model's seams from its own objects and
// draws its sprites at their native sizes.
TEST(GameAppTest, TheBuildConnectsTheModelsHooksAndTheSpriteSizes) {
    Harness h;
    PlayerPrefs::ResetForTests();
    LocalizationText::ResetForTests();
    ModelHooks::ResetForTests();
    SpriteManager::ResetForTests();
    SpriteSizes::Clear();
    {
        AppOptions options;
        options.headless = true;
        // Declared after the harness whose engine it uses, so it is destroyed first.
        GameApp app(h.engine(), h.dataDir(), options);
        app.Build();
        h.Step(1);
        SpriteManager* sprites = SpriteManager::Instance();
        ASSERT_NE(sprites, nullptr);
        EXPECT_EQ(GameUtils::GetPowerColorByRank(4), Color::white());
        // Compared with the sprite manager's own field, not a literal colour, which ties the
        // model's answer to that object.
        EXPECT_EQ(GameUtils::GetPowerColorByRank(12), sprites->ballColorCustom2);
        EXPECT_EQ(GameUtils::GetPowerColorByRank(40), sprites->ballColorCustom7);
        // No reward-timer manager in the scene yet: every timer reads ready.
        ASSERT_TRUE(ModelHooks::remainTimeSec);
        EXPECT_EQ(ModelHooks::remainTimeSec(TimeType::Retry), 0);
        EXPECT_EQ(SpriteSizes::Get("title_us"), (Vector2{900, 560}));
        EXPECT_EQ(SpriteSizes::Get("illust01_us"), (Vector2{1080, 1200}));
        h.engine().SendApplicationQuit();
    }
    SpriteSizes::Clear();
    SpriteManager::ResetForTests();
    ModelHooks::ResetForTests();
    LocalizationText::ResetForTests();
    PlayerPrefs::ResetForTests();
}
