/*
 * Stores the scale on the enclosing Cell, or does nothing without one.
 */
#include "battle/block_start_scale.h"

#include "battle/cell.h"
#include "platform/core/object.h"

void SetBlockStartScale(GameObject& picture, Vector3 scale) {
    if (Cell* cell = picture.GetComponentInParent<Cell>()) cell->startScale = scale;
}
