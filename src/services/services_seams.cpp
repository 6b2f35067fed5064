/*
 * Forwards calls to optional hooks, so that callers need not know whether the other side exists.
 * Each function passes its hook and a name to Filled, and calls the hook only on true. The check
 * is made on every call, so a hook filled later works from the next call on.
 */
#include "services/services_seams.h"

#include <set>
#include <string>

#include "platform/core/debug.h"

namespace {
// The names already logged. The transparent comparator lets Filled search by string_view without
// building a string first.
std::set<std::string, std::less<>>& Said() {
    static auto& said =
        ProcessState::Hold<std::set<std::string, std::less<>>>("ServicesSeams said");
    return said;
}

// True when the hook is filled; else one log line per name.
template <class F>
bool Filled(const F& hook, std::string_view name) {
    if (hook) return true;
    auto& said = Said();
    // A call made every frame would otherwise fill the log with the same line.
    if (said.find(name) == said.end()) {
        said.emplace(name);
        Debug::Log(std::string(name) + ": not built yet; nothing happens");
    }
    return false;
}
}  // namespace

// Empties the hooks only; the set of names already logged is not touched here.
void ServicesSeams::ResetForTests() {
    playForBattleStart = nullptr;
    playMobilization = nullptr;
    startOperation = nullptr;
    goldLuckyBoxAddGold = nullptr;
    sendAppEventRewardAds = nullptr;
    sendAppEventJewelEarnedByJewelAds = nullptr;
    sendAppEventJewelEarnedByDiamondDungeon = nullptr;
    sendAppEventJewelEarnedByBossReward = nullptr;
}

namespace services_seams {
using S = ServicesSeams;

void PlayForBattleStart() {
    if (Filled(S::playForBattleStart, "SoundEffectManager::PlayForBattleStart"))
        S::playForBattleStart();
}

void PlayMobilization() {
    if (Filled(S::playMobilization, "SoundEffectManager::PlayMobilization")) S::playMobilization();
}

void StartOperation(Popup* popup, SpecialOperationType operation) {
    // `popup` may be null and is passed on as it is, so the hook has to accept that.
    if (Filled(S::startOperation, "SpecialOperationPopup::StartOperation"))
        S::startOperation(popup, operation);
}

int64_t GoldLuckyBoxAddGold() {
    if (!Filled(S::goldLuckyBoxAddGold, "GoldLuckyBoxPopup::addGold")) return 0;
    // An empty optional gives 0, the same as an empty hook, so the caller cannot tell the two
    // apart.
    return S::goldLuckyBoxAddGold().value_or(0);
}

void SendAppEventRewardAds(std::string_view timer) {
    if (Filled(S::sendAppEventRewardAds, "AppEventManager::SendAppEventRewardAds"))
        S::sendAppEventRewardAds(timer);
}

void SendAppEventJewelEarnedByJewelAds(int jewels) {
    if (Filled(S::sendAppEventJewelEarnedByJewelAds,
               "AppEventManager::SendAppEventJewelEarnedByJewelAds"))
        S::sendAppEventJewelEarnedByJewelAds(jewels);
}

void SendAppEventJewelEarnedByDiamondDungeon(int jewels) {
    if (Filled(S::sendAppEventJewelEarnedByDiamondDungeon,
               "AppEventManager::SendAppEventJewelEarnedByDiamondDungeon"))
        S::sendAppEventJewelEarnedByDiamondDungeon(jewels);
}

void SendAppEventJewelEarnedByBossReward(int boss, int jewels) {
    if (Filled(S::sendAppEventJewelEarnedByBossReward,
               "AppEventManager::SendAppEventJewelEarnedByBossReward"))
        S::sendAppEventJewelEarnedByBossReward(boss, jewels);
}
}  // namespace services_seams
