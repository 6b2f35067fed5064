#pragma once
// The ad service on a headless engine: the scripted ads of the headless
// platform, the sprite registry, the screen controller's HUD, the effect
// layer, the popup stack and AdmobManager, built in the app's order, with the
// launch marked done so that saves are allowed.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "model/game_data_manager.h"
#include "model/local_data_manager.h"
#include "model/localization_text.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/sdk/headless_platform.h"
#include "platform/testing/harness.h"
#include "platform/ui/ui.h"
#include "services/admob_manager.h"
#include "shell/effect_dump.h"
#include "shell/effect_manager.h"
#include "shell/effect_scene.h"
#include "shell/popup_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager_scene.h"
#include "shell/ui_control_manager.h"

class AdServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform =
            std::make_unique<HeadlessPlatform>(h.engine(), h.dataDir(), Config{}, DeviceInfo{});
        LocalDataManager::appLaunchCompleted = [] { return true; };
        LocalDataManager::Init_USER_INFO();
        BuildSpriteManager(h.scene());
        ui = &BuildUIControlManager(h.scene());
        BuildSoundEffectManager(h.scene());
        effects = &BuildEffectManager(h.scene(), ui);
        {
            ConstructionScope scope(h.scene());
            Canvas& canvas = Canvas::Create(h.scene(), "PopupCanvas");
            popups = &BuildPopupManager(h.scene(), canvas.gameObject());
        }
    }
    void TearDown() override {
        platform.reset();
        ProcessState::ResetAll();
    }

    // Builds the manager and runs the frames its first loads take.
    AdmobManager& Launch() {
        {
            ConstructionScope scope(h.scene());
            admob = &h.scene().CreateGameObject("AdmobManager").AddComponent<AdmobManager>();
        }
        h.Step(3);
        return *admob;
    }

    ScriptedAds& ads() { return platform->scriptedAds(); }

    // The banners showing, oldest first.
    nlohmann::json Banners() const { return DumpBanners(); }
    bool BannerShows(const std::string& text) const {
        for (const auto& b : DumpBanners())
            if (b["text"] == text) return true;
        return false;
    }
    static std::string T(std::string_view key) { return LocalizationText::GetText(key); }

    Harness h;
    std::unique_ptr<HeadlessPlatform> platform;
    UIControlManager* ui = nullptr;
    EffectManager* effects = nullptr;
    PopupManager* popups = nullptr;
    AdmobManager* admob = nullptr;
};
