#pragma once
// The headless ads: tests script how each load ends and what the viewer does
// with each shown ad, or hold either and drive it by hand. Every call is
// recorded ("Load(Rewarded, <unit>)"; the SDK key only by its length),
// compactly, and written out when read: a lost battle asks IsLoaded inside
// a fixed step, which must not allocate.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/sdk/ads.h"

enum class AdLoadScript { Succeed, Fail, Hold };
enum class AdShowScript {
    WatchToEnd,    // displayed, reward (rewarded only), hidden
    CloseEarly,    // displayed, hidden
    DisplayFails,  // failed to display
    Hold,          // displayed; the test then calls Click / Finish / Close
};

class ScriptedAds final : public AdUnitsBase {
  public:
    explicit ScriptedAds(PumpQueue& pump) : AdUnitsBase(pump) { log_.reserve(1024); }

    void SetSdkKey(const std::string& key) override;
    void Initialise() override;
    void Load(AdFormat format, const std::string& unitId) override;
    bool IsLoaded(AdFormat format, const std::string& unitId) const override;
    void Show(AdFormat format, const std::string& unitId) override;

    // Outcomes used in order by the next loads / shows; when the list runs
    // out the default is used (Succeed, WatchToEnd unless changed).
    void ScriptLoads(AdFormat format, std::vector<AdLoadScript> outcomes);
    void ScriptShows(AdFormat format, std::vector<AdShowScript> outcomes);
    void SetDefaultLoad(AdFormat format, AdLoadScript outcome) {
        script(format).defaultLoad = outcome;
    }
    void SetDefaultShow(AdFormat format, AdShowScript outcome) {
        script(format).defaultShow = outcome;
    }

    // The loaded ad expires unseen (no event): the unit is idle again.
    bool Expire(AdFormat format) { return DropLoaded(format); }
    // A held load ends now.
    bool ReleaseLoad(AdFormat format, bool ok);
    // The viewer of a held ad.
    void Click(AdFormat format) { ViewerClicked(format); }
    void Finish(AdFormat format) { ViewerFinished(format); }
    void Close(AdFormat format) { ViewerClosed(format); }
    void FailDisplay(AdFormat format) {
        DisplayFailed(format, AdError{-23, "scripted display failure"});
    }

    const std::vector<std::string>& calls() const;
    int loadCount(AdFormat format) const { return script(format).loads; }
    int showCount(AdFormat format) const { return script(format).shows; }

  protected:
    void BeginLoad(AdFormat format) override;
    void BeginShow(AdFormat format) override;

  private:
    struct Script {
        std::deque<AdLoadScript> loads_;
        std::deque<AdShowScript> shows_;
        AdLoadScript defaultLoad = AdLoadScript::Succeed;
        AdShowScript defaultShow = AdShowScript::WatchToEnd;
        int loads = 0;
        int shows = 0;
    };
    Script& script(AdFormat f) { return f == AdFormat::Rewarded ? rewarded_ : interstitial_; }
    const Script& script(AdFormat f) const {
        return f == AdFormat::Rewarded ? rewarded_ : interstitial_;
    }

    Script rewarded_;
    Script interstitial_;
    enum class CallKind : uint8_t { SetSdkKey, Initialise, Load, IsLoaded, Show };
    struct Call {
        CallKind kind;
        AdFormat format;
        size_t value;  // the unit's index in units_, or the key's length
    };
    void Record(CallKind kind, AdFormat format, size_t value) const;
    size_t UnitIndex(const std::string& unitId) const;
    mutable std::vector<Call> log_;
    mutable std::vector<std::string> units_;  // the unit ids seen
    mutable std::vector<std::string> calls_;  // log_ as text, written when read
};
