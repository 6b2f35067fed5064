#pragma once
// The `battle` command as a player reaches a battle: from the title or a
// running battle back to the lobby first, then the stage start, and back to
// the script once the battle has started.

class ScriptCommands;

// Wraps the battle's own `battle` row; registered after it.
void AddFlowCommands(ScriptCommands& commands);
