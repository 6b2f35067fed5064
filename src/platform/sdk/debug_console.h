#pragma once
// The debug console: the game's developer actions by name. It is shown only
// when the game runs with --debug; otherwise actions are listed but refused.

#include <functional>
#include <string>
#include <vector>

class DebugConsole {
  public:
    explicit DebugConsole(bool enabled = false) : enabled_(enabled) {}

    bool shown() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    // A second action of the same name replaces the first.
    void AddAction(const std::string& name, std::function<void()> action);
    void Clear() { actions_.clear(); }
    std::vector<std::string> actionNames() const;

    // Runs the named action; false when unknown or the console is not shown.
    bool Run(const std::string& name);
    // Names run so far, in order.
    const std::vector<std::string>& runs() const { return runs_; }

  private:
    struct Action {
        std::string name;
        std::function<void()> fn;
    };
    bool enabled_;
    std::vector<Action> actions_;
    std::vector<std::string> runs_;
};
