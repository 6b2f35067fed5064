#pragma once
// The start-up's script commands: `dump prefs`, and `language`, `insignia`
// and `set` followed by what the game does after such a change.

#include <nlohmann/json.hpp>

class ScriptCommands;

// After the shell's `language` and `insignia` and the player state's `set`.
void RegisterStartUpCommands(ScriptCommands& commands);
// {"values": {key: {"type", "value"}}, "pending": [keys not committed]}.
nlohmann::json DumpPrefs();
