#pragma once
// The headless runner's command table: each row is a name, what its arguments
// are (the usage), how many it takes and its handler. A line with the wrong
// number of arguments, or one its handler refuses without saying why, is
// reported as "NAME takes USAGE". `dump WHAT` prints one of the registered
// dumps. The app fills the table; a subsystem's scene builder adds its own
// rows and dumps through the same table.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

class ScriptCommands {
  public:
    using Args = std::vector<std::string>;
    // Returns false when the arguments are not acceptable, with `error`
    // filled or left empty for the usage message.
    using Handler = std::function<bool(const Args& args, std::string& error)>;
    using Dump = std::function<nlohmann::json()>;

    struct Command {
        std::string name;
        std::string usage;
        int argCount = 0;  // a negative -n: from 1 to n arguments
        Handler handler;
    };

    // A second row of the same name replaces the first.
    void Add(std::string name, std::string usage, int argCount, Handler handler);
    void AddDump(std::string what, Dump dump);

    const Command* Find(std::string_view name) const;
    const Dump* FindDump(std::string_view what) const;
    std::vector<std::string> Names() const;  // sorted
    std::vector<std::string> DumpNames() const;

    // Runs one line split into words (the command first); false with `error`.
    bool Run(const Args& words, std::string& error) const;

    // What handlers use to print a JSON line and to run frames; the runner
    // connects them.
    void Connect(std::function<void(const nlohmann::json&)> print, std::function<void(int)> step);
    void Print(const nlohmann::json& j) const;
    void StepFrames(int frames) const;

    static bool ParseInt(const std::string& s, long long& out);
    // Finite numbers only.
    static bool ParseDouble(const std::string& s, double& out);

  private:
    std::map<std::string, Command, std::less<>> commands_;
    std::map<std::string, Dump, std::less<>> dumps_;
    std::function<void(const nlohmann::json&)> print_;
    std::function<void(int)> step_;
};
