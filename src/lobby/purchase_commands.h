#pragma once
// The script runner's stand-in commands for the purchases: `store
// complete|cancel|hold` (how the next store purchases end) and `net
// online|offline` (the reachability status).

class ScriptCommands;

void RegisterPurchaseCommands(ScriptCommands& commands);
