#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/storage/preference_store.h"
#include "platform/storage/store_test_util.h"
#include "platform/testing/harness.h"

namespace {

constexpr int kKeys = 10;

std::string Key(int i) {
    return "stage" + std::to_string(i);
}

// Writes every key in Update; in LateUpdate, still inside the frame, looks
// through a second store on the folder at what another reader would see.
struct FrameWriter : Behaviour {
    PreferenceStore* store = nullptr;
    int value = 0;
    int64_t seenCount = -2;
    bool consistent = true;
    void Update() override {
        ++value;
        for (int i = 0; i < kKeys; ++i) store->SetInt(Key(i), value * 100 + i);
    }
    void LateUpdate() override {
        PreferenceStore other(store->path().substr(0, store->path().rfind('/')));
        seenCount = static_cast<int64_t>(other.size());
        // Whatever is visible must be the previous frame, whole.
        for (int i = 0; i < kKeys && seenCount > 0; ++i) {
            consistent = consistent && other.GetInt(Key(i), -1) == (value - 1) * 100 + i;
        }
    }
};

}  // namespace

TEST(PreferenceCommitTest, WritesOfOneFrameBecomeVisibleTogetherAtItsEnd) {
    Harness h;
    PreferenceStore store(h.dataDir());
    store.AttachTo(h.engine());
    ASSERT_TRUE(store.framesLogged());

    auto& writer = h.scene().CreateGameObject("Writer").AddComponent<FrameWriter>();
    writer.store = &store;

    for (int frame = 1; frame <= 3; ++frame) {
        h.Step();
        EXPECT_EQ(writer.seenCount, frame == 1 ? 0 : kKeys) << "mid-frame " << frame;
        EXPECT_TRUE(writer.consistent) << "mid-frame " << frame;
        PreferenceStore other(h.dataDir());
        EXPECT_EQ(other.size(), static_cast<size_t>(kKeys)) << "after frame " << frame;
        for (int i = 0; i < kKeys; ++i) EXPECT_EQ(other.GetInt(Key(i), -1), frame * 100 + i);
        EXPECT_FALSE(store.hasPending());
    }
}

TEST(PreferenceCommitTest, FramesWithoutWritesDoNotTouchTheDatabase) {
    Harness h;
    PreferenceStore store(h.dataDir());
    store.AttachTo(h.engine());
    Peek peek(store.path());
    const std::string log = store.path() + PreferenceStore::kFrameLogSuffix;
    store.SetInt("a", 1);
    h.Step();
    ASSERT_TRUE(store.Save());
    const auto logBytes = std::filesystem::file_size(log);
    auto version = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(peek.db(), "PRAGMA data_version", -1, &st, nullptr);
        sqlite3_step(st);
        int64_t v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    };
    const int64_t before = version();
    store.DeleteKey("never-written");
    h.Step(30);
    EXPECT_EQ(version(), before);
    EXPECT_EQ(std::filesystem::file_size(log), logBytes);
    store.SetInt("a", 2);
    h.Step();
    EXPECT_GT(std::filesystem::file_size(log), logBytes);
    EXPECT_TRUE(store.Save());
    EXPECT_NE(version(), before);
}

TEST(PreferenceCommitTest, PauseQuitSaveAndFrameEndEachCommit) {
    struct Trigger {
        const char* name;
        std::function<void(Harness&, PreferenceStore&)> run;
        bool inDatabase;  // false: in the frame log, seen by the next store
    };
    const Trigger triggers[] = {
        {"frame end", [](Harness& h, PreferenceStore&) { h.Step(); }, false},
        {"pause", [](Harness& h, PreferenceStore&) { h.engine().SendApplicationPause(true); },
         true},
        {"frame end, then pause",
         [](Harness& h, PreferenceStore&) {
             h.Step();
             h.engine().SendApplicationPause(true);
         },
         true},
        {"quit", [](Harness& h, PreferenceStore&) { h.engine().SendApplicationQuit(); }, true},
        {"save", [](Harness&, PreferenceStore& s) { EXPECT_TRUE(s.Save()); }, true},
    };
    for (const auto& t : triggers) {
        SCOPED_TRACE(t.name);
        Harness h;
        PreferenceStore store(h.dataDir());
        store.AttachTo(h.engine());
        Peek peek(store.path());
        store.SetLong("LAST_ADS_TICK", 638000000000000000LL);
        store.SetString("COUNTRY", "JP");
        h.engine().SendApplicationFocus(false);  // focus alone does not commit
        EXPECT_EQ(peek.Count(), 0);
        t.run(h, store);
        EXPECT_EQ(peek.Count(), t.inDatabase ? 2 : 0);
        if (t.inDatabase) {
            EXPECT_EQ(peek.Int("LAST_ADS_TICK"), 638000000000000000LL);
        }
        EXPECT_FALSE(store.hasPending());
        PreferenceStore other(h.dataDir());
        EXPECT_EQ(other.GetLong("LAST_ADS_TICK"), 638000000000000000LL);
        EXPECT_EQ(other.GetString("COUNTRY"), "JP");
    }
}

