#pragma once
// Hands a block picture's resting scale to the block that owns the picture.

#include "platform/core/math.h"

class GameObject;

void SetBlockStartScale(GameObject& picture, Vector3 scale);
