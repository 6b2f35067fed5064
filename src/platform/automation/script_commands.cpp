/*
 * Keeps named commands and dumps in sorted maps and runs a command from a line already split into
 * words. Run looks up the first word, checks the argument count and then calls the handler, which
 * can print and step frames through the two callbacks given to Connect. The parse helpers let
 * handlers refuse malformed numbers.
 */
#include "platform/automation/script_commands.h"

#include <charconv>
#include <cmath>

void ScriptCommands::Add(std::string name, std::string usage, int argCount, Handler handler) {
    // The name is copied here, not moved, because the next line still needs it as the key.
    Command row{name, std::move(usage), argCount, std::move(handler)};
    commands_.insert_or_assign(std::move(name), std::move(row));
}

void ScriptCommands::AddDump(std::string what, Dump dump) {
    dumps_.insert_or_assign(std::move(what), std::move(dump));
}

const ScriptCommands::Command* ScriptCommands::Find(std::string_view name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

const ScriptCommands::Dump* ScriptCommands::FindDump(std::string_view what) const {
    auto it = dumps_.find(what);
    return it == dumps_.end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptCommands::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, row] : commands_) out.push_back(name);
    return out;
}

std::vector<std::string> ScriptCommands::DumpNames() const {
    std::vector<std::string> out;
    for (const auto& [what, dump] : dumps_) out.push_back(what);
    return out;
}

// An empty line succeeds and does nothing. The error should come in empty, since leftover text
// would take the place of the usage message.
bool ScriptCommands::Run(const Args& words, std::string& error) const {
    if (words.empty()) return true;
    const Command* row = Find(words[0]);
    if (!row) {
        error = "unknown command '" + words[0] + "'";
        return false;
    }
    Args args(words.begin() + 1, words.end());
    const int n = static_cast<int>(args.size());
    // An argCount of 2 wants exactly two arguments; -3 accepts one, two or three, but not none.
    const bool fits = row->argCount >= 0 ? n == row->argCount : n >= 1 && n <= -row->argCount;
    // The handler is not called when the count is wrong, so it may index its arguments up to the
    // accepted count.
    if (fits && row->handler(args, error)) return true;
    if (error.empty()) error = row->name + " takes " + row->usage;
    return false;
}

void ScriptCommands::Connect(std::function<void(const nlohmann::json&)> print,
                             std::function<void(int)> step) {
    print_ = std::move(print);
    step_ = std::move(step);
}

void ScriptCommands::Print(const nlohmann::json& j) const {
    // Before Connect, printing and stepping quietly do nothing.
    if (print_) print_(j);
}

void ScriptCommands::StepFrames(int frames) const {
    if (step_) step_(frames);
}

// The whole string must be consumed, so "12x", "" and "+5" are refused. On "12x" out has already
// become 12, so ignore it when the result is false.
bool ScriptCommands::ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ScriptCommands::ParseDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The parser accepts "inf" and "nan" as numbers, hence the extra finite check.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
