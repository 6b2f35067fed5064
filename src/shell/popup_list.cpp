/*
 * Checks that a type number lies within the table before reading its slot, where an empty
 * std::function counts as false.
 */
#include "shell/popup_list.h"

bool PopupList::Has(int type) const {
    return type >= 0 && type < kSlots && static_cast<bool>(popupPrefabs[static_cast<size_t>(type)]);
}
