/*
 * Passes the quit click on to the engine as a request, and does nothing when no engine is current.
 */
#include "shell/quit_popup.h"

#include "platform/core/engine.h"

void QuitPopup::OnClickQuit() {
    if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}
