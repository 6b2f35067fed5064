/*
 * Sends log lines to one replaceable sink. Info and warnings pass a shared on/off switch first,
 * errors skip it, and all three then meet in Emit. The switch and the sink are process-wide state,
 * put back to their defaults by ResetForTests.
 */
#include "platform/core/debug.h"

#include <cstdio>

#include "platform/core/process_state.h"

namespace {
bool g_enabled = true;

void StderrSink(LogLevel level, std::string_view message) {
    const char* tag =
        level == LogLevel::Error ? "error" : (level == LogLevel::Warning ? "warning" : "log");
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

Debug::Sink& CurrentSink() {
    // Created on first use, so code that logs during static initialisation finds a working sink.
    static Debug::Sink sink = StderrSink;
    return sink;
}

void Emit(LogLevel level, std::string_view message) {
    auto& sink = CurrentSink();
    // An empty sink is allowed and discards the line, errors included.
    if (sink) sink(level, message);
}
}  // namespace

void Debug::Log(std::string_view message) {
    if (g_enabled) Emit(LogLevel::Info, message);
}

void Debug::LogWarning(std::string_view message) {
    if (g_enabled) Emit(LogLevel::Warning, message);
}

void Debug::LogError(std::string_view message) {
    Emit(LogLevel::Error, message);
}

void Debug::SetLogEnabled(bool on) {
    g_enabled = on;
}
bool Debug::logEnabled() {
    return g_enabled;
}

Debug::Sink Debug::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Debug::ResetForTests() {
    g_enabled = true;
    CurrentSink() = StderrSink;
}

namespace {
const ProcessState::Registrar kReset("Debug", [] { Debug::ResetForTests(); });
}
