/*
 * Checks the small device-facing helpers: which links may open and how they are launched, how the
 * system language and device id are worked out, and how notifications, clipboard text and debug
 * actions are recorded. Many of the tests use a Harness for its data folder and captured log, so a
 * refusal can be checked both by the returned value and by its log line. The link tests use one
 * opener that just records and one that starts a real child process. The device tests pass in
 * locale strings or an environment lookup in place of the machine's own settings.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/pump_queue.h"
#include "platform/sdk/clipboard.h"
#include "platform/sdk/data_folder.h"
#include "platform/sdk/debug_console.h"
#include "platform/sdk/device_info.h"
#include "platform/sdk/links.h"
#include "platform/sdk/notifications.h"
#include "platform/testing/harness.h"

TEST(Links, OnlyHttpHttpsAndMailtoOpen) {
    Harness h;
    RecordingLinkOpener links;
    struct Case {
        std::string url;
        bool opens;
    };
    // The refused entries include near misses: a scheme with nothing after it, missing slashes, a
    // leading or inner space, a line break, leading dashes that a program could read as an option,
    // and an address thousands of characters long. The upper-case entries show that the scheme is
    // matched without regard to case.
    const std::vector<Case> cases = {
        {"https://play.example/store/apps/details?id=x", true},
        {"http://maker.example/", true},
        {"HTTPS://Maker.Example/Page", true},
        {"mailto:help@maker.example?subject=Trevanta&body=Write%20Here", true},
        {"MAILTO:help@maker.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x", false},
        {"", false},
        {"mailto:", false},
        {"https://", false},
        {"https:example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"--help", false},
        {"data:text/html,<script>", false},
        {"market://details?id=x", false},
        {"https://example.com/" + std::string(9000, 'a'), false},
    };
    for (const auto& c : cases) {
        // The trace is cut to 60 characters so that the very long address does not flood a failure
        // message.
        SCOPED_TRACE(c.url.substr(0, 60));
        h.ClearLog();
        links.Clear();
        EXPECT_EQ(IsOpenableLink(c.url), c.opens);
        EXPECT_EQ(links.Open(c.url), c.opens);
        EXPECT_EQ(links.opened().size(), c.opens ? 1u : 0u);
        // Both the check and Open have run by now, yet a refused link must leave exactly one line:
        // asking whether a link is openable does not log.
        EXPECT_EQ(h.LogCount("Link refused"), c.opens ? 0u : 1u);
    }
}

TEST(Links, TheDesktopOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
    Harness h;
    PumpQueue pump(h.engine());
    // Stands in for xdg-open: writes how many arguments it got and each one.
    const std::string out = h.dataDir() + "/args.txt";
    const std::string program = h.dataDir() + "/fake-open";
    {
        // The inner scope closes the script before it is run. The text has to be flushed, and
        // Linux refuses to execute a file that is still open for writing.
        std::ofstream s(program);
        s << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
          << out << "'\n";
    }
    ::chmod(program.c_str(), 0755);
    SpawnLinkOpener opener(pump, program);
    // A shell would expand, split or cut this address at the substitutions, semicolon, pipe and
    // quotes. The expected output is a count of 1 followed by the address unchanged.
    const std::string url = "https://example.com/?q=$(touch%20pwned)&x=`id`;rm${IFS}-rf|'\"";
    // A temporary folder mounted without execute permission also makes Open fail. That says
    // nothing about the opener, so this one cause skips the test and other causes fail it.
    if (!opener.Open(url)) {
        if (h.LogContains("Permission denied"))
            GTEST_SKIP() << "the temporary folder does not allow running programs";
        FAIL() << "the opener did not start";
    }
    // Without this wait the output file could still be missing or half written when it is read.
    opener.WaitForChildren();
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::ifstream(h.dataDir() + "/pwned").good());
    EXPECT_EQ(opener.runningCount(), 0u);
}

TEST(Links, AProgramThatCannotStartIsLoggedNotFatal) {
    Harness h;
    PumpQueue pump(h.engine());
    SpawnLinkOpener opener(pump, h.dataDir() + "/no-such-program");
    // A program that cannot be started must be reported by the return value of Open itself, so the
    // caller knows at once.
    EXPECT_FALSE(opener.Open("https://example.com/"));
    EXPECT_TRUE(h.LogContains("Link could not be opened"));
}

TEST(DeviceInfo, SystemLanguageFromTheLocale) {
    // The encoding and the @ modifier do not affect the answer. Chinese is split by region or
    // script: CN and SG are simplified, TW, HK and Hant traditional. A language outside the
    // supported set gives Other, while a locale that names no language gives Unknown.
    const std::vector<std::pair<const char*, SystemLanguage>> cases = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB", SystemLanguage::English},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh_Hant_TW", SystemLanguage::ChineseTraditional},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"fr_CA", SystemLanguage::French},
        {"de_DE@euro", SystemLanguage::German},
        {"es_MX", SystemLanguage::Spanish},
        {"nl_BE", SystemLanguage::Dutch},
        {"it_IT", SystemLanguage::Italian},
        {"pt_BR", SystemLanguage::Portuguese},
        {"hi_IN", SystemLanguage::Hindi},
        {"sv_SE", SystemLanguage::Other},
        {"", SystemLanguage::Unknown},
        {"_", SystemLanguage::Unknown},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(SystemLanguageFromLocale(locale), language) << locale;
    }
}

TEST(DeviceInfo, DesktopAnswersWithLocalePrecedenceAndAStableId) {
    Harness h;
    DataFolder files(h.dataDir());
    std::map<std::string, std::string> env = {{"LANG", "ko_KR.UTF-8"}};
    // Behaves like getenv, with null for an unset name. It reads the map on each call, so the
    // edits to env further down take effect without building a new lookup.
    auto lookup = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    DeviceInfo first = ReadDesktopDeviceInfo(files, "1.2.3", lookup);
    EXPECT_EQ(first.systemLanguage, SystemLanguage::Korean);
    EXPECT_EQ(first.appVersion, "1.2.3");
    EXPECT_EQ(first.platform, RuntimePlatform::Linux);
    EXPECT_FALSE(first.model.empty());
    EXPECT_FALSE(first.operatingSystem.empty());
    ASSERT_EQ(first.deviceId.size(), 32u);
    EXPECT_EQ(first.deviceId.find_first_not_of("0123456789abcdef"), std::string::npos);

    // Nothing is removed from env, so each change of language proves precedence: LC_MESSAGES
    // overrides LANG, and LC_ALL then overrides both.
    env["LC_MESSAGES"] = "ja_JP.UTF-8";
    EXPECT_EQ(ReadDesktopDeviceInfo(files, "1.2.3", lookup).systemLanguage,
              SystemLanguage::Japanese);
    env["LC_ALL"] = "zh_TW.UTF-8";
    DeviceInfo again = ReadDesktopDeviceInfo(files, "1.2.3", lookup);
    EXPECT_EQ(again.systemLanguage, SystemLanguage::ChineseTraditional);
    EXPECT_EQ(again.deviceId, first.deviceId) << "the id is made once and kept";
}

TEST(DeviceInfo, ADamagedIdFileIsReplacedAndLogged) {
    Harness h;
    DataFolder files(h.dataDir());
    // The last sample has the right length and is hexadecimal, but in upper case. It is still
    // damaged, because an id consists of 32 lower-case digits.
    for (const char* damaged :
         {"", "not hex at all, far too long for an id", "ABCDEF0123456789ABCDEF0123456789"}) {
        ASSERT_TRUE(files.WriteText("device_id", damaged));
        h.ClearLog();
        std::string id = LoadOrCreateDeviceId(files);
        EXPECT_EQ(id.size(), 32u);
        EXPECT_NE(id, damaged);
        EXPECT_TRUE(h.LogContains("Device id file is damaged"));
        // Getting the same id again shows that the replacement was stored and not just returned.
        EXPECT_EQ(LoadOrCreateDeviceId(files), id);
    }
    std::string a = LoadOrCreateDeviceId(DataFolder(h.dataDir() + "/a"));
    EXPECT_EQ(a.size(), 32u) << "an id even when it cannot be stored";
}

TEST(Notifications, ScheduledEntriesAreRecordedAndCancelled) {
    Harness h;
    RecordedNotifications n(true);
    LocalNotification first;
    first.id = 1234;
    first.delaySeconds = 93600;
    first.title = "TREVANTA";
    first.message = "Your troops await";
    first.ticker = "TREVANTA";
    first.smallIcon = "bell";
    first.smallIconColour = {0, 0.5f, 0, 1};
    first.largeIcon = "app_icon";
    n.Schedule(first);
    LocalNotification late = first;
    late.id = 77;
    late.delaySeconds = 259200;
    n.Schedule(late);
    LocalNotification past = first;
    past.id = 5;
    // A delay of zero is not scheduled, but the call is still recorded: two scheduled entries
    // against three Schedule calls. The other delays are 26 hours (93600 s) and three days (259200
    // s).
    past.delaySeconds = 0;
    n.Schedule(past);
    ASSERT_EQ(n.scheduled().size(), 2u);
    EXPECT_EQ(n.scheduled()[0].message, "Your troops await");
    EXPECT_FLOAT_EQ(n.scheduled()[0].smallIconColour.g, 0.5f);
    EXPECT_TRUE(h.LogContains("Notification scheduled in 93600 s"));
    n.CancelAll();
    EXPECT_TRUE(n.scheduled().empty());
    EXPECT_EQ(n.calls(), (std::vector<std::string>{"Schedule(1234, 93600)", "Schedule(77, 259200)",
                                                   "Schedule(5, 0)", "CancelAll()"}));
}

TEST(Clipboard, KeepsTheLastText) {
    MemoryClipboard c;
    c.SetText("User Id : 1\nDevice Id : 2");
    c.SetText("again");
    EXPECT_EQ(c.GetText(), "again");
    EXPECT_EQ(c.history().size(), 2u);
}

TEST(DebugConsole, ActionsRunOnlyWhenShown) {
    Harness h;
    int jewels = 0;
    DebugConsole hidden(false);
    hidden.AddAction("JewelUp", [&] { jewels += 100000; });
    EXPECT_FALSE(hidden.shown());
    EXPECT_FALSE(hidden.Run("JewelUp"));
    EXPECT_EQ(jewels, 0);
    // A hidden console still keeps the actions it is given; it only refuses to run them.
    EXPECT_EQ(hidden.actionNames(), std::vector<std::string>{"JewelUp"});

    DebugConsole console(true);
    console.AddAction("JewelUp", [&] { jewels += 100000; });
    console.AddAction("StageMax", [] {});
    console.AddAction("JewelUp", [&] { jewels += 1; });  // replaces, keeps its place
    EXPECT_EQ(console.actionNames(), (std::vector<std::string>{"JewelUp", "StageMax"}));
    EXPECT_TRUE(console.Run("JewelUp"));
    EXPECT_FALSE(console.Run("GoldUp"));
    // The value 1 shows that the replacement ran, not the first action, which would have added
    // 100000. The unknown name just tried leaves no entry among the runs.
    EXPECT_EQ(jewels, 1);
    EXPECT_EQ(console.runs(), std::vector<std::string>{"JewelUp"});
    // An action may rebuild the list it came from.
    console.AddAction("Reset", [&] { console.Clear(); });
    // Clear empties the list holding the very action that is running, so Run must not rely on the
    // stored entry while the action executes.
    EXPECT_TRUE(console.Run("Reset"));
    EXPECT_TRUE(console.actionNames().empty());
}
