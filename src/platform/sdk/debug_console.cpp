/*
 * Keeps named callbacks in a list and runs them on request by exact name. Only Run heeds the
 * enabled flag; registering and listing work either way.
 */
#include "platform/sdk/debug_console.h"

#include "platform/core/debug.h"

void DebugConsole::AddAction(const std::string& name, std::function<void()> action) {
    // A replaced action keeps its position, so the names stay in order of first registration.
    for (auto& a : actions_) {
        if (a.name == name) {
            a.fn = std::move(action);
            return;
        }
    }
    actions_.push_back({name, std::move(action)});
}

std::vector<std::string> DebugConsole::actionNames() const {
    std::vector<std::string> out;
    for (const auto& a : actions_) out.push_back(a.name);
    return out;
}

bool DebugConsole::Run(const std::string& name) {
    if (!enabled_) {
        Debug::LogWarning("Debug console: \"" + name +
                          "\" refused: the game was not started with --debug");
        return false;
    }
    for (const auto& a : actions_) {
        if (a.name != name) continue;
        // Recorded before the call, so a nested Run is listed after its outer one.
        runs_.push_back(name);
        // A copy: the action may replace or clear the list.
        auto fn = a.fn;
        if (fn) fn();
        return true;
    }
    Debug::LogWarning("Debug console: no action \"" + name + "\"");
    return false;
}
