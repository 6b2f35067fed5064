#pragma once
// The calls the ads and the battle results make into parts of the game still
// to come: each is a hook that part fills in; until then the call does
// nothing and says so once in the log.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/enums.h"
#include "platform/core/process_state.h"

class Popup;

struct ServicesSeams {
    // SoundEffectManager::PlayForBattleStart, PlayMobilization
    static inline std::function<void()> playForBattleStart;
    static inline std::function<void()> playMobilization;
    // SpecialOperationPopup::StartOperation (the popup the request came from, or null)
    static inline std::function<void(Popup*, SpecialOperationType)> startOperation;
    // addGold of the open gold-lucky-box popup
    static inline std::function<std::optional<int64_t>()> goldLuckyBoxAddGold;
    // Analytics
    static inline std::function<void(std::string_view)> sendAppEventRewardAds;
    static inline std::function<void(int)> sendAppEventJewelEarnedByJewelAds;
    static inline std::function<void(int)> sendAppEventJewelEarnedByDiamondDungeon;
    static inline std::function<void(int, int)> sendAppEventJewelEarnedByBossReward;

    static void ResetForTests();
};

namespace services_seams {
void PlayForBattleStart();
void PlayMobilization();
void StartOperation(Popup* popup, SpecialOperationType operation);
int64_t GoldLuckyBoxAddGold();
void SendAppEventRewardAds(std::string_view timer);
void SendAppEventJewelEarnedByJewelAds(int jewels);
void SendAppEventJewelEarnedByDiamondDungeon(int jewels);
void SendAppEventJewelEarnedByBossReward(int boss, int jewels);
}  // namespace services_seams

inline const ProcessState::Registrar kServicesSeamsReset("ServicesSeams",
                                                         [] { ServicesSeams::ResetForTests(); });
