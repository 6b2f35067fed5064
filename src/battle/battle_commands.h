#pragma once
// The battle's script commands and dump:
//   battle STAGE [OPERATION]  start a stage (OPERATION: a SpecialOperationType member)
//   aim DEGREES | aim off     press or move the pointer 2 units from the shooter
//                             at that angle (90 is up), one frame; off releases
//   dump battle               the battle's state, with its hash

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class InputDriver;
class ScriptCommands;

void RegisterBattleCommands(ScriptCommands& commands, InputDriver& input);

// Starts a battle as the lobby's starts do; false (with a reason) when the
// board has no piece or the arguments are bad.
bool StartBattleFromScript(int stage, std::string_view operation, std::string& error);

nlohmann::json DumpBattle();
// FNV-1a 64 of the text, as 16 hex digits.
std::string Fnv1a64Hex(std::string_view text);