// A store without the frame log (another store holds it) commits each frame
// to the database.
TEST(PreferenceCommitTest, FailedCommitIsLoggedKeptAndRetried) {
    Harness h;
    PreferenceStore holder(h.dataDir());
    ASSERT_TRUE(holder.framesLogged());
    PreferenceStore store(h.dataDir());
    ASSERT_FALSE(store.framesLogged());
    store.AttachTo(h.engine());
    Peek other(store.path());
    store.SetInt("before", 1);
    h.Step();

    // Another writer holds the database: our commits must fail, not pretend.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    store.SetInt("during", 2);
    store.DeleteKey("before");
    h.Step();
    EXPECT_TRUE(store.hasPending());
    EXPECT_EQ(h.LogCount("commit to"), 1u);
    EXPECT_TRUE(h.LogContains("kept for the next try"));
    EXPECT_FALSE(store.Save());
    store.SetInt("later", 3);
    h.Step(20);
    EXPECT_EQ(h.LogCount("commit to"), 1u) << "one line per run of failures, not one per frame";
    EXPECT_EQ(store.GetInt("during"), 2);  // memory is unaffected

    ASSERT_TRUE(other.Exec("ROLLBACK"));
    h.Step();
    EXPECT_FALSE(store.hasPending());
    EXPECT_EQ(other.Int("during"), 2);
    EXPECT_EQ(other.Int("later"), 3);
    EXPECT_EQ(other.Int("before"), std::nullopt);
    EXPECT_TRUE(h.LogContains("committed again after"));
}

TEST(PreferenceCommitTest, StoreAndEngineMayEndInEitherOrder) {
    TempDir dir;
    // The store goes first: its hooks must leave the engine.
    {
        Harness h;
        auto store = std::make_unique<PreferenceStore>(dir.path());
        store->AttachTo(h.engine());
        store->SetInt("x", 1);
        store.reset();  // commits on the way out
        h.Step(2);      // a dangling hook would run here
    }
    // The engine goes first: the store must not reach into it afterwards.
    auto store = std::make_unique<PreferenceStore>(dir.path());
    EXPECT_EQ(store->GetInt("x"), 1);
    {
        Harness h;
        store->AttachTo(h.engine());
        EXPECT_TRUE(store->attached());
        store->SetInt("x", 2);
        h.Step();
    }
    EXPECT_FALSE(store->attached());
    store->Detach();
    // Moving to another engine leaves the first one.
    Harness a;
    Harness b;
    store->AttachTo(a.engine());
    store->AttachTo(b.engine());
    auto seen = [&] { return PreferenceStore(dir.path()).GetInt("x", -1); };
    store->SetInt("x", 3);
    a.Step();
    EXPECT_TRUE(store->hasPending());
    EXPECT_EQ(seen(), 2);
    b.Step();
    EXPECT_FALSE(store->hasPending());
    EXPECT_EQ(seen(), 3);
}

// The log is folded back into the database off the game's thread; however
// that thread keeps up, the log stays bounded and every commit reads back.
TEST(PreferenceCommitTest, LogFileStaysBoundedOverManyFrameCommits) {
    Harness h;
    const std::string wal = h.dataDir() + "/" + PreferenceStore::kFileName + "-wal";
    constexpr int kFrames = 30000;
    {
        PreferenceStore store(h.dataDir());
        ASSERT_TRUE(store.persistent());
        for (int frame = 1; frame <= kFrames; ++frame) {
            store.SetInt("frame", frame);
            ASSERT_TRUE(store.Commit()) << frame;
        }
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(wal, ec);
        ASSERT_FALSE(ec) << ec.message();
        // A log frame is a page and its 24-byte header.
        EXPECT_LT(bytes, 21000u * (4096u + 24u)) << "the log was never restarted";
    }
    PreferenceStore reopened(h.dataDir());
    EXPECT_EQ(reopened.GetInt("frame"), kFrames);
}
