#include "model/support_notch_screen.h"

#include "model/game_utils.h"
#include "platform/core/debug.h"

void SupportNotchScreen::Start() {
    // The game applies no safe area: the notch test is always false, so the
    // element stays where the scene put it.
    if (GameUtils::IsNotchScreen())
        Debug::LogWarning("SupportNotchScreen: notched screens are not handled");
}
