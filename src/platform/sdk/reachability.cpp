/*
 * Tracks the network status and announces changes through the pump. The manual verifier takes its
 * status from the caller. The probing one loops: Probe sends a request, its callback turns the
 * answer into a status and sets the next due time, and Poll starts another probe once that time
 * comes. Both store the new status first and post the event after, so status() can be ahead of the
 * listeners.
 */
#include "platform/sdk/reachability.h"

#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/net/pump_queue.h"

const char* NetStatusName(NetStatus status) {
    switch (status) {
        case NetStatus::Offline:
            return "Offline";
        case NetStatus::PendingVerification:
            return "PendingVerification";
        case NetStatus::Error:
            return "Error";
        case NetStatus::Mismatch:
            return "Mismatch";
        case NetStatus::NetVerified:
            return "NetVerified";
    }
    return "Unknown";
}

ManualReachability::ManualReachability(PumpQueue& pump, NetStatus initial)
    : pump_(pump), status_(initial) {}

ManualReachability::~ManualReachability() {
    *alive_ = false;
}

void ManualReachability::SetStatus(NetStatus status) {
    if (status == status_) return;
    status_ = status;
    // The closure can outlive this object, so it shares the alive_ flag and tests it before
    // touching any member. It carries its own status: going Offline and back before a pump still
    // emits both changes.
    pump_.Post([this, alive = alive_, status] {
        if (*alive) statusChanged.Emit(status);
    });
}

ProbeReachability::ProbeReachability(PumpQueue& pump, HttpClient& http, std::string url,
                                     std::string expect, double intervalSeconds)
    : pump_(pump), http_(http), url_(std::move(url)), expect_(std::move(expect)) {
    // Written as a negation so that NaN also ends up as 1 second; 0.2 becomes 1,000,000
    // microseconds.
    if (!(intervalSeconds >= 1.0)) intervalSeconds = 1.0;
    intervalMicros_ = static_cast<int64_t>(std::llround(intervalSeconds * 1e6));
    // Without an address there is no poller and no probe. poller_ stays 0, which the destructor
    // reads as nothing to remove.
    if (url_.empty()) {
        Debug::Log("Reachability: no probe address set; the network counts as offline");
        return;
    }
    status_ = NetStatus::PendingVerification;
    poller_ = pump_.AddPoller([this] { Poll(); });
    Probe();
}

// The flag drops before Cancel, so a callback arriving from then on returns without using the
// object.
ProbeReachability::~ProbeReachability() {
    *alive_ = false;
    if (poller_) pump_.RemovePoller(poller_);
    if (request_) request_->Cancel();
}

void ProbeReachability::Poll() {
    // A set request_ means a probe is still in flight, so probes do not overlap.
    if (request_ || !Engine::HasCurrent()) return;
    if (Engine::Current().unscaledTimeMicros() >= nextProbeMicros_) Probe();
}

void ProbeReachability::Probe() {
    ++probes_;
    request_ = http_.Get(url_, [this, alive = alive_](const HttpRequest& r) {
        if (!*alive) return;
        NetStatus s;
        if (r.ok()) {
            s = expect_.empty() || r.body().find(expect_) != std::string::npos
                    ? NetStatus::NetVerified
                    : NetStatus::Mismatch;
        } else if (r.error() == HttpError::Status || r.error() == HttpError::TooLarge) {
            // A server did answer in both cases, so this is not Offline.
            s = NetStatus::Error;
        } else {
            s = NetStatus::Offline;
        }
        // Lets Poll probe again. The wait counts from the end of a probe: one ending at 10 s with
        // a 5 s interval makes the next due at 15 s.
        request_.reset();
        nextProbeMicros_ =
            (Engine::HasCurrent() ? Engine::Current().unscaledTimeMicros() : 0) + intervalMicros_;
        Set(s);
    });
}

void ProbeReachability::Set(NetStatus status) {
    if (status == status_) return;
    status_ = status;
    Debug::Log(std::string("Reachability: ") + NetStatusName(status));
    // Already inside the pump: the event arrives with the next one, like the
    // headless verifier's.
    pump_.Post([this, alive = alive_, status] {
        if (*alive) statusChanged.Emit(status);
    });
}
