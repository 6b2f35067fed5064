#pragma once
// Runs a text script against the headless engine, one command a line:
//   frames N | wait SECONDS | utc SECONDS | seed N | pause on|off |
//   focus on|off | quit | dump WHAT
// and whatever the assembled game adds. `#` starts a comment. An unknown
// command or a bad argument is reported with its line number and fails the
// run. `dump` prints one JSON object per line on the output stream.

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine.h"

class ScriptRunner {
  public:
    using Args = std::vector<std::string>;
    // Returns false and fills `error` when the arguments are not acceptable.
    using Command = std::function<bool(const Args& args, std::string& error)>;
    using Dump = std::function<nlohmann::json()>;

    ScriptRunner(Engine& engine, ManualClock& clock, std::ostream& out);

    void AddCommand(std::string name, Command command);
    void AddDump(std::string what, Dump dump);

    // Runs every line; stops at the first error (reported to `err`) or quit.
    bool Run(std::istream& script, std::ostream& err);
    bool RunLine(const std::string& line, int lineNo, std::string& error);

    void StepFrames(int frames);
    // Prints one JSON object as a line of the output.
    void Print(const nlohmann::json& j);
    bool quit() const { return quit_; }

    static bool ParseInt(const std::string& s, long long& out);
    static bool ParseDouble(const std::string& s, double& out);

  private:
    Engine& engine_;
    ManualClock& clock_;
    std::ostream& out_;
    std::map<std::string, Command> commands_;
    std::map<std::string, Dump> dumps_;
    uint64_t frameIndex_ = 0;
    bool quit_ = false;
};
