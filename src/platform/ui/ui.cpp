/*
 * Resets the screen, input events, input state and sprite sizes together.
 */
#include "platform/ui/ui.h"

void ResetUiStateForTests() {
    Screen::ResetForTests();
    InputEvents::Clear();
    Input::ResetForTests();
    SpriteSizes::Clear();
}
