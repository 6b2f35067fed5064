#pragma once
// The effect layer on a headless engine: the screen controller's top bar, the
// sound record, the sprite registry and the effect manager, built as the app
// builds them, with every shared state reset before and after.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/game_data_manager.h"
#include "model/localization_text.h"
#include "platform/core/process_state.h"
#include "platform/core/resources.h"
#include "platform/pool/object_pool.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"
#include "platform/ui/ui.h"
#include "shell/effect_components.h"
#include "shell/effect_manager.h"
#include "shell/effect_scene.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"
#include "shell/sprite_manager_scene.h"
#include "shell/ui_control_manager.h"

// A new process's state (the harness also starts from it).
inline void ResetEffectLayerState() {
    ProcessState::ResetAll();
}

class EffectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sprites = &BuildSpriteManager(h.scene());
        ui = &BuildUIControlManager(h.scene());
        sound = &BuildSoundEffectManager(h.scene());
        effects = &BuildEffectManager(h.scene(), ui);
        h.Step(1);  // lays out the canvases
    }
    void TearDown() override { ResetEffectLayerState(); }

    // Frames of 1/60 s.
    void Frames(int n) { h.Step(n); }

    GameObject& EffectRoot() const { return *effects->effectRoot.Get(); }
    GameObject& Background() const { return *effects->background.Get(); }
    ObjectPool& Pool() const { return *effects->effectPool.Get(); }
    const std::string& JewelCounter() const { return ui->jewelText.Get()->text; }
    const std::string& CoinCounter() const { return ui->coinText.Get()->text; }

    // The last object under effectRoot (the newest banner or icon).
    GameObject* NewestEffect() const {
        GameObject& root = EffectRoot();
        return root.childCount() ? root.GetChild(root.childCount() - 1) : nullptr;
    }
    // The newest active world effect under the world layer.
    GameObject* NewestWorldEffect() const {
        GameObject& bg = Background();
        for (size_t i = bg.childCount(); i-- > 0;) {
            if (bg.GetChild(i)->activeSelf()) return bg.GetChild(i);
        }
        return nullptr;
    }

    Harness h;
    SpriteManager* sprites = nullptr;
    UIControlManager* ui = nullptr;
    SoundEffectManager* sound = nullptr;
    EffectManager* effects = nullptr;
};

// The world position of an interface element with its layout brought up to date.
inline Vector3 LaidOutPosition(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) rt->SyncChain();
    return object.transform().position();
}

inline void ExpectColor(Color actual, Color expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
