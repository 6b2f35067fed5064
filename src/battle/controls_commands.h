#pragma once
// The battle buttons' script rows:
//   dump controls   each battle button by class with its fields (weapons, lock
//                   and toggle with `usable`), specialWeaponVipRoot, the battle
//                   flags, the balls (made, returned, out, pooledActive) and
//                   the time scale
//   tap CLASS       a battle button by its class name ("tap BombButton"); any
//                   other argument is a path, as before

#include <nlohmann/json.hpp>
#include <string_view>

class GameObject;
class ScriptCommands;

void RegisterControlsCommands(ScriptCommands& commands);

nlohmann::json DumpControls();
// The battle button of that class, or none.
GameObject* BattleButtonByClass(std::string_view className);
