/*
 * Lets scripts read the preference store and makes three existing commands refresh the game after
 * a change. The commands are not rewritten: Follow wraps the rows already in the table, so those
 * must be registered before RegisterStartUpCommands runs.
 */
#include "shell/game_start_scene.h"

#include <string>
#include <variant>

#include "platform/automation/script_commands.h"
#include "platform/storage/preference_store.h"
#include "shell/game_start.h"
#include "shell/start_up_calls.h"

nlohmann::json DumpPrefs() {
    // Indexed by the variant's active alternative, so the order must match the alternatives of the
    // store's value type, and a new alternative needs a name here.
    static constexpr const char* kTypes[] = {"int", "long", "float", "double", "bool", "string"};
    const PreferenceStore& store = PlayerPrefs::Current();
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : store.values()) {
        nlohmann::json v;
        std::visit([&v](const auto& x) { v = x; }, value);
        values[key] = {{"type", kTypes[value.index()]}, {"value", std::move(v)}};
    }
    return {{"values", std::move(values)}, {"pending", store.PendingKeys()}};
}

namespace {
// Runs the row registered under `name`, then `after` when it succeeded.
void Follow(ScriptCommands& commands, const char* name, void (*after)()) {
    const ScriptCommands::Command* row = commands.Find(name);
    if (!row) return;
    // Copied because the new handler has to call the old one after this row is registered again
    // under the same name. A failed command returns before the refresh, with its error text kept.
    ScriptCommands::Command previous = *row;
    commands.Add(previous.name, previous.usage, previous.argCount,
                 [previous, after](const ScriptCommands::Args& a, std::string& error) {
                     if (!previous.handler(a, error)) return false;
                     after();
                     return true;
                 });
}

void RefreshLocalizing() {
    if (GameStart* start = GameStart::Instance()) start->RefreshLocalizing();
}
}  // namespace

void RegisterStartUpCommands(ScriptCommands& commands) {
    commands.AddDump("prefs", [] { return DumpPrefs(); });
    Follow(commands, "language", RefreshLocalizing);
    Follow(commands, "insignia", RefreshLocalizing);
    Follow(commands, "set", StartUpCalls::RefreshHud);
}
