/*
 * Gives a decoration its stage sprite in two steps: Awake finds a renderer unless one was already
 * set, then Start assigns the picture.
 */
#include "battle/deco.h"

#include "model/game_data_manager.h"
#include "platform/ui/sprite_renderer.h"
#include "shell/sprite_manager.h"

void Deco::Awake() {
    if (!spriteRenderer) {
        if (auto* r = GetComponent<SpriteRenderer>()) spriteRenderer = Handle<SpriteRenderer>(r);
    }
}

void Deco::Start() {
    SpriteRenderer* r = spriteRenderer.Get();
    SpriteManager* sprites = SpriteManager::Instance();
    if (r && sprites) r->sprite = sprites->GetDecoSprite(GameDataManager::currentStage);
}
