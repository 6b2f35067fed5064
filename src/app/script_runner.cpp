#include "app/script_runner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/core/random.h"
#include "platform/core/utf8.h"

namespace {
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool OnOff(const std::string& s, bool& out) {
    if (s == "on") return out = true, true;
    if (s == "off") return out = false, true;
    return false;
}
}  // namespace

bool ScriptRunner::ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ScriptRunner::ParseDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

ScriptRunner::ScriptRunner(Engine& engine, ManualClock& clock, std::ostream& out)
    : engine_(engine), clock_(clock), out_(out) {
    AddCommand("frames", [this](const Args& a, std::string& err) {
        long long n;
        if (a.size() != 1 || !ParseInt(a[0], n) || n < 0 || n > 10'000'000) {
            err = "frames takes a whole number of frames";
            return false;
        }
        StepFrames(static_cast<int>(n));
        return true;
    });
    AddCommand("wait", [this](const Args& a, std::string& err) {
        double s;
        if (a.size() != 1 || !ParseDouble(a[0], s) || s < 0 || s > 1e6) {
            err = "wait takes seconds";
            return false;
        }
        const int64_t target =
            engine_.unscaledTimeMicros() + static_cast<int64_t>(std::llround(s * 1e6));
        while (engine_.unscaledTimeMicros() < target && !quit_) StepFrames(1);
        return true;
    });
    AddCommand("utc", [this](const Args& a, std::string& err) {
        // Years 1 to 9999: the game's dates go no further, and past them the
        // calendar conversion overflows.
        static const double kFirst = static_cast<double>(Clock::FromCalendar(1, 1, 1));
        static const double kEnd =
            static_cast<double>(Clock::FromCalendar(9999, 12, 31, 23, 59, 59)) + 1.0;
        double s;
        if (a.size() != 1 || !ParseDouble(a[0], s) || s < kFirst || s >= kEnd) {
            err = "utc takes seconds since 1970 (years 1 to 9999)";
            return false;
        }
        clock_.SetUtc(s);
        return true;
    });
    AddCommand("seed", [](const Args& a, std::string& err) {
        long long n;
        if (a.size() != 1 || !ParseInt(a[0], n)) {
            err = "seed takes a whole number";
            return false;
        }
        Random::InitState(static_cast<uint64_t>(n));
        return true;
    });
    AddCommand("pause", [this](const Args& a, std::string& err) {
        bool on;
        if (a.size() != 1 || !OnOff(a[0], on)) {
            err = "pause takes on or off";
            return false;
        }
        engine_.SendApplicationPause(on);
        return true;
    });
    AddCommand("focus", [this](const Args& a, std::string& err) {
        bool on;
        if (a.size() != 1 || !OnOff(a[0], on)) {
            err = "focus takes on or off";
            return false;
        }
        engine_.SendApplicationFocus(on);
        return true;
    });
    AddCommand("quit", [this](const Args& a, std::string& err) {
        if (!a.empty()) {
            err = "quit takes no arguments";
            return false;
        }
        engine_.SendApplicationQuit();
        quit_ = true;
        return true;
    });
    AddCommand("dump", [this](const Args& a, std::string& err) {
        if (a.size() != 1) {
            err = "dump takes one of what it knows";
            return false;
        }
        auto it = dumps_.find(a[0]);
        if (it == dumps_.end()) {
            err = "nothing to dump called " + a[0];
            return false;
        }
        Print(nlohmann::json{{a[0], it->second()}});
        return true;
    });
    AddDump("engine", [this] {
        return nlohmann::json{
            {"frameCount", engine_.frameCount()},
            {"time", static_cast<double>(engine_.timeMicros()) / 1e6},
            {"unscaledTime", static_cast<double>(engine_.unscaledTimeMicros()) / 1e6},
            {"timeScale", engine_.timeScale()},
            {"utc", clock_.UtcNow()}};
    });
}

void ScriptRunner::Print(const nlohmann::json& j) {
    // Stored texts and table entries may hold broken bytes: they are shown as
    // U+FFFD instead of stopping the run.
    out_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    out_.flush();
}

void ScriptRunner::AddCommand(std::string name, Command command) {
    commands_[std::move(name)] = std::move(command);
}
void ScriptRunner::AddDump(std::string what, Dump dump) {
    dumps_[std::move(what)] = std::move(dump);
}

void ScriptRunner::StepFrames(int frames) {
    // 1/60 s frames spread over whole microseconds: 60 frames are one second.
    for (int i = 0; i < frames && !quit_; ++i) {
        uint64_t a = frameIndex_ * 1000000ULL / 60;
        uint64_t b = (frameIndex_ + 1) * 1000000ULL / 60;
        ++frameIndex_;
        auto dt = static_cast<int64_t>(b - a);
        clock_.Advance(static_cast<double>(dt) / 1e6);
        engine_.StepMicros(dt);
        if (engine_.quitRequested()) {
            // The game asked to quit: it hears of it as from the quit command.
            engine_.SendApplicationQuit();
            quit_ = true;
        }
    }
}

bool ScriptRunner::RunLine(const std::string& raw, int lineNo, std::string& error) {
    (void)lineNo;
    // Arguments end up in texts, keys and dumps, which all hold UTF-8.
    if (!IsValidUtf8(raw)) {
        error = "the line is not valid UTF-8";
        return false;
    }
    std::string line = raw.substr(0, raw.find('#'));
    Args words = Split(line);
    if (words.empty()) return true;
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) {
        error = "unknown command '" + words[0] + "'";
        return false;
    }
    Args args(words.begin() + 1, words.end());
    return it->second(args, error);
}

bool ScriptRunner::Run(std::istream& script, std::ostream& err) {
    std::string line;
    int lineNo = 0;
    while (!quit_ && std::getline(script, line)) {
        ++lineNo;
        std::string error;
        if (!RunLine(line, lineNo, error)) {
            err << "script line " << lineNo << ": " << error << "\n";
            return false;
        }
    }
    return true;
}
