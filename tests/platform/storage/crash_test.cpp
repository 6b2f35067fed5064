#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/temp_dir.h"

namespace {

constexpr int kRelated = 40;

int32_t IntFor(int64_t frame, int k) {
    return static_cast<int32_t>(frame * 31 + k);
}
double DoubleFor(int64_t frame, int k) {
    return static_cast<double>(frame) + k / 8.0;
}
std::string TextFor(int64_t frame, int k) {
    return "frame " + std::to_string(frame) + " key " + std::to_string(k) + std::string(120, '.');
}

// The child: continues from what is on disk, writes a frame of related keys,
// lets the engine commit it, reports the frame through the pipe, forever.
[[noreturn]] void WriteFramesForever(const std::string& folder, int reportFd) {
    Debug::SetSink(nullptr);
    {
        PreferenceStore store(folder);
        Engine engine;
        store.AttachTo(engine);
        int64_t frame = store.GetLong("frame", 0);
        for (;;) {
            ++frame;
            for (int k = 0; k < kRelated; ++k) {
                store.SetInt("i" + std::to_string(k), IntFor(frame, k));
                store.SetDouble("d" + std::to_string(k), DoubleFor(frame, k));
                store.SetString("s" + std::to_string(k), TextFor(frame, k));
            }
            store.SetLong("frame", frame);
            engine.StepMicros(16667);
            if (store.hasPending()) _exit(3);  // the commit failed
            if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
        }
    }
}

// Reads one reported frame; false when the child went away.
bool ReadFrame(int fd, int64_t& frame) {
    size_t got = 0;
    auto* p = reinterpret_cast<char*>(&frame);
    while (got < sizeof frame) {
        ssize_t n = read(fd, p + got, sizeof frame - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Changes whenever the writer appends to the log file.
struct WalMark {
    int64_t size = -1;
    int64_t mtimeNs = -1;
    bool operator==(const WalMark&) const = default;
};

WalMark ReadWalMark(const std::string& wal) {
    struct stat st {};
    if (stat(wal.c_str(), &st) != 0) return {};
    return {static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace

TEST(PreferenceCrashTest, KilledWriterLeavesTheLastCommittedFrameWhole) {
    TempDir dir;
    int64_t lastSeen = 0;
    const std::string wal = dir.path() + "/prefs.sqlite3-wal";
    // Several rounds, each killed after a different number of frames, each
    // child starting from the file the previous one was killed over. Even
    // rounds kill between frames; odd ones watch the log file and kill once
    // the next commit has started writing it, a few polls later each round.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteFramesForever(dir.path(), fds[1]);
        }
        close(fds[1]);

        const int64_t killAfter = lastSeen + 5 + round * 7;
        int64_t reported = 0;
        bool alive = true;
        while (alive && reported < killAfter) alive = ReadFrame(fds[0], reported);
        if (round % 2 == 1) {
            const WalMark at = ReadWalMark(wal);
            int polls = 0;
            while (ReadWalMark(wal) == at && ++polls < 2000000) {
            }
            for (int extra = 0; extra < round * 4; ++extra) ReadWalMark(wal);
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(alive) << "the writer stopped by itself, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        PreferenceStore store(dir.path());
        ASSERT_TRUE(store.damagedPath().empty());
        const int64_t frame = store.GetLong("frame", -1);
        // Everything reported was committed; the kill may have landed after more.
        EXPECT_GE(frame, reported);
        EXPECT_EQ(store.size(), static_cast<size_t>(3 * kRelated + 1));
        int mismatches = 0;
        for (int k = 0; k < kRelated; ++k) {
            mismatches += store.GetInt("i" + std::to_string(k), -1) != IntFor(frame, k);
            mismatches += store.GetDouble("d" + std::to_string(k), -1) != DoubleFor(frame, k);
            mismatches += store.GetString("s" + std::to_string(k)) != TextFor(frame, k);
        }
        EXPECT_EQ(mismatches, 0) << "keys disagree with frame " << frame;
        lastSeen = frame;
    }
}
