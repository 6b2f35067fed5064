#pragma once
// A clean player state, clock, screen, preferences and random stream for
// every model test, and the log lines written meanwhile.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/model_hooks.h"
#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/screen.h"

class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ProcessState::ResetAll();  // a new process's state
        Clock::Install(&clock);
        Debug::SetLogEnabled(true);
        previousSink =
            Debug::SetSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    }

    void TearDown() override {
        Debug::SetSink(previousSink);
        Clock::Install(nullptr);
    }

    // The levels of a fresh game: upgrades at 1 (the five without a saved
    // key stay 0), training at 1, medals at 0.
    static void UseNewPlayerLevels() {
        GameDataManager::upgradeLevels.fill(1);
        for (auto t : {UpgradeLevelType::MobilizationAds, UpgradeLevelType::LuckyBoxStep1,
                       UpgradeLevelType::LuckyBoxStep2, UpgradeLevelType::LuckyBoxStep3,
                       UpgradeLevelType::LuckyBoxStep4}) {
            GameDataManager::upgradeLevels[t] = 0;
        }
        GameDataManager::trainingLevels.fill(1);
        GameDataManager::medalLevels.fill(0);
    }

    bool Logged(std::string_view text) const {
        for (const auto& line : log) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    ManualClock clock;
    std::vector<std::string> log;
    Debug::Sink previousSink;
};
