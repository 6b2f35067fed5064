#include "battle/block_start_scale.h"

#include "platform/core/object.h"

void SetBlockStartScale(GameObject& /*picture*/, Vector3 /*scale*/) {}
