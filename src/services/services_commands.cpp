/*
 * Turns script rows into instructions for the headless ads and reports the ad service's state as
 * JSON. A row first needs the scripted ads, then its words are parsed in full before a list is
 * handed over, so one bad word leaves the script as it was. `load` and `show` decide outcomes
 * ahead of time, while `release`, `finish`, `close` and `fail` act on a load or ad already held. A
 * refused row returns false, with `error` filled where there is a particular reason. The dumps
 * only read.
 */
#include "services/services_commands.h"

#include <string>
#include <vector>

#include "model/game_utils.h"
#include "platform/automation/script_commands.h"
#include "platform/sdk/headless_platform.h"
#include "platform/sdk/platform.h"
#include "platform/storage/preference_store.h"
#include "services/admob_manager.h"
#include "shell/popup_fields.h"

using nlohmann::json;
using Args = ScriptCommands::Args;

namespace {

// The comma operator assigns `out` and then yields true. For an unknown word `out` stays
// untouched, so callers must test the result before using it.
bool FormatOf(const std::string& s, AdFormat& out) {
    if (s == "rewarded") return out = AdFormat::Rewarded, true;
    if (s == "interstitial") return out = AdFormat::Interstitial, true;
    return false;
}

bool LoadOf(const std::string& s, AdLoadScript& out) {
    if (s == "succeed") return out = AdLoadScript::Succeed, true;
    if (s == "fail") return out = AdLoadScript::Fail, true;
    if (s == "hold") return out = AdLoadScript::Hold, true;
    return false;
}

// "fail" means here that the ad does not display; in LoadOf the same word means that it does not
// load.
bool ShowOf(const std::string& s, AdShowScript& out) {
    if (s == "watch") return out = AdShowScript::WatchToEnd, true;
    if (s == "close") return out = AdShowScript::CloseEarly, true;
    if (s == "fail") return out = AdShowScript::DisplayFails, true;
    if (s == "hold") return out = AdShowScript::Hold, true;
    return false;
}

// The cast gives null for any platform but the headless one, so a row run elsewhere is refused
// with a message instead of reaching real ads.
ScriptedAds* Scripted(std::string& error) {
    auto* headless =
        Platform::HasCurrent() ? dynamic_cast<HeadlessPlatform*>(&Platform::Current()) : nullptr;
    if (!headless) {
        error = "ads: the ads are scripted only headless";
        return nullptr;
    }
    return &headless->scriptedAds();
}

// `ads watch|close|none`: the next rewarded ads.
bool NextRewarded(ScriptedAds& ads, const std::string& what) {
    if (what == "watch" || what == "close") {
        // Both words set loads to succeed again, which undoes an earlier `none`. No load is
        // requested here: a service in back-off gets its ad at its next retry.
        ads.SetDefaultLoad(AdFormat::Rewarded, AdLoadScript::Succeed);
        ads.SetDefaultShow(AdFormat::Rewarded,
                           what == "watch" ? AdShowScript::WatchToEnd : AdShowScript::CloseEarly);
        return true;
    }
    if (what != "none") return false;
    // No fill from now on; an ad already loaded expires, and the service's
    // next load fails into its back-off.
    ads.SetDefaultLoad(AdFormat::Rewarded, AdLoadScript::Fail);
    if (ads.Expire(AdFormat::Rewarded)) {
        if (AdmobManager* admob = AdmobManager::Instance()) admob->LoadRewardedAd();
    }
    return true;
}

bool RunAds(const Args& a, std::string& error) {
    ScriptedAds* ads = Scripted(error);
    if (!ads) return false;
    // A single word is the short form and concerns the rewarded unit only; the longer rows name
    // their format first.
    if (a.size() == 1) return NextRewarded(*ads, a[0]);
    AdFormat format;
    if (!FormatOf(a[0], format)) return false;
    const std::string& verb = a[1];
    if (verb == "load" || verb == "show") {
        if (a.size() < 3) return false;
        if (verb == "load") {
            // The outcomes start at index 2, after format and verb: `ads rewarded load fail
            // succeed` gives the list Fail, Succeed, in that order.
            std::vector<AdLoadScript> list;
            for (size_t i = 2; i < a.size(); ++i) {
                AdLoadScript s;
                if (!LoadOf(a[i], s)) return false;
                list.push_back(s);
            }
            // Reached only when every word was understood; an unknown one has already returned
            // above.
            ads->ScriptLoads(format, std::move(list));
        } else {
            std::vector<AdShowScript> list;
            for (size_t i = 2; i < a.size(); ++i) {
                AdShowScript s;
                if (!ShowOf(a[i], s)) return false;
                list.push_back(s);
            }
            ads->ScriptShows(format, std::move(list));
        }
        return true;
    }
    // Handled before the Showing check below, because a held load belongs to a unit that is not
    // showing yet.
    if (verb == "release") {
        if (a.size() != 3 || (a[2] != "ok" && a[2] != "fail")) return false;
        if (!ads->ReleaseLoad(format, a[2] == "ok")) {
            error = "ads: no held load to release";
            return false;
        }
        return true;
    }
    if (a.size() != 2) return false;
    // The remaining verbs play the viewer of an ad on screen, so they need a unit in the Showing
    // state.
    if (ads->state(format) != AdUnitsBase::UnitState::Showing) {
        error = "ads: no ad is showing";
        return false;
    }
    if (verb == "finish") {
        ads->Finish(format);
    } else if (verb == "close") {
        ads->Close(format);
    } else if (verb == "fail") {
        ads->FailDisplay(format);
    } else {
        return false;
    }
    return true;
}

// Without a default label, compiler warnings can point out a state added later; the last return
// covers a value outside the enum.
const char* UnitStateName(AdUnitsBase::UnitState s) {
    switch (s) {
        case AdUnitsBase::UnitState::Idle:
            return "Idle";
        case AdUnitsBase::UnitState::Loading:
            return "Loading";
        case AdUnitsBase::UnitState::Loaded:
            return "Loaded";
        case AdUnitsBase::UnitState::Showing:
            return "Showing";
    }
    return "Idle";
}

// JSON null, not "Idle", when there is no platform or its ads do not expose unit states, so a
// reader can tell unknown from idle.
json UnitOf(AdFormat format) {
    const AdUnitsBase* units = Platform::HasCurrent()
                                   ? dynamic_cast<const AdUnitsBase*>(&Platform::Current().ads())
                                   : nullptr;
    return units ? json(UnitStateName(units->state(format))) : json(nullptr);
}

json RetryIn(const AdmobManager& admob, bool interstitial) {
    const double s = admob.RetryIn(interstitial);
    // A negative time means no retry is pending and becomes null; 0 stays a number, for a retry
    // that is due.
    return s < 0 ? json(nullptr) : json(s);
}

}  // namespace

