#pragma once
// The engine's log. The game switches ordinary lines off at start-up; errors
// always pass so damaged input is never silently swallowed. Tests capture
// lines through a sink. Never log secrets (SDK keys, tokens) through it.

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error };

class Debug {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    // The game's on/off switch for Log and LogWarning.
    static void SetLogEnabled(bool on);
    static bool logEnabled();

    // Replaces the sink (stderr by default); returns the previous one.
    static Sink SetSink(Sink sink);
    static void ResetForTests();
};
