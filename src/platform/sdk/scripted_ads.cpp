#include "platform/sdk/scripted_ads.h"

void ScriptedAds::SetSdkKey(const std::string& key) {
    calls_.push_back("SetSdkKey(<" + std::to_string(key.size()) + " characters>)");
    AdUnitsBase::SetSdkKey(key);
}

void ScriptedAds::Initialise() {
    calls_.push_back("Initialise()");
    AdUnitsBase::Initialise();
}

void ScriptedAds::Load(AdFormat format, const std::string& unitId) {
    calls_.push_back(std::string("Load(") + AdFormatName(format) + ", " + unitId + ")");
    AdUnitsBase::Load(format, unitId);
}

bool ScriptedAds::IsLoaded(AdFormat format, const std::string& unitId) const {
    calls_.push_back(std::string("IsLoaded(") + AdFormatName(format) + ", " + unitId + ")");
    return AdUnitsBase::IsLoaded(format, unitId);
}

void ScriptedAds::Show(AdFormat format, const std::string& unitId) {
    calls_.push_back(std::string("Show(") + AdFormatName(format) + ", " + unitId + ")");
    AdUnitsBase::Show(format, unitId);
}

void ScriptedAds::ScriptLoads(AdFormat format, std::vector<AdLoadScript> outcomes) {
    script(format).loads_.assign(outcomes.begin(), outcomes.end());
}

void ScriptedAds::ScriptShows(AdFormat format, std::vector<AdShowScript> outcomes) {
    script(format).shows_.assign(outcomes.begin(), outcomes.end());
}

bool ScriptedAds::ReleaseLoad(AdFormat format, bool ok) {
    if (state(format) != UnitState::Loading) return false;
    FinishLoad(format, ok, ok ? AdError{} : AdError{204, "scripted no fill"});
    return true;
}

void ScriptedAds::BeginLoad(AdFormat format) {
    Script& s = script(format);
    ++s.loads;
    AdLoadScript outcome = s.defaultLoad;
    if (!s.loads_.empty()) {
        outcome = s.loads_.front();
        s.loads_.pop_front();
    }
    if (outcome == AdLoadScript::Hold) return;
    const bool ok = outcome == AdLoadScript::Succeed;
    FinishLoad(format, ok, ok ? AdError{} : AdError{204, "scripted no fill"});
}

void ScriptedAds::BeginShow(AdFormat format) {
    Script& s = script(format);
    ++s.shows;
    AdShowScript outcome = s.defaultShow;
    if (!s.shows_.empty()) {
        outcome = s.shows_.front();
        s.shows_.pop_front();
    }
    switch (outcome) {
        case AdShowScript::WatchToEnd:
            ViewerSees(format);
            ViewerFinished(format);
            ViewerClosed(format);
            break;
        case AdShowScript::CloseEarly:
            ViewerSees(format);
            ViewerClosed(format);
            break;
        case AdShowScript::DisplayFails:
            FailDisplay(format);
            break;
        case AdShowScript::Hold:
            ViewerSees(format);
            break;
    }
}
