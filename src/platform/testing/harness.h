#pragma once
// The headless harness: an engine on a virtual clock, a captured log and a
// temporary data folder. Tests drive frames with Step and Advance; nothing
// sleeps. Frames are 1/60 s unless set otherwise, spread over whole
// microseconds so that 60 frames are exactly one second.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/testing/temp_dir.h"

struct LogLine {
    LogLevel level;
    std::string text;
};

class Harness {
  public:
    // Resets all registered process state first (see process_state.h).
    // utc: the virtual wall clock's start (UTC seconds); offset: local - UTC.
    explicit Harness(double utc = 1767225600.0, int64_t utcOffsetSeconds = 0);
    virtual ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    ManualClock& clock() { return clock_; }
    const std::string& dataDir() const { return dataDir_.path(); }

    // Runs frames of the current frame time; the wall clock moves with them.
    void Step(int frames = 1);
    // Runs whole frames until at least `seconds` of unscaled time have passed.
    void Advance(double seconds);
    // Runs one frame of the given length.
    void StepSeconds(double seconds);
    void SetFrameRate(int framesPerSecond);
    // Jumps the wall clock without running frames.
    void SetUtc(double utc) { clock_.SetUtc(utc); }

    const std::vector<LogLine>& log() const { return log_; }
    bool LogContains(std::string_view text) const;
    size_t LogCount(std::string_view text) const;
    void ClearLog() { log_.clear(); }
    // Also print captured lines to stderr (off by default).
    void SetEcho(bool on) { echo_ = on; }

    GameObject* Find(std::string_view path) { return scene().Find(path); }

  private:
    int64_t NextFrameMicros();

    ManualClock clock_;
    TempDir dataDir_;
    std::vector<LogLine> log_;
    bool echo_ = false;
    Debug::Sink previousSink_;
    Clock* previousClock_ = nullptr;
    std::unique_ptr<Engine> engine_;
    int framesPerSecond_ = 60;
    uint64_t frameIndex_ = 0;
};
