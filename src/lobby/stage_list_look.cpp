/*
 * Maps a button colour to its sprite in the registry and switches scene objects on or off for the
 * cells.
 */
#include "lobby/stage_list_look.h"

#include "platform/core/object.h"
#include "shell/sprite_manager.h"

const std::string& StageButtonSprite(StageButtonColor color) {
    // Static, so the reference returned without a registry stays valid after the call.
    static const std::string kNone;
    const SpriteManager* sprites = SpriteManager::Instance();
    if (!sprites) return kNone;
    switch (color) {
        case StageButtonColor::White:
            return sprites->buttonColorWhite;
        case StageButtonColor::Blue:
            return sprites->buttonColorBlue;
        case StageButtonColor::Gray:
            return sprites->buttonColorGray;
    }
    return kNone;
}

// A dead handle is ignored.
void SetShown(const Handle<GameObject>& object, bool shown) {
    if (GameObject* go = object.Live(); go && go->activeSelf() != shown) go->SetActive(shown);
}
