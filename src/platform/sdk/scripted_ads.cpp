/*
 * Plays ad loads and shows from a script and logs the calls made. Each public call is recorded in
 * a compact form, then passed to AdUnitsBase, which holds the unit state. BeginLoad and BeginShow
 * pick the outcome and report it through the base's finishing and viewer methods. The log becomes
 * text only when calls() is asked for it.
 */
#include "platform/sdk/scripted_ads.h"

#include <string>

// Only the key's length is recorded, so its text stays out of the log. The format is a filler that
// calls() does not print.
void ScriptedAds::SetSdkKey(const std::string& key) {
    Record(CallKind::SetSdkKey, AdFormat::Rewarded, key.size());
    AdUnitsBase::SetSdkKey(key);
}

void ScriptedAds::Initialise() {
    Record(CallKind::Initialise, AdFormat::Rewarded, 0);
    AdUnitsBase::Initialise();
}

void ScriptedAds::Load(AdFormat format, const std::string& unitId) {
    Record(CallKind::Load, format, UnitIndex(unitId));
    AdUnitsBase::Load(format, unitId);
}

// A query is logged too, though the method is const, so frequent polling makes the log grow.
bool ScriptedAds::IsLoaded(AdFormat format, const std::string& unitId) const {
    Record(CallKind::IsLoaded, format, UnitIndex(unitId));
    return AdUnitsBase::IsLoaded(format, unitId);
}

void ScriptedAds::Show(AdFormat format, const std::string& unitId) {
    Record(CallKind::Show, format, UnitIndex(unitId));
    AdUnitsBase::Show(format, unitId);
}

void ScriptedAds::Record(CallKind kind, AdFormat format, size_t value) const {
    log_.push_back(Call{kind, format, value});
}

// Gives each distinct id a small number, so a log entry need not copy the string: "a", "b", "a"
// yield 0, 1, 0. Ids are appended and not reordered, since older entries refer to them by
// position.
size_t ScriptedAds::UnitIndex(const std::string& unitId) const {
    for (size_t i = 0; i < units_.size(); ++i) {
        if (units_[i] == unitId) return i;
    }
    units_.push_back(unitId);
    return units_.size() - 1;
}

const std::vector<std::string>& ScriptedAds::calls() const {
    // calls_ holds one text per log entry, in the same order, so its size marks where to resume:
    // with 3 texts and 5 entries, only entries 3 and 4 are rendered.
    for (size_t i = calls_.size(); i < log_.size(); ++i) {
        const Call& c = log_[i];
        const char* name = "";
        switch (c.kind) {
            case CallKind::SetSdkKey:
                calls_.push_back("SetSdkKey(<" + std::to_string(c.value) + " characters>)");
                // Moves on to the next log entry, skipping the format and unit text added below
                // the switch.
                continue;
            case CallKind::Initialise:
                calls_.push_back("Initialise()");
                continue;
            case CallKind::Load:
                name = "Load(";
                break;
            case CallKind::IsLoaded:
                name = "IsLoaded(";
                break;
            case CallKind::Show:
                name = "Show(";
                break;
        }
        calls_.push_back(std::string(name) + AdFormatName(c.format) + ", " + units_[c.value] + ")");
    }
    return calls_;
}

// Replaces whatever was still queued for the format instead of adding to it.
void ScriptedAds::ScriptLoads(AdFormat format, std::vector<AdLoadScript> outcomes) {
    script(format).loads_.assign(outcomes.begin(), outcomes.end());
}

void ScriptedAds::ScriptShows(AdFormat format, std::vector<AdShowScript> outcomes) {
    script(format).shows_.assign(outcomes.begin(), outcomes.end());
}

// Ends a load left open by Hold, with the result the caller chooses. Returns false and changes
// nothing when the format is not loading.
bool ScriptedAds::ReleaseLoad(AdFormat format, bool ok) {
    if (state(format) != UnitState::Loading) return false;
    FinishLoad(format, ok, ok ? AdError{} : AdError{204, "scripted no fill"});
    return true;
}

// Each load uses up one queued outcome, then defaultLoad applies: after scripting just Fail, the
// first load fails and the second follows the default. The entry is popped before the result is
// reported, so a load begun in response would take the next one.
void ScriptedAds::BeginLoad(AdFormat format) {
    Script& s = script(format);
    ++s.loads;
    AdLoadScript outcome = s.defaultLoad;
    if (!s.loads_.empty()) {
        outcome = s.loads_.front();
        s.loads_.pop_front();
    }
    // Reports nothing, so the unit stays loading until ReleaseLoad.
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
    // The order of the viewer calls is the story told: CloseEarly differs from WatchToEnd only in
    // leaving out ViewerFinished, and Hold stops with the ad seen but not closed.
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
