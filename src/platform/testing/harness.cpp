/*
 * Swaps a virtual clock and a capturing log sink in for the current ones, then runs an engine
 * whose frames move that clock by the same microseconds. The destructor puts the earlier clock and
 * sink back, so nested harnesses must end in reverse order.
 */
#include "platform/testing/harness.h"

#include <cstdio>

#include "platform/core/process_state.h"

Harness::Harness(double utc, int64_t utcOffsetSeconds) : clock_(utc, utcOffsetSeconds) {
    // Each test starts from a new process's state. A harness made while
    // another engine runs (a nested one) leaves that engine's state alone.
    if (!Engine::HasCurrent()) ProcessState::ResetAll();
    previousClock_ = &Clock::Get();
    Clock::Install(&clock_);
    Debug::SetLogEnabled(true);
    previousSink_ = Debug::SetSink([this](LogLevel level, std::string_view text) {
        log_.push_back({level, std::string(text)});
        if (echo_)
            std::fprintf(stderr, "[captured] %.*s\n", static_cast<int>(text.size()), text.data());
    });
    engine_ = std::make_unique<Engine>();
}

Harness::~Harness() {
    // The engine goes first, while this clock and sink are still installed.
    engine_.reset();
    Debug::SetSink(std::move(previousSink_));
    Debug::SetLogEnabled(true);
    Clock::Install(previousClock_);  // the outer harness's, or the system's
}

// Differences of rounded-down running totals, so fractions never build up: at 60 fps the first
// frames are 16666, 16667 and 16667.
int64_t Harness::NextFrameMicros() {
    const auto fps = static_cast<uint64_t>(framesPerSecond_);
    uint64_t a = frameIndex_ * 1000000ULL / fps;
    uint64_t b = (frameIndex_ + 1) * 1000000ULL / fps;
    ++frameIndex_;
    return static_cast<int64_t>(b - a);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        int64_t dt = NextFrameMicros();
        clock_.Advance(static_cast<double>(dt) / 1e6);
        engine_->StepMicros(dt);
    }
}

void Harness::StepSeconds(double seconds) {
    // Rounds to the nearest microsecond; frameIndex_ stays put, so Step's pattern resumes
    // unchanged.
    auto dt = static_cast<int64_t>(seconds * 1e6 + 0.5);
    clock_.Advance(static_cast<double>(dt) / 1e6);
    engine_->StepMicros(dt);
}

void Harness::Advance(double seconds) {
    const int64_t target =
        engine_->unscaledTimeMicros() + static_cast<int64_t>(seconds * 1e6 + 0.5);
    while (engine_->unscaledTimeMicros() < target) Step(1);
}

void Harness::SetFrameRate(int framesPerSecond) {
    // Zero or less falls back to 60, which also keeps NextFrameMicros from dividing by zero.
    framesPerSecond_ = framesPerSecond > 0 ? framesPerSecond : 60;
    frameIndex_ = 0;
}

bool Harness::LogContains(std::string_view text) const {
    return LogCount(text) > 0;
}

size_t Harness::LogCount(std::string_view text) const {
    size_t n = 0;
    // Counts matching lines, not occurrences within a line.
    for (const auto& l : log_) n += l.text.find(text) != std::string::npos;
    return n;
}