json DumpAds() {
    // HasInstance() is asked first, so a dump taken before the service exists yields an error
    // object.
    AdmobManager* admob = AdmobManager::HasInstance() ? AdmobManager::Instance() : nullptr;
    if (!admob) return json{{"error", "the ad service is not built"}};
    json grants = json::array();
    for (TimeType t : admob->grants()) grants.push_back(std::string(ToString(t)));
    const std::string_view lastKey = GameUtils::LAST_ADS_TICK;
    // After two failed loads in a row, for instance, the rewarded unit shows retryAttempt 2 and a
    // retryIn counting down from 4. `lastAdsTick` is null until the pacing stamp has been written
    // once.
    return json{{"rewarded",
                 {{"unit", UnitOf(AdFormat::Rewarded)},
                  {"retryAttempt", admob->retryAttempt},
                  {"retryIn", RetryIn(*admob, false)},
                  {"loads", admob->loads(false)},
                  {"shows", admob->shows(false)}}},
                {"interstitial",
                 {{"unit", UnitOf(AdFormat::Interstitial)},
                  {"retryAttemptInterstitial", admob->retryAttemptInterstitial},
                  {"retryIn", RetryIn(*admob, true)},
                  {"loads", admob->loads(true)},
                  {"shows", admob->shows(true)},
                  {"requests", admob->interstitialRequests()}}},
                {"type", std::string(ToString(admob->type))},
                {"awaitingReward", admob->awaitingReward()},
                {"showInterstitial", AdmobManager::showInterstitial},
                {"lastAdsTick",
                 PlayerPrefs::HasKey(lastKey) ? json(PlayerPrefs::GetInt(lastKey)) : json(nullptr)},
                {"grants", grants}};
}

void RegisterServicesCommands(ScriptCommands& commands) {
    commands.Add("ads",
                 "rewarded|interstitial load succeed|fail|hold ..., FORMAT show "
                 "watch|close|fail|hold ..., FORMAT finish|close|fail, FORMAT release ok|fail, "
                 "or watch|close|none",
                 -40, RunAds);
    // The lambdas build the JSON when a dump is asked for, so it shows the state of that moment
    // and not that of registration.
    commands.AddDump("ads", [] { return DumpAds(); });
    commands.AddDump("popup", [] { return DumpPopup(); });
}
