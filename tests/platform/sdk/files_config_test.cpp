/*
 * Pins down how files are kept in the data folder and how settings are read from settings.json.
 * The folder tests look at the real file system to see which names are accepted, that a write
 * replaces a file by renaming, and that links are not followed. Most config tests hand text to
 * FromJson, compare the result with a default Config and count the log lines, since a bad value
 * should keep its default and be reported without revealing keys. Load joins the two halves by
 * taking its text from a DataFolder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdk/config.h"
#include "platform/sdk/data_folder.h"
#include "platform/testing/harness.h"
#include "platform/testing/temp_dir.h"

namespace fs = std::filesystem;

TEST(DataFolder, RefusesEveryNameThatIsNotAPlainFileName) {
    Harness h;
    // The data folder sits inside a folder of the test's own, so "above the
    // folder" is a place nothing else on the machine writes to.
    TempDir outer;
    const fs::path dataDir = fs::path(outer.path()) / "data";
    fs::create_directory(dataDir);
    DataFolder files(dataDir.string());
    // The names cover both kinds of slash, a percent escape, the two special folders, a length one
    // past the limit of 100, a space, bytes outside ASCII, a tilde and a colon. The entry with a
    // zero byte needs its explicit length of 3: without it the string would end at the zero and
    // become "a", which is a valid name.
    const std::vector<std::string> refused = {"../x",
                                              "a/b",
                                              "a\\b",
                                              "%2e%2e",
                                              "",
                                              ".",
                                              "..",
                                              std::string(101, 'a'),
                                              "/etc/passwd",
                                              "x y",
                                              "caf\xc3\xa9",
                                              std::string("a\0b", 3),
                                              "~home",
                                              "a:b"};
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        h.ClearLog();
        EXPECT_FALSE(DataFolder::IsValidName(name));
        EXPECT_FALSE(files.WriteText(name, "x"));
        EXPECT_FALSE(files.Exists(name));
        EXPECT_EQ(files.ReadText(name), std::nullopt);
        EXPECT_FALSE(files.Delete(name));
        // IsValidName is silent. The four lines come from WriteText, Exists, ReadText and Delete,
        // one each.
        EXPECT_EQ(h.LogCount("not a plain file name"), 4u) << "each refusal is logged";
    }
    // Nothing was written anywhere, inside or above the folder.
    EXPECT_TRUE(fs::is_empty(dataDir));
    // The one entry is the data folder itself; a file written through "../x" would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(outer.path()), fs::directory_iterator()), 1);
}

TEST(DataFolder, AcceptedNamesRoundTrip) {
    Harness h;
    DataFolder files(h.dataDir());
    // Three dots and a leading dot are accepted, since only "." and ".." have a special meaning.
    // The last name has exactly 100 characters, the longest allowed.
    const std::vector<std::string> accepted = {
        "a", "CPImage_v2.png", "settings.json", "...", ".hidden", "a-b_c.9", std::string(100, 'z')};
    for (const auto& name : accepted) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(DataFolder::IsValidName(name));
        // The zero byte, 255 and the line break would expose code that treats the contents as a C
        // string or as translated text.
        std::vector<uint8_t> bytes = {0, 1, 2, 255, '\n'};
        EXPECT_TRUE(files.Write(name, bytes));
        EXPECT_TRUE(files.Exists(name));
        EXPECT_EQ(files.Read(name), bytes);
        EXPECT_TRUE(files.Delete(name));
        EXPECT_FALSE(files.Exists(name));
        // Delete reports success when the file is already gone, so a caller can repeat it. In the
        // test of refused names, false means that the name itself was not accepted.
        EXPECT_TRUE(files.Delete(name)) << "deleting what is gone is fine";
    }
}

TEST(DataFolder, AWriteReplacesThroughATemporaryFile) {
    Harness h;
    DataFolder files(h.dataDir());
    ASSERT_TRUE(files.WriteText("promo.png", "old picture"));
    struct stat before {};
    ::stat((h.dataDir() + "/promo.png").c_str(), &before);
    ASSERT_TRUE(files.WriteText("promo.png", "new picture"));
    struct stat after {};
    ::stat((h.dataDir() + "/promo.png").c_str(), &after);
    // Rewriting in place would keep the inode. With a rename the old and the new file exist at the
    // same moment, so their numbers cannot be equal.
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file was renamed over the old one";
    EXPECT_EQ(files.ReadText("promo.png"), "new picture");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(h.dataDir()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"promo.png"}) << "no temporary file is left behind";
}

TEST(DataFolder, DoesNotFollowALinkOutOfTheFolder) {
    Harness h;
    DataFolder files(h.dataDir());
    // The target lies beside the harness folder, not in it. The process id in its name keeps
    // parallel runs apart, and the test has to remove the file itself at the end.
    const std::string outside = h.dataDir() + "/../outside-secret-" + std::to_string(::getpid());
    { std::ofstream(outside) << "secret"; }
    fs::create_symlink(outside, h.dataDir() + "/link.txt");
    EXPECT_EQ(files.ReadText("link.txt"), std::nullopt);
    // The write may succeed where the read is refused, because renaming replaces the directory
    // entry of the link and does not open what it points to.
    EXPECT_TRUE(files.WriteText("link.txt", "replaced"));
    std::ifstream in(outside);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "secret") << "the write replaced the link, not its target";
    fs::remove(outside);
}

TEST(Config, DefaultsLeaveAddressesOffAndHoldTheIds) {
    Config c;
    // An empty address has to give an empty URL, not just the "/.json" or "/self" that is added to
    // an address that is set.
    EXPECT_EQ(c.RemoteDocumentUrl(), "");
    EXPECT_EQ(c.IpLookupUrl(), "");
    EXPECT_EQ(c.reachabilityProbeUrl, "");
    EXPECT_EQ(c.rewardedAdUnitId.size(), 16u);
    EXPECT_EQ(c.interstitialAdUnitId.size(), 16u);
    // The table runs from rank 3 to rank 20. A rank on either side of it, such as 0 or 21, falls
    // back to the entry for rank 3.
    EXPECT_EQ(c.AchievementId(3), "achievement_rank_03");
    EXPECT_EQ(c.AchievementId(4), "achievement_rank_04");
    EXPECT_EQ(c.AchievementId(20), "achievement_rank_20");
    EXPECT_EQ(c.AchievementId(21), "achievement_rank_03") << "outside the table: the default";
    EXPECT_EQ(c.AchievementId(0), "achievement_rank_03");
}

TEST(Config, SettingsOverrideTheDefaults) {
    Harness h;
    Config c = Config::FromJson(R"({
        "adSdkKey": "Kx_-abc",
        "rewardedAdUnitId": "0123456789abcdef",
        "remoteDocumentAddress": "https://db.example/",
        "ipLookupAddress": "http://ip.example",
        "reachabilityProbeUrl": "https://probe.example/ok",
        "reachabilityProbeIntervalSeconds": 15,
        "storeProductIds": {"JewelType3": "jewels.2600"},
        "leaderboardIds": {"firePower": "CgkIfire"},
        "achievementIds": {"3": "first", "20": "last"},
        "supportMailAddress": "help@maker.example"
    })");
    EXPECT_EQ(c.adSdkKey, "Kx_-abc");
    EXPECT_EQ(c.rewardedAdUnitId, "0123456789abcdef");
    // This address was given with a closing slash and the lookup address without one, yet both
    // URLs have exactly one slash before the added part.
    EXPECT_EQ(c.RemoteDocumentUrl(), "https://db.example/.json");
    EXPECT_EQ(c.IpLookupUrl(), "http://ip.example/self");
    EXPECT_EQ(c.reachabilityProbeIntervalSeconds, 15);
    // Products are named in the file but stored by index: JewelType3 lands at 4. Its neighbour at
    // 3 must keep the default, since a table in the file changes just the entries it names.
    EXPECT_EQ(c.storeProductIds[4], "jewels.2600");
    EXPECT_EQ(c.storeProductIds[3], Config().storeProductIds[3]);
    EXPECT_EQ(c.leaderboardIds.firePower, "CgkIfire");
    EXPECT_EQ(c.leaderboardIds.episode, Config().leaderboardIds.episode);
    EXPECT_EQ(c.AchievementId(3), "first");
    EXPECT_EQ(c.AchievementId(20), "last");
    EXPECT_EQ(c.supportMailAddress, "help@maker.example");
    EXPECT_TRUE(h.log().empty()) << "a good file logs nothing";
}

TEST(Config, BadSettingsKeepTheDefaultsWithOneLineEach) {
    struct Case {
        const char* name;
        const char* text;
        size_t lines;
    };
    // The number is how many log lines the text should cause. Wrong types are counted one by one,
    // so two of them give two lines. A number too large for a double, such as 1e400, rejects the
    // whole file with a single line: in the last case the good "ok" beside it is dropped too, and
    // the unknown "colour" setting gets no line of its own.
    const std::vector<Case> cases = {
        {"not JSON", "this is { not json", 1},
        {"cut short", R"({"adSdkKey": "abc)", 1},
        {"not an object", R"(["a", "b"])", 1},
        {"a number where a text belongs", R"({"rewardedAdUnitId": 12345})", 1},
        {"two wrong types", R"({"rewardedAdUnitId": 1, "remoteDocumentAddress": true})", 2},
        {"a text where a number belongs", R"({"reachabilityProbeIntervalSeconds": "often"})", 1},
        {"a number out of range", R"({"httpTotalTimeoutSeconds": -3})", 1},
        {"an address that is not http", R"({"remoteDocumentAddress": "file:///etc/passwd"})", 1},
        {"a mail address that carries a query",
         R"({"supportMailAddress": "a@b.example?bcc=x@y.example"})", 1},
        {"a table that is a list", R"({"storeProductIds": ["x"]})", 1},
        {"an empty product id", R"({"storeProductIds": {"StarterPack": ""}})", 1},
        {"an unknown product", R"({"storeProductIds": {"GoldenPack": "x"}})", 1},
        {"an unknown setting", R"({"colour": "red"})", 1},
        {"a number past a double", R"({"httpMaxBodyBytes": 1e400})", 1},
        {"a list of one huge number", "[1e999]", 1},
        {"a huge negative number anywhere", R"({"colour": {"x": [-1e309]}})", 1},
        {"a huge number beside good values",
         R"({"rewardedAdUnitId": "ok", "storeProductIds": {"StarterPack": 1e400}})", 1},
    };
    const Config defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness in each round starts with an empty log, so the count belongs to this case
        // alone.
        Harness h;
        Config got = Config::FromJson(c.text);
        EXPECT_EQ(h.log().size(), c.lines);
        EXPECT_EQ(got.rewardedAdUnitId, defaults.rewardedAdUnitId);
        EXPECT_EQ(got.remoteDocumentAddress, defaults.remoteDocumentAddress);
        EXPECT_EQ(got.reachabilityProbeIntervalSeconds, defaults.reachabilityProbeIntervalSeconds);
        EXPECT_EQ(got.httpTotalTimeoutSeconds, defaults.httpTotalTimeoutSeconds);
        EXPECT_EQ(got.supportMailAddress, defaults.supportMailAddress);
        EXPECT_EQ(got.storeProductIds, defaults.storeProductIds);
    }
}

TEST(Config, ANumberOutOfRangeIsLocatedWithoutQuotingTheFile) {
    Harness h;
    Config c =
        Config::FromJson("{\n  \"adSdkKey\": \"SECRETKEY\",\n  \"httpMaxBodyBytes\": 1e400\n}");
    // The key on the second line is well formed but is still not applied, because the number on
    // the third line makes the whole file unusable.
    EXPECT_TRUE(c.adSdkKey.empty());
    ASSERT_EQ(h.log().size(), 1u);
    const std::string& line = h.log()[0].text;
    EXPECT_NE(line.find("settings.json holds a number out of range (line 3, column"),
              std::string::npos)
        << line;
    EXPECT_EQ(line.find("SECRETKEY"), std::string::npos);
    EXPECT_EQ(line.find("1e400"), std::string::npos);
}

TEST(Config, ASettingsPathThatIsNoFileIsReportedAndNeverRead) {
    // The text chooses what is created at the path and is also part of the expected log line, so
    // its wording has to match that message.
    for (const char* kind : {"a directory", "a FIFO"}) {
        SCOPED_TRACE(kind);
        Harness h;
        DataFolder files(h.dataDir());
        const std::string path = h.dataDir() + "/settings.json";
        if (std::string(kind) == "a FIFO") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            fs::create_directory(path);
        }
        // A blocking open of a FIFO with no writer would hang here.
        Config c = Config::Load(files);
        EXPECT_EQ(c.ipLookupAddress, "");
        ASSERT_EQ(h.log().size(), 1u);
        EXPECT_EQ(h.log()[0].text,
                  std::string("settings.json is ") + kind + ", not a file; the defaults are used");
        EXPECT_EQ(files.ReadText("settings.json", 1024), std::nullopt);
    }
}

TEST(Config, GoodValuesBesideABadOneStillApply) {
    Harness h;
    // Unlike a number out of range or broken JSON, a wrong type costs only its own setting. The
    // good value after it is still applied.
    Config c =
        Config::FromJson(R"({"rewardedAdUnitId": 7, "interstitialAdUnitId": "ffffffffffffffff"})");
    EXPECT_EQ(c.rewardedAdUnitId, Config().rewardedAdUnitId);
    EXPECT_EQ(c.interstitialAdUnitId, "ffffffffffffffff");
    ASSERT_EQ(h.log().size(), 1u);
    EXPECT_NE(h.log()[0].text.find("rewardedAdUnitId"), std::string::npos)
        << "the line names the setting";
}

TEST(Config, KeysNeverReachTheLog) {
    const std::string key = "SECRETKEY0123456789abcdefSECRET";
    // Each text fails at another point with the key already in view, where a parser message that
    // quotes its input would reveal it. The tail of the first one is an ordinary literal, not a
    // raw one, so it holds a real line break.
    const std::vector<std::string> files = {
        R"({"adSdkKey": ")" + key + "\n\"}",             // a control character: refused
        R"({"adSdkKey": ")" + key + R"(", oops})",       // malformed right after it
        R"({"attributionDevKey": [")" + key + R"("]})",  // wrong type
    };
    for (const auto& text : files) {
        Harness h;
        Config c = Config::FromJson(text);
        EXPECT_FALSE(h.log().empty());
        for (const auto& line : h.log())
            EXPECT_EQ(line.text.find("SECRETKEY"), std::string::npos) << line.text;
        EXPECT_TRUE(c.adSdkKey.empty());
        for (const auto& line : c.Describe()) EXPECT_EQ(line.find("SECRETKEY"), std::string::npos);
    }
    Config set = Config::FromJson(R"({"adSdkKey": ")" + key + R"("})");
    EXPECT_EQ(set.adSdkKey, key);
    // Without this flag the test would also pass if Describe left the key out altogether. It has
    // to say that a key is set, without showing it.
    bool shown = false;
    for (const auto& line : set.Describe()) {
        EXPECT_EQ(line.find("SECRETKEY"), std::string::npos);
        shown = shown || line == "adSdkKey: (set)";
    }
    EXPECT_TRUE(shown);
}

TEST(Config, LoadsFromTheDataFolder) {
    Harness h;
    DataFolder files(h.dataDir());
    // Three states of the same file follow: missing, good and broken. A missing file is normal on
    // a first start and so logs nothing, while a broken one gives the same defaults and one line.
    EXPECT_EQ(Config::Load(files).ipLookupAddress, "") << "no file: defaults, silently";
    EXPECT_TRUE(h.log().empty());
    ASSERT_TRUE(files.WriteText("settings.json", R"({"ipLookupAddress": "https://ip.example"})"));
    EXPECT_EQ(Config::Load(files).IpLookupUrl(), "https://ip.example/self");
    ASSERT_TRUE(files.WriteText("settings.json", "{ broken"));
    EXPECT_EQ(Config::Load(files).ipLookupAddress, "");
    EXPECT_EQ(h.LogCount("settings.json is not valid JSON"), 1u);
}
