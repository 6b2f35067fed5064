#include "app/script_runner.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "app/script_commands.h"
#include "platform/core/utf8.h"

namespace {
// Words split at white space; a double-quoted stretch is one piece of a
// word, spaces and all ("Cell 12"), its quotes left out.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> words;
    std::string w;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (inWord) words.push_back(std::move(w));
            w.clear();
            inWord = false;
        } else {
            w += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(w));
    return words;
}
}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, ManualClock& clock, std::ostream& out)
    : engine_(engine), clock_(clock), out_(out) {
    commands_.Connect([this](const nlohmann::json& j) { Print(j); },
                      [this](int frames) { StepFrames(frames); });
    AddRunnerCommands(*this);
}

void ScriptRunner::Print(const nlohmann::json& j) {
    // Stored texts and table entries may hold broken bytes: they are shown as
    // U+FFFD instead of stopping the run.
    out_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    out_.flush();
}

void ScriptRunner::Quit() {
    engine_.SendApplicationQuit();
    quit_ = true;
}

void ScriptRunner::Abort() {
    aborted_ = true;
    quit_ = true;  // the script goes no further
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
        // The game asked to quit: it hears of it as from the quit command.
        if (engine_.quitRequested()) Quit();
    }
}

bool ScriptRunner::RunLine(const std::string& raw, int lineNo, std::string& error) {
    (void)lineNo;
    // Arguments end up in texts, keys and dumps, which all hold UTF-8.
    if (!IsValidUtf8(raw)) {
        error = "the line is not valid UTF-8";
        return false;
    }
    return commands_.Run(Split(raw.substr(0, raw.find('#'))), error);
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
