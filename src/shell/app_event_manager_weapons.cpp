// The special weapons' analytics events, recorded with the currency events.

#include "shell/app_event_manager.h"

namespace {
// Shared by the five use events. The counter travels in the amount field, which holds jewels in
// other records, so the "use_count" in the place field tells a reader how to take the number.
void RecordUse(const char* name, int useCount) {
    CurrencyEventRecord::events.push_back({name, "use_count", useCount});
}
}  // namespace

void AppEventManager::SendAppEventJewelConsumedBySpecialWeapon(const std::string& place,
                                                               int jewels) {
    // The prefix keeps weapon spending apart from part-stage spending, which is recorded under the
    // same event name.
    CurrencyEventRecord::events.push_back({"JEWEL_CONSUMED", "SPECIAL_WEAPON_" + place, jewels});
}

void EventAnalyticsManager::SendUseBomb(int useCount) {
    RecordUse("USE_BOMB_v3", useCount);
}
void EventAnalyticsManager::SendUseEmp(int useCount) {
    RecordUse("USE_EMP_v3", useCount);
}
void EventAnalyticsManager::SendUseStrengthen(int useCount) {
    RecordUse("USE_STRENGTHEN_v3", useCount);
}
void EventAnalyticsManager::SendUseSprayedBullet(int useCount) {
    RecordUse("USE_SPRAYED_BULLET_v3", useCount);
}
void EventAnalyticsManager::SendUsePenetrationBullet(int useCount) {
    RecordUse("USE_PENETRATIION_BULLET_v3", useCount);
}
