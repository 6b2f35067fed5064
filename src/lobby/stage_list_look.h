#pragma once
// Applying a drawn look to scene objects, shared by the stage and boss cells.

#include <string>

#include "lobby/stage_select_rules.h"
#include "platform/core/handle.h"

class GameObject;

// The sprite registry's button background of that colour.
const std::string& StageButtonSprite(StageButtonColor color);
// Shows or hides an object, touching it only on a change.
void SetShown(const Handle<GameObject>& object, bool shown);
