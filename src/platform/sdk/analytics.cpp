/*
 * Turns the calls of four analytics SDK front ends into records of one shape and passes them to a
 * sink, either kept in memory for lookup or appended to a file as JSON lines. Recording happens
 * inside the call itself and does not wait for an SDK to be initialised or started. SocialSdk also
 * runs a start-up sequence, whose completion callbacks go through the pump.
 */
#include "platform/sdk/analytics.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/net/pump_queue.h"

// The cases follow the order of the variant's alternatives, as do those in ValueJson, so a change
// to that order must be made in both.
const char* AnalyticsTypeName(const AnalyticsValue& value) {
    switch (value.index()) {
        case 0:
            return "int32";
        case 1:
            return "int64";
        case 2:
            return "double";
        case 3:
            return "bool";
        default:
            return "text";
    }
}

const char* AnalyticsSdkName(AnalyticsSdk sdk) {
    switch (sdk) {
        case AnalyticsSdk::Mobile:
            return "Mobile";
        case AnalyticsSdk::Engine:
            return "Engine";
        case AnalyticsSdk::Social:
            return "Social";
        case AnalyticsSdk::Attribution:
            return "Attribution";
    }
    return "Unknown";
}

AnalyticsParams::AnalyticsParams(
    std::initializer_list<std::pair<std::string, AnalyticsValue>> items) {
    // Going through Set means a repeated key keeps its first place and its last value: a=1, b=2,
    // a=3 gives a=3, b=2.
    for (const auto& [k, v] : items) Set(k, v);
}

AnalyticsParams& AnalyticsParams::Set(const std::string& key, AnalyticsValue value) {
    for (auto& [k, v] : items_) {
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    }
    items_.emplace_back(key, std::move(value));
    return *this;
}

const AnalyticsValue* AnalyticsParams::Find(const std::string& key) const {
    for (const auto& [k, v] : items_) {
        // Points at the stored value, not a copy, so a later Set of the same key changes what the
        // caller sees.
        if (k == key) return &v;
    }
    return nullptr;
}

std::vector<AnalyticsRecord> MemoryAnalyticsSink::Of(AnalyticsSdk sdk,
                                                     const std::string& name) const {
    std::vector<AnalyticsRecord> out;
    for (const auto& r : records_) {
        // An empty name matches every record of the SDK.
        if (r.sdk == sdk && (name.empty() || r.name == name)) out.push_back(r);
    }
    return out;
}

namespace {
// std::get throws when the type does not match the index, so an alternative added after the string
// would fail in the default branch.
nlohmann::json ValueJson(const AnalyticsValue& v) {
    switch (v.index()) {
        case 0:
            return std::get<int32_t>(v);
        case 1:
            return std::get<int64_t>(v);
        case 2: {
            double d = std::get<double>(v);
            // JSON has no NaN or infinity.
            return std::isfinite(d) ? nlohmann::json(d) : nlohmann::json(nullptr);
        }
        case 3:
            return std::get<bool>(v);
        default:
            return std::get<std::string>(v);
    }
}
}  // namespace

