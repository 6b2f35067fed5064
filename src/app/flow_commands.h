#pragma once
// The `battle` command as a player reaches a battle: from the title or a
// running battle back to the lobby first, then the stage start, and back to
// the script once the battle has started.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ScriptCommands;

// Counts the battle's starts (FirstStartGame); the assembly calls it.
void CountBattleStart();
uint64_t BattleStartCount();

// Leaves the title (at once, without the start button's wait) or a running
// battle, waits for the shutter, starts `stage` and steps frames until the
// battle has started. `stepFrames` runs that many frames.
bool EnterBattle(int stage, std::string_view operation, const std::function<void(int)>& stepFrames,
                 std::string& error);

// Wraps the battle's own `battle` row; registered after it.
void AddFlowCommands(ScriptCommands& commands);
