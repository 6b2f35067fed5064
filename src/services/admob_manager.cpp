#include "services/admob_manager.h"

void AdmobManager::Init() {
    MonoSingleton<AdmobManager>::Init();
    CheckFirstTimeData();
    LoadTimeData();
}

void AdmobManager::StartTimeData(TimeType type) {
    StampNow(type);
    GrantTimeReward(type);
    SaveTimeData(type);
    AfterStartTimeData(type);
}
