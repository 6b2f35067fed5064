#include "shell/screens_scene.h"

ScreensScene BuildScreensScene(Scene&) {
    return {};
}

void RegisterScreensCommands(ScriptCommands&) {}
