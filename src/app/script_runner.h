#pragma once
// Runs a text script against the headless engine, one command a line, from
// the command table (script_commands.h has the rows). `#` starts a comment.
// An unknown command or a bad argument is reported with its line number and
// fails the run. `dump` prints one JSON object per line on the output stream.

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/automation/script_commands.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"

class ScriptRunner {
  public:
    using Args = ScriptCommands::Args;

    // The table starts with the runner's own commands.
    ScriptRunner(Engine& engine, ManualClock& clock, std::ostream& out);

    ScriptCommands& commands() { return commands_; }

    // Runs every line; stops at the first error (reported to `err`) or quit.
    bool Run(std::istream& script, std::ostream& err);
    bool RunLine(const std::string& line, int lineNo, std::string& error);

    void StepFrames(int frames);
    // Prints one JSON object as a line of the output.
    void Print(const nlohmann::json& j);
    // Sends the application's quit and ends the script.
    void Quit();
    bool quit() const { return quit_; }
    // Ends the script as a crash would: the caller sends no quit and saves
    // nothing more (GameApp::Abort).
    void Abort();
    bool aborted() const { return aborted_; }

    Engine& engine() { return engine_; }
    ManualClock& clock() { return clock_; }

  private:
    Engine& engine_;
    ManualClock& clock_;
    std::ostream& out_;
    ScriptCommands commands_;
    uint64_t frameIndex_ = 0;
    bool quit_ = false;
    bool aborted_ = false;
};
