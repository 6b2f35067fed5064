/*
 * Starts unlock records with the sprite manager's radial colour, if one exists.
 */
#include "shell/common_popup_data.h"

#include "shell/sprite_manager.h"

CommonUnlockPopupData::CommonUnlockPopupData() {
    if (SpriteManager::HasInstance()) radialColor = SpriteManager::Instance()->ridialGreenColor;
}
