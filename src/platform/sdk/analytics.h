#pragma once
// The analytics SDKs the game reports to: a mobile analytics SDK, the
// engine's analytics service, a social SDK's app-event log and an
// install-attribution SDK. Each hands what it is given, typed and in order,
// to a sink: headless sinks record, the desktop sink appends JSON lines to
// analytics.jsonl in the data folder. Keys handed to the SDKs never reach a
// sink.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/signal.h"

class PumpQueue;

using AnalyticsValue = std::variant<int32_t, int64_t, double, bool, std::string>;
const char* AnalyticsTypeName(const AnalyticsValue& value);

// Parameters in the order they were added; adding a key again replaces its
// value where it stands.
class AnalyticsParams {
  public:
    AnalyticsParams() = default;
    AnalyticsParams(std::initializer_list<std::pair<std::string, AnalyticsValue>> items);

    AnalyticsParams& Set(const std::string& key, AnalyticsValue value);
    const AnalyticsValue* Find(const std::string& key) const;
    const std::vector<std::pair<std::string, AnalyticsValue>>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

  private:
    std::vector<std::pair<std::string, AnalyticsValue>> items_;
};

enum class AnalyticsSdk { Mobile, Engine, Social, Attribution };
const char* AnalyticsSdkName(AnalyticsSdk sdk);

struct AnalyticsRecord {
    AnalyticsSdk sdk = AnalyticsSdk::Mobile;
    std::string call;  // "LogEvent", "SetUserId", "Start", ...
    std::string name;  // event name, or the value of a setter
    AnalyticsParams params;
    std::optional<double> valueToSum;  // social app events only
};

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void Record(const AnalyticsRecord& record) = 0;
};

class MemoryAnalyticsSink final : public AnalyticsSink {
  public:
    void Record(const AnalyticsRecord& record) override { records_.push_back(record); }
    const std::vector<AnalyticsRecord>& records() const { return records_; }
    // Records of one SDK, optionally only events of a name.
    std::vector<AnalyticsRecord> Of(AnalyticsSdk sdk, const std::string& name = "") const;
    void Clear() { records_.clear(); }

  private:
    std::vector<AnalyticsRecord> records_;
};

// Appends one JSON object per record to a file, e.g.
// {"sdk":"Social","call":"LogAppEvent","name":"STAGE_END_v2","valueToSum":1,
//  "params":[["CURRENT_STAGE","int32",12],["END_TYPE","text","clear"]]}
class JsonLinesAnalyticsSink final : public AnalyticsSink {
  public:
    explicit JsonLinesAnalyticsSink(std::string path) : path_(std::move(path)) {}
    void Record(const AnalyticsRecord& record) override;
    static std::string ToJsonLine(const AnalyticsRecord& record);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool warned_ = false;
};

// The mobile analytics SDK with its standard events.
class MobileAnalytics {
  public:
    explicit MobileAnalytics(AnalyticsSink& sink) : sink_(sink) {}
    void SetUserId(const std::string& id);
    void LogEvent(const std::string& name, const AnalyticsParams& params = {});
    void LogLogin();
    void LogLevelStart(const std::string& levelName);
    // Level end: the level name, the success text, and any extra values.
    void LogLevelEnd(const std::string& levelName, const std::string& success,
                     const AnalyticsParams& extra = {});
    void LogSpendVirtualCurrency(const std::string& itemName, const std::string& currencyName,
                                 int64_t value);
    void LogEarnVirtualCurrency(const std::string& currencyName, int64_t value);

    // The names and parameter names of the standard events (our own).
    static constexpr const char* kLogin = "login";
    static constexpr const char* kLevelStart = "level_start";
    static constexpr const char* kLevelEnd = "level_end";
    static constexpr const char* kSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr const char* kEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr const char* kLevelName = "level_name";
    static constexpr const char* kSuccess = "success";
    static constexpr const char* kItemName = "item_name";
    static constexpr const char* kCurrencyName = "virtual_currency_name";
    static constexpr const char* kValue = "value";

  private:
    AnalyticsSink& sink_;
};

// The engine's analytics service: custom events with a map of values.
class EngineAnalytics {
  public:
    EngineAnalytics(AnalyticsSink& sink, std::string userId)
        : sink_(sink), userId_(std::move(userId)) {}
    const std::string& userId() const { return userId_; }
    void CustomEvent(const std::string& name, const AnalyticsParams& data);

  private:
    AnalyticsSink& sink_;
    std::string userId_;
};

// The social SDK. Initialise completes through the pump; until then
// IsInitialised() is false. The headless one can hold the start back.
class SocialSdk {
  public:
    SocialSdk(PumpQueue& pump, AnalyticsSink& sink);
    ~SocialSdk();

    void Initialise(std::function<void()> onInitialised = {});
    bool IsInitialised() const { return initialised_; }
    void ActivateApp();
    // Logged as given; the game itself drops events while not initialised.
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const AnalyticsParams& params);

    // Headless: the start waits until CompleteInitialise (or fails).
    void SetHoldInitialise(bool hold) { hold_ = hold; }
    bool CompleteInitialise(bool ok);

  private:
    void Finish(bool ok);

    PumpQueue& pump_;
    AnalyticsSink& sink_;
    bool initialised_ = false;
    bool starting_ = false;
    bool hold_ = false;
    std::vector<std::function<void()>> waiting_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The install-attribution SDK: started once with a developer key (a secret)
// and the app's store id; it takes the standard purchase event.
class AttributionSdk {
  public:
    explicit AttributionSdk(AnalyticsSink& sink) : sink_(sink) {}
    void Init(const std::string& devKey, const std::string& appId);
    void Start();
    bool started() const { return started_; }
    bool hasDevKey() const { return !devKey_.empty(); }
    void LogPurchase(const std::string& currency, const std::string& revenue,
                     const std::string& quantity, const std::string& contentId);
    static constexpr const char* kPurchase = "purchase";

  private:
    AnalyticsSink& sink_;
    std::string devKey_;
    bool started_ = false;
};
