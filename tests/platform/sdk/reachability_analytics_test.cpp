/*
 * Checks how network status is worked out and announced, and what the analytics front ends hand to
 * their sink. A status can be read at once, while its change events wait in a PumpQueue until a
 * harness frame delivers them. The analytics objects write records to a sink passed in by the
 * test, which then reads them from memory or parses them from a file. Harness, pump and sink are
 * declared before the objects that use them, so they are destroyed after them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/net/pump_queue.h"
#include "platform/net/scripted_http_client.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/reachability.h"
#include "platform/testing/harness.h"

TEST(Reachability, TheHeadlessStatusIsSetAndItsChangesArriveThroughThePump) {
    Harness h;
    PumpQueue pump(h.engine());
    ManualReachability r(pump);
    EXPECT_TRUE(r.online());
    std::vector<NetStatus> heard;
    auto c = r.statusChanged.Connect([&](NetStatus s) { heard.push_back(s); });
    r.SetStatus(NetStatus::Offline);
    // The new status can be read straight away, but listeners hear of it only in the next frame.
    // Code that polls and code that listens can therefore disagree until then.
    EXPECT_FALSE(r.online());
    EXPECT_TRUE(heard.empty());
    h.Step();
    r.SetStatus(NetStatus::Offline);  // no change, no event
    r.SetStatus(NetStatus::Mismatch);
    h.Step();
    EXPECT_EQ(heard, (std::vector<NetStatus>{NetStatus::Offline, NetStatus::Mismatch}));
    // Being online means NetVerified and nothing else. A probe that is still pending counts as not
    // online, just like an outright failure.
    for (NetStatus s : {NetStatus::Offline, NetStatus::PendingVerification, NetStatus::Error,
                        NetStatus::Mismatch}) {
        r.SetStatus(s);
        EXPECT_FALSE(r.online()) << NetStatusName(s);
    }
    r.SetStatus(NetStatus::NetVerified);
    EXPECT_TRUE(r.online());
    // The number itself is pinned, so inserting or reordering enum values ahead of this one breaks
    // the test.
    EXPECT_EQ(static_cast<int>(NetStatus::NetVerified), 4);
}

TEST(Reachability, TheProbeMapsItsAnswerToAStatus) {
    // With a failure of None the scripted client answers with status and body. Otherwise it fails
    // the request, and those two fields are not used.
    struct Case {
        const char* name;
        long status;
        std::string body;
        HttpError failure;
        std::string expect;
        NetStatus result;
    };
    // The expected text only has to occur within the body: "success" inside an html page passes,
    // while a login page with the same status 200 gives Mismatch. A 503 gives Error because a
    // server did answer, whereas a failed connection or a time-out gives Offline.
    const std::vector<Case> cases = {
        {"any 2xx", 204, "", HttpError::None, "", NetStatus::NetVerified},
        {"the expected text", 200, "<html>success</html>", HttpError::None, "success",
         NetStatus::NetVerified},
        {"a captive portal", 200, "<html>log in to the wifi</html>", HttpError::None, "success",
         NetStatus::Mismatch},
        {"a server error", 503, "", HttpError::None, "", NetStatus::Error},
        {"no route", 0, "", HttpError::Connect, "", NetStatus::Offline},
        {"a time-out", 0, "", HttpError::Timeout, "", NetStatus::Offline},
    };
    const std::string url = "https://probe.example/generate";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine, pump and client, so no scripted reply or queued event
        // carries over from the case before.
        Harness h;
        PumpQueue pump(h.engine());
        ScriptedHttpClient http(pump);
        if (c.failure == HttpError::None) {
            http.Respond(url, c.status, c.body);
        } else {
            http.Fail(url, c.failure);
        }
        // The interval of 60 is far longer than the two frames stepped below, so just the first
        // probe can answer.
        ProbeReachability r(pump, http, url, c.expect, 60);
        EXPECT_EQ(r.status(), NetStatus::PendingVerification);
        std::vector<NetStatus> heard;
        auto conn = r.statusChanged.Connect([&](NetStatus s) { heard.push_back(s); });
        h.Step(2);
        EXPECT_EQ(r.status(), c.result);
        // Exactly one event is expected. The pending status was set during construction, before
        // the listener connected, so it is never heard.
        EXPECT_EQ(heard, std::vector<NetStatus>{c.result});
    }
}

TEST(Reachability, WithoutAProbeAddressTheNetworkIsOfflineAndNothingIsAsked) {
    Harness h;
    PumpQueue pump(h.engine());
    ScriptedHttpClient http(pump);
    ProbeReachability r(pump, http, "", "", 60);
    // This spans more than three intervals of 60, so a repeating probe would have left a request
    // behind.
    h.Advance(200);
    EXPECT_EQ(r.status(), NetStatus::Offline);
    EXPECT_TRUE(http.requests().empty());
}

TEST(Reachability, TheProbeRunsAgainAfterItsInterval) {
    Harness h;
    PumpQueue pump(h.engine());
    ScriptedHttpClient http(pump);
    const std::string url = "https://probe.example/";
    http.Respond(url, 200, "ok");
    ProbeReachability r(pump, http, url, "", 10);
    h.Step(2);
    EXPECT_EQ(r.status(), NetStatus::NetVerified);
    EXPECT_EQ(r.probeCount(), 1);
    // The new script replaces the earlier reply for the same address, and the next probe will meet
    // it. The status stays NetVerified until that probe has its answer.
    http.Fail(url, HttpError::Connect);
    // With an interval of 10, the count stays at 1 after 9.5 and reaches 2 once a further 1.0 has
    // passed. The count rises when a probe starts, so the status needs the extra frames below to
    // follow.
    h.Advance(9.5);
    EXPECT_EQ(r.probeCount(), 1);
    h.Advance(1.0);
    EXPECT_EQ(r.probeCount(), 2);
    h.Step(2);
    EXPECT_EQ(r.status(), NetStatus::Offline);
}

TEST(Analytics, ValuesKeepTheirTypesAndOrder) {
    MemoryAnalyticsSink sink;
    MobileAnalytics mobile(sink);
    mobile.SetUserId("dev-1");
    // The explicit integer types choose which alternative the value is stored as. 5000000000 does
    // not fit in 32 bits, so narrowing the coin value would show up below.
    mobile.LogEvent("USER_INFO",
                    {{"JEWEL", int32_t{5}}, {"COIN", int64_t{5000000000}}, {"STAGE", int32_t{31}}});
    mobile.LogLevelEnd("31", "clear", {{"JEWEL", int64_t{77}}});
    mobile.LogSpendVirtualCurrency("MEDAL_3", "JEWEL", 0);
    // Setting the user id is a record too, at index 0, which is why USER_INFO is read from index
    // 1.
    ASSERT_EQ(sink.records().size(), 4u);
    const auto& info = sink.records()[1].params.items();
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0].first, "JEWEL");
    EXPECT_TRUE(std::holds_alternative<int32_t>(info[0].second));
    EXPECT_EQ(std::get<int64_t>(info[1].second), 5000000000);
    const auto& end = sink.records()[2].params.items();
    // The level name and the outcome go in ahead of the caller's own parameters.
    EXPECT_EQ(end[0].first, MobileAnalytics::kLevelName);
    EXPECT_EQ(end[1].first, MobileAnalytics::kSuccess);
    EXPECT_EQ(end[2].first, "JEWEL");
    // Find returns a pointer, and [0] reads what it points to. A spend of zero is still recorded
    // with its value, not dropped.
    EXPECT_EQ(std::get<int64_t>(sink.records()[3].params.Find(MobileAnalytics::kValue)[0]), 0);

    AnalyticsParams p{{"a", int32_t{1}}, {"b", true}};
    // Setting the key again replaces the value together with its type, here from an integer to a
    // string, and adds no second entry.
    p.Set("a", std::string("again"));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p.items()[0].first, "a") << "a key set again keeps its place";
    EXPECT_EQ(std::get<std::string>(p.items()[0].second), "again");
}

TEST(Analytics, TheSocialSdkStartsThroughThePumpAndCanBeHeldBack) {
    Harness h;
    PumpQueue pump(h.engine());
    MemoryAnalyticsSink sink;
    SocialSdk social(pump, sink);
    // The hold is set before Initialise, so the five frames below can pass without the start
    // completing.
    social.SetHoldInitialise(true);
    int callbacks = 0;
    bool initialisedInCallback = false;
    social.Initialise([&] {
        ++callbacks;
        // The flag is sampled inside the callback to show that it is already set when the callback
        // runs, so a caller may log from there.
        initialisedInCallback = social.IsInitialised();
    });
    h.Step(5);
    EXPECT_FALSE(social.IsInitialised());
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(social.CompleteInitialise(true));
    h.Step();
    EXPECT_TRUE(social.IsInitialised());
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(initialisedInCallback);
    social.ActivateApp();
    social.LogAppEvent("STAGE_END_v2", 1.0, {{"END_TYPE", std::string("clear")}});
    // Of filters by SDK and event name, so other records in the shared sink do not affect the
    // count.
    auto events = sink.Of(AnalyticsSdk::Social, "STAGE_END_v2");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].valueToSum, 1.0);

    SocialSdk failing(pump, sink);
    failing.SetHoldInitialise(true);
    bool called = false;
    failing.Initialise([&] { called = true; });
    failing.CompleteInitialise(false);
    h.Step();
    EXPECT_TRUE(called) << "the completion runs and finds it not initialised";
    EXPECT_FALSE(failing.IsInitialised());
}

TEST(Analytics, TheAttributionKeyIsKeptButNeverRecorded) {
    MemoryAnalyticsSink sink;
    AttributionSdk af(sink);
    const std::string key = "Zq7xKeyKeyKeyKeyKey123";
    af.Init(key, "id1234567");
    af.Start();
    af.LogPurchase("USD", "9.99", "1", "trevanta.removeadsforever");
    EXPECT_TRUE(af.started());
    EXPECT_TRUE(af.hasDevKey());
    // The whole serialised record is searched, which finds the key in any name or value. The key
    // holds only letters and digits, so JSON escaping could not alter it and hide a match.
    for (const auto& r : sink.records()) {
        EXPECT_EQ(JsonLinesAnalyticsSink::ToJsonLine(r).find(key), std::string::npos);
    }
    auto purchase = sink.Of(AnalyticsSdk::Attribution, AttributionSdk::kPurchase);
    ASSERT_EQ(purchase.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*purchase[0].params.Find("revenue")), "9.99");
}

TEST(Analytics, TheDesktopSinkAppendsTypedJsonLines) {
    Harness h;
    const std::string path = h.dataDir() + "/analytics.jsonl";
    JsonLinesAnalyticsSink sink(path);
    EngineAnalytics engine(sink, "user-1");
    // One parameter of each supported type, plus a string that is not valid UTF-8. The JSON
    // library throws on such bytes by default when writing, so the sink has to deal with them and
    // still produce a line that parses, with all six parameters present.
    engine.CustomEvent("GAME_START_v3", {{"jewel", int32_t{3}},
                                         {"coin", int64_t{9000000000}},
                                         {"rate", 0.5},
                                         {"vip", false},
                                         {"utc_now", std::string("1/1/2026 12:00:00 AM")},
                                         {"bad", std::string("\xff\xfe")}});
    PumpQueue pump(h.engine());
    SocialSdk social(pump, sink);
    // The event is logged without Initialise and without a Step, so it reaches the sink directly
    // and not through the pump.
    social.LogAppEvent("COIN_CONSUMED_v2", 1.5e10, {{"PLACE", std::string("UPGRADE_X")}});
    // The sink is still open while the file is read, so each line must reach the file as it is
    // logged.
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["sdk"], "Engine");
    EXPECT_EQ(lines[0]["name"], "GAME_START_v3");
    const auto& p = lines[0]["params"];
    ASSERT_EQ(p.size(), 6u);
    // Each parameter is an array of name, type and value, so the order and the integer width
    // survive. As a plain JSON number, 3 would not say whether it had been 32 or 64 bits wide.
    EXPECT_EQ(p[0], nlohmann::json::parse(R"(["jewel","int32",3])"));
    EXPECT_EQ(p[1], nlohmann::json::parse(R"(["coin","int64",9000000000])"));
    EXPECT_EQ(p[2], nlohmann::json::parse(R"(["rate","double",0.5])"));
    EXPECT_EQ(p[3], nlohmann::json::parse(R"(["vip","bool",false])"));
    EXPECT_EQ(p[4][2], "1/1/2026 12:00:00 AM");
    EXPECT_EQ(lines[1]["valueToSum"], 1.5e10);
    EXPECT_EQ(lines[1]["sdk"], "Social");
}
