/*
 * Keeps a small state machine for each ad unit and turns a back end's reports into events for the
 * game. Load and Show change the state at once and call BeginLoad or BeginShow. The back end
 * answers through FinishLoad, the Viewer calls or DisplayFailed, whose events are posted to the
 * pump. A showing is told apart from the next by its serial, and its ended flag stops further
 * reports once it has closed or failed.
 */
#include "platform/sdk/ads.h"

#include "platform/core/debug.h"
#include "platform/net/pump_queue.h"

const char* AdFormatName(AdFormat format) {
    return format == AdFormat::Rewarded ? "Rewarded" : "Interstitial";
}

AdMediation::~AdMediation() = default;

AdUnitsBase::AdUnitsBase(PumpQueue& pump) : pump_(pump) {}

// Deliveries still queued share this flag, so clearing it turns them into no-ops instead of calls
// on a destroyed object.
AdUnitsBase::~AdUnitsBase() {
    *alive_ = false;
}

void AdUnitsBase::Deliver(std::function<void()> fn) {
    pump_.Post([alive = alive_, fn = std::move(fn)] {
        if (*alive) fn();
    });
}

void AdUnitsBase::SetSdkKey(const std::string& key) {
    sdkKey_ = key;
}

void AdUnitsBase::Initialise() {
    // Repeat calls are ignored both while the first is pending and after it is done, so
    // initialisedEvent fires once.
    if (initialised_ || initialising_) return;
    initialising_ = true;
    Deliver([this] {
        initialising_ = false;
        initialised_ = true;
        initialisedEvent.Emit();
    });
}

void AdUnitsBase::Load(AdFormat format, const std::string& unitId) {
    Unit& u = unit(format);
    if (u.state != UnitState::Idle) {
        // One ad per unit: a load while one is on its way, held or showing changes nothing.
        Debug::Log(std::string("Ads: ") + AdFormatName(format) + " load ignored, the unit is busy");
        return;
    }
    // Id and state are set before BeginLoad, which may read them through unitId() and state().
    u.id = unitId;
    u.state = UnitState::Loading;
    BeginLoad(format);
}

bool AdUnitsBase::IsLoaded(AdFormat format, const std::string& unitId) const {
    const Unit& u = unit(format);
    return u.state == UnitState::Loaded && u.id == unitId;
}

void AdUnitsBase::Show(AdFormat format, const std::string& unitId) {
    Unit& u = unit(format);
    // The failure event names the unit asked for, which may not be the one held, and the unit's
    // state stays as it is.
    if (u.state != UnitState::Loaded || u.id != unitId) {
        const std::string id = unitId;
        Deliver([this, format, id] {
            events(format).failedToDisplay.Emit(id, AdError{-1, "no ad loaded"});
        });
        return;
    }
    u.state = UnitState::Showing;
    u.rewardSent = false;
    u.ended = false;
    // Reports queued under an earlier serial no longer match: a click from showing 4 delivered
    // during showing 5 is dropped.
    ++u.showSerial;
    BeginShow(format);
}

bool AdUnitsBase::DropLoaded(AdFormat format) {
    Unit& u = unit(format);
    if (u.state != UnitState::Loaded) return false;
    u.state = UnitState::Idle;
    return true;
}

void AdUnitsBase::FinishLoad(AdFormat format, bool ok, AdError error) {
    Deliver([this, format, ok, error] {
        Unit& u = unit(format);
        // Tested at delivery, so of two finishes queued for one load the second finds the unit no
        // longer Loading and is dropped. The state is set before the event, so a loaded handler
        // can call Show directly.
        if (u.state != UnitState::Loading) return;
        u.state = ok ? UnitState::Loaded : UnitState::Idle;
        if (ok) {
            events(format).loaded.Emit(u.id);
        } else {
            events(format).loadFailed.Emit(u.id, error);
        }
    });
}

void AdUnitsBase::ViewerSees(AdFormat format) {
    Unit& now = unit(format);
    if (now.state != UnitState::Showing || now.ended) return;
    const uint64_t serial = now.showSerial;
    const std::string id = now.id;
    Deliver([this, format, serial, id] {
        if (unit(format).showSerial == serial) events(format).displayed.Emit(id);
    });
}

void AdUnitsBase::ViewerClicked(AdFormat format) {
    Unit& now = unit(format);
    if (now.state != UnitState::Showing || now.ended) return;
    const uint64_t serial = now.showSerial;
    Deliver([this, format, serial] {
        Unit& u = unit(format);
        if (u.showSerial != serial) return;
        events(format).clicked.Emit(u.id);
    });
}

void AdUnitsBase::ViewerFinished(AdFormat format) {
    Unit& now = unit(format);
    if (format != AdFormat::Rewarded || now.state != UnitState::Showing || now.ended ||
        now.rewardSent)
        return;
    // Set now rather than at delivery, so two reports before the pump runs still give one reward.
    // A report after ViewerClosed is refused, because ended is already set.
    now.rewardSent = true;
    const uint64_t serial = now.showSerial;
    Deliver([this, serial] {
        Unit& u = rewardedUnit_;
        if (u.showSerial != serial) return;
        events(AdFormat::Rewarded).rewardReceived.Emit(u.id, AdReward{"Reward", 1});
    });
}

void AdUnitsBase::ViewerClosed(AdFormat format) {
    Unit& now = unit(format);
    if (now.state != UnitState::Showing || now.ended) return;
    // Ends the showing for later reports at once, but the unit stays Showing until delivery, so a
    // Load made in between is ignored as busy.
    now.ended = true;
    // The unit is free before the handlers run, so a load started by the
    // hidden handler goes ahead.
    const uint64_t serial = now.showSerial;
    const std::string id = now.id;
    Deliver([this, format, serial, id] {
        Unit& u = unit(format);
        if (u.showSerial == serial && u.state == UnitState::Showing) u.state = UnitState::Idle;
        events(format).hidden.Emit(id);
    });
}

void AdUnitsBase::DisplayFailed(AdFormat format, AdError error) {
    Unit& now = unit(format);
    if (now.state != UnitState::Showing || now.ended) return;
    // Shares the flag with ViewerClosed: whichever is reported first decides whether hidden or
    // failedToDisplay is sent.
    now.ended = true;
    const uint64_t serial = now.showSerial;
    const std::string id = now.id;
    Deliver([this, format, serial, id, error] {
        Unit& u = unit(format);
        if (u.showSerial == serial && u.state == UnitState::Showing) u.state = UnitState::Idle;
        events(format).failedToDisplay.Emit(id, error);
    });
}
