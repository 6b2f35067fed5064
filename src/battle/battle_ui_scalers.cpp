/*
 * Turns the screen ratio into a uniform scale per corner group.
 */
#include "battle/battle_ui_scalers.h"

#include <algorithm>

#include "model/game_utils.h"

float BattleCornerScale(BattleCorner corner, float screenRatio) {
    // Wide screens never enlarge a group: a ratio of 1.2 gives 0.7 at the battle's lower left,
    // while 0.8 gives 0.85 * 0.8 = 0.68 at its lower right.
    const float r = std::min(1.0f, screenRatio);
    switch (corner) {
        case BattleCorner::BottomLeftBattleUI:
            return 0.7f * r;
        case BattleCorner::BottomRightBattleUI:
            return 0.85f * r;
        case BattleCorner::BottomLeft:
        case BattleCorner::BottomRight:
            break;
    }
    return r;
}

void BattleCornerScaler::Start() {
    Scale(GameUtils::GetScreenRatio());
}

void BattleCornerScaler::Scale(float screenRatio) {
    const float s = BattleCornerScale(corner_, screenRatio);
    transform().localScale = Vector3(s, s, s);
}
