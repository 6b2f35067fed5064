#pragma once
// The popup layer on a headless engine: a canvas with the popup root, its
// dimmer and the template table, the sound record and the sprite registry,
// every shared state reset before and after.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/game_manager.h"
#include "model/game_data_manager.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"
#include "platform/ui/ui.h"
#include "shell/effect_scene.h"
#include "shell/popup_list.h"
#include "shell/popup_manager.h"
#include "shell/popup_scene.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"
#include "shell/sprite_manager_scene.h"

inline void ResetPopupLayerState() {
    PopupManager::ResetForTests();
    SoundEffectManager::ResetForTests();
    SpriteManager::ResetForTests();
    GameDataManager::ResetForTests();
    GameManager::ResetStatics();
    LocalizationText::ResetForTests();
    PlayerPrefs::ResetForTests();
    ModelHooks::passTurnSpeed = nullptr;
}

class PopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPopupLayerState();
        BuildSpriteManager(h.scene());
        sound = &BuildSoundEffectManager(h.scene());
        ConstructionScope scope(h.scene());
        Canvas& canvas = Canvas::Create(h.scene(), "Canvas");
        popups = &BuildPopupManager(h.scene(), canvas.gameObject());
        h.Step(1);
    }
    void TearDown() override { ResetPopupLayerState(); }

    GameObject& Root() const { return *popups->popupRoot.Get(); }
    GameObject& Dimmer() const { return *popups->background.Get(); }
    PopupList& List() const { return *popups->popupList.Get(); }

    // The names of the root's children in drawing order, bottom first.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const auto& child : Root().children()) {
            if (!child->activeSelf()) continue;
            names.push_back(child->name());
        }
        return names;
    }

    Harness h;
    SoundEffectManager* sound = nullptr;
    PopupManager* popups = nullptr;
};
