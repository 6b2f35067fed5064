#pragma once
// Ad mediation: one rewarded and one interstitial unit.
//
//   ads.SetSdkKey(config.adSdkKey); ads.Initialise();
//   ads.events(AdFormat::Rewarded).loaded.Connect(...);
//   ads.Load(AdFormat::Rewarded, unitId);
//   if (ads.IsLoaded(AdFormat::Rewarded, unitId)) ads.Show(AdFormat::Rewarded, unitId);
//
// Every event arrives through the engine's pump, on the main thread. A unit
// holds at most one ad: IsLoaded is true from its loaded event until it is
// shown. A shown rewarded ad that the viewer watches to the end sends reward
// received exactly once, before hidden; one closed early sends only hidden.

#include <memory>
#include <string>

#include "platform/core/signal.h"

class PumpQueue;

enum class AdFormat { Rewarded, Interstitial };
const char* AdFormatName(AdFormat format);

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdUnitEvents {
    Signal<const std::string&> loaded;  // the unit id
    Signal<const std::string&, const AdError&> loadFailed;
    Signal<const std::string&, const AdError&> failedToDisplay;
    Signal<const std::string&> displayed;
    Signal<const std::string&> clicked;
    Signal<const std::string&> hidden;
    Signal<const std::string&, const AdReward&> rewardReceived;  // rewarded unit only
};

class AdMediation {
  public:
    virtual ~AdMediation();

    // The key is a secret: it is kept, never logged or shown.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialise() = 0;
    virtual bool initialised() const = 0;
    Signal<> initialisedEvent;

    virtual void Load(AdFormat format, const std::string& unitId) = 0;
    virtual bool IsLoaded(AdFormat format, const std::string& unitId) const = 0;
    virtual void Show(AdFormat format, const std::string& unitId) = 0;

    AdUnitEvents& events(AdFormat format) {
        return format == AdFormat::Rewarded ? rewarded_ : interstitial_;
    }

  private:
    AdUnitEvents rewarded_;
    AdUnitEvents interstitial_;
};

// The unit state and the event rules both ad back ends share. A subclass
// decides how a load ends (FinishLoad) and what the viewer does while an ad
// shows (ViewerClicked, ViewerFinished, ViewerClosed, DisplayFailed).
class AdUnitsBase : public AdMediation {
  public:
    explicit AdUnitsBase(PumpQueue& pump);
    ~AdUnitsBase() override;

    void SetSdkKey(const std::string& key) override;
    void Initialise() override;
    bool initialised() const override { return initialised_; }
    void Load(AdFormat format, const std::string& unitId) override;
    bool IsLoaded(AdFormat format, const std::string& unitId) const override;
    void Show(AdFormat format, const std::string& unitId) override;

    enum class UnitState { Idle, Loading, Loaded, Showing };
    UnitState state(AdFormat format) const { return unit(format).state; }
    bool hasSdkKey() const { return !sdkKey_.empty(); }

  protected:
    virtual void BeginLoad(AdFormat format) = 0;
    virtual void BeginShow(AdFormat format) = 0;

    // Ends a load: the state changes when the event is delivered.
    void FinishLoad(AdFormat format, bool ok, AdError error = {});
    // The ad is on screen.
    void ViewerSees(AdFormat format);
    void ViewerClicked(AdFormat format);
    // The viewer reached the end: the reward, once per shown rewarded ad.
    void ViewerFinished(AdFormat format);
    void ViewerClosed(AdFormat format);
    void DisplayFailed(AdFormat format, AdError error);
    // A loaded ad that expired unseen: the unit is idle again, with no event.
    bool DropLoaded(AdFormat format);
    const std::string& unitId(AdFormat format) const { return unit(format).id; }

  private:
    struct Unit {
        std::string id;
        UnitState state = UnitState::Idle;
        bool rewardSent = false;
        bool ended = false;  // closed or failed: nothing more comes from this showing
        uint64_t showSerial = 0;
    };
    Unit& unit(AdFormat f) { return f == AdFormat::Rewarded ? rewardedUnit_ : interstitialUnit_; }
    const Unit& unit(AdFormat f) const {
        return f == AdFormat::Rewarded ? rewardedUnit_ : interstitialUnit_;
    }
    // Posts an event delivery; dropped if the ads are gone by then.
    void Deliver(std::function<void()> fn);

    PumpQueue& pump_;
    std::string sdkKey_;
    bool initialised_ = false;
    bool initialising_ = false;
    Unit rewardedUnit_;
    Unit interstitialUnit_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
