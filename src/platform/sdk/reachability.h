#pragma once
// Whether the network is verified. Only NetVerified counts as online. The
// headless verifier is set by tests; the desktop one probes an address from
// the settings and stays Offline when none is set.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/signal.h"
#include "platform/net/http.h"

class PumpQueue;

enum class NetStatus {
    Offline = 0,
    PendingVerification = 1,
    Error = 2,
    Mismatch = 3,
    NetVerified = 4
};

const char* NetStatusName(NetStatus status);

class Reachability {
  public:
    virtual ~Reachability() = default;
    virtual NetStatus status() const = 0;
    bool online() const { return status() == NetStatus::NetVerified; }
    // Emitted through the pump after each real change.
    Signal<NetStatus> statusChanged;
};

class ManualReachability final : public Reachability {
  public:
    explicit ManualReachability(PumpQueue& pump, NetStatus initial = NetStatus::NetVerified);
    ~ManualReachability() override;
    NetStatus status() const override { return status_; }
    // The status changes at once; the event arrives at the next pump.
    void SetStatus(NetStatus status);

  private:
    PumpQueue& pump_;
    NetStatus status_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Probes `url` when made and every `intervalSeconds` of unscaled engine time
// after each probe ends: a 2xx answer that holds `expect` (any answer when it
// is empty) is NetVerified, another answer Mismatch, an HTTP status outside
// 2xx or an oversized answer Error, no answer at all Offline.
class ProbeReachability final : public Reachability {
  public:
    ProbeReachability(PumpQueue& pump, HttpClient& http, std::string url, std::string expect,
                      double intervalSeconds);
    ~ProbeReachability() override;
    NetStatus status() const override { return status_; }
    int probeCount() const { return probes_; }

  private:
    void Poll();
    void Probe();
    void Set(NetStatus status);

    PumpQueue& pump_;
    HttpClient& http_;
    std::string url_;
    std::string expect_;
    int64_t intervalMicros_;
    uint64_t poller_ = 0;
    NetStatus status_ = NetStatus::Offline;
    HttpRequestPtr request_;
    int64_t nextProbeMicros_ = 0;
    bool started_ = false;
    int probes_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