// The ordered type keeps keys as inserted, where plain nlohmann::json would sort them. Compact
// output escapes line breaks inside text, so a record always fits on one line.
std::string JsonLinesAnalyticsSink::ToJsonLine(const AnalyticsRecord& r) {
    nlohmann::ordered_json j;
    j["sdk"] = AnalyticsSdkName(r.sdk);
    j["call"] = r.call;
    j["name"] = r.name;
    // No value and an unusable value stay distinct: unset leaves the key out, while NaN writes
    // null.
    if (r.valueToSum)
        j["valueToSum"] =
            std::isfinite(*r.valueToSum) ? nlohmann::json(*r.valueToSum) : nlohmann::json(nullptr);
    // Each parameter becomes a triple such as ["coins","int64",5]. The array keeps their order,
    // and the type name preserves what a bare JSON number loses, such as int32 against int64.
    auto params = nlohmann::ordered_json::array();
    for (const auto& [k, v] : r.params.items())
        params.push_back({k, AnalyticsTypeName(v), ValueJson(v)});
    j["params"] = params;
    // Text from the game may be anything: invalid UTF-8 is replaced, not thrown.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonLinesAnalyticsSink::Record(const AnalyticsRecord& record) {
    const std::string line = ToJsonLine(record) + "\n";
    // Opened and closed for each record, so no line is left in a stdio buffer if the process dies
    // later. The "e" flag keeps child programs from inheriting the file.
    FILE* f = std::fopen(path_.c_str(), "ae");
    if (!f) {
        // Only the first failure is logged, but each later record tries the file again, so writing
        // resumes once it can be opened.
        if (!warned_)
            Debug::LogError("Analytics: cannot append to " + path_ + "; events are dropped");
        warned_ = true;
        return;
    }
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

void MobileAnalytics::SetUserId(const std::string& id) {
    // The id travels in the record's name field, so a lookup by name finds it.
    sink_.Record({AnalyticsSdk::Mobile, "SetUserId", id, {}, std::nullopt});
}

void MobileAnalytics::LogEvent(const std::string& name, const AnalyticsParams& params) {
    sink_.Record({AnalyticsSdk::Mobile, "LogEvent", name, params, std::nullopt});
}

void MobileAnalytics::LogLogin() {
    LogEvent(kLogin);
}

void MobileAnalytics::LogLevelStart(const std::string& levelName) {
    LogEvent(kLevelStart, AnalyticsParams{{kLevelName, levelName}});
}

void MobileAnalytics::LogLevelEnd(const std::string& levelName, const std::string& success,
                                  const AnalyticsParams& extra) {
    AnalyticsParams p{{kLevelName, levelName}, {kSuccess, success}};
    // Extras are applied last, so one that uses the level name or success key replaces the
    // argument passed for it.
    for (const auto& [k, v] : extra.items()) p.Set(k, v);
    LogEvent(kLevelEnd, p);
}

void MobileAnalytics::LogSpendVirtualCurrency(const std::string& itemName,
                                              const std::string& currencyName, int64_t value) {
    // The amount stays an int64_t, so even 5 is recorded as int64, not int32.
    LogEvent(
        kSpendVirtualCurrency,
        AnalyticsParams{{kItemName, itemName}, {kCurrencyName, currencyName}, {kValue, value}});
}

void MobileAnalytics::LogEarnVirtualCurrency(const std::string& currencyName, int64_t value) {
    LogEvent(kEarnVirtualCurrency, AnalyticsParams{{kCurrencyName, currencyName}, {kValue, value}});
}

void EngineAnalytics::CustomEvent(const std::string& name, const AnalyticsParams& data) {
    sink_.Record({AnalyticsSdk::Engine, "CustomEvent", name, data, std::nullopt});
}

SocialSdk::SocialSdk(PumpQueue& pump, AnalyticsSink& sink) : pump_(pump), sink_(sink) {}

SocialSdk::~SocialSdk() {
    *alive_ = false;
}

// Every call is recorded, but only one start runs at a time. Two calls before the pump runs give
// two records and one Finish, which runs both callbacks. After a failed start both flags are
// false, so the next call starts afresh.
void SocialSdk::Initialise(std::function<void()> onInitialised) {
    sink_.Record({AnalyticsSdk::Social, "Initialise", "", {}, std::nullopt});
    if (initialised_) {
        // Posted even though the SDK is ready, so a callback never runs inside the caller's own
        // Initialise.
        if (onInitialised)
            pump_.Post([alive = alive_, fn = std::move(onInitialised)] {
                if (*alive) fn();
            });
        return;
    }
    if (onInitialised) waiting_.push_back(std::move(onInitialised));
    if (starting_) return;
    starting_ = true;
    // While hold_ is set, the start stays pending until CompleteInitialise supplies the outcome.
    if (!hold_)
        pump_.Post([this, alive = alive_] {
            if (*alive) Finish(true);
        });
}

// True means the outcome was posted, not that it has been applied. If two are posted for one
// start, the first to run decides and Finish ignores the other.
bool SocialSdk::CompleteInitialise(bool ok) {
    if (!starting_ || initialised_) return false;
    pump_.Post([this, alive = alive_, ok] {
        if (*alive) Finish(ok);
    });
    return true;
}

void SocialSdk::Finish(bool ok) {
    if (!starting_) return;
    starting_ = false;
    // Set before the callbacks so that they see the outcome. The list is moved out first because a
    // callback may call Initialise again, which would add to waiting_ during the loop.
    initialised_ = ok;
    // The completion runs either way; it asks IsInitialised() itself.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& fn : waiting) fn();
}

void SocialSdk::ActivateApp() {
    sink_.Record({AnalyticsSdk::Social, "ActivateApp", "", {}, std::nullopt});
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                            const AnalyticsParams& params) {
    // An unset valueToSum is passed on as unset, which is different from zero.
    sink_.Record({AnalyticsSdk::Social, "LogAppEvent", name, params, valueToSum});
}

void AttributionSdk::Init(const std::string& devKey, const std::string& appId) {
    devKey_ = devKey;
    // The key stays here; the sink learns only whether one was given.
    sink_.Record({AnalyticsSdk::Attribution, "Init", appId,
                  AnalyticsParams{{"devKeySet", !devKey.empty()}}, std::nullopt});
}

void AttributionSdk::Start() {
    started_ = true;
    sink_.Record({AnalyticsSdk::Attribution, "Start", "", {}, std::nullopt});
}

void AttributionSdk::LogPurchase(const std::string& currency, const std::string& revenue,
                                 const std::string& quantity, const std::string& contentId) {
    // Revenue and quantity are recorded as the text given, with no parsing or rounding: "4.90"
    // stays "4.90".
    sink_.Record({AnalyticsSdk::Attribution, "LogEvent", kPurchase,
                  AnalyticsParams{{"currency", currency},
                                  {"revenue", revenue},
                                  {"quantity", quantity},
                                  {"content_id", contentId}},
                  std::nullopt});
}
