#include "shell/popup.h"

#include "battle/game_manager.h"
#include "platform/tween/tween.h"
#include "shell/popup_stack.h"
#include "shell/sound_effect_manager.h"

void NewPopup::TweenOpen() {
    transform().localScale = Vector3{0.0f, 0.0f, 0.0f};
    Handle<NewPopup> self(this);
    Tween::Scale(transform(), 1.0f, 0.1f).OnComplete([self] {
        // A popup closed during its scale-in is gone: nothing after it may run.
        NewPopup* p = self.Live();
        if (p && p->gameObject().activeInHierarchy()) p->DoAfterTweenOpen();
    });
}

void NewPopup::OnClickClose() {
    GameManager::isAfterButtonClicked = true;
    if (SoundEffectManager* sound = SoundEffectManager::Instance()) sound->PlayButtonClick();
    if (NewPopupManager* popups = NewPopupManager::Instance()) popups->HideCurrentPopup();
}
