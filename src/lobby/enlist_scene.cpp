#include "lobby/enlist_scene.h"

#include "platform/automation/script_commands.h"

void BuildEnlistControls(Scene&, GameObject*) {}
nlohmann::json DumpEnlist() {
    return nullptr;
}
nlohmann::json DumpTimers() {
    return nullptr;
}
void RegisterEnlistCommands(ScriptCommands& commands) {
    commands.AddDump("enlist", [] { return DumpEnlist(); });
    commands.AddDump("timers", [] { return DumpTimers(); });
}
