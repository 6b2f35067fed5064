/*
 * Scales a popup in and handles its close button, leaving DoAfterTweenOpen and DumpFields as empty
 * hooks for subclasses.
 */
#include "shell/popup.h"

#include <nlohmann/json.hpp>

#include "battle/game_manager.h"
#include "platform/tween/tween.h"
#include "shell/popup_manager.h"
#include "shell/sound_effect_manager.h"

void Popup::TweenOpen() {
    transform().localScale = Vector3{0.0f, 0.0f, 0.0f};
    Handle<Popup> self(this);
    Tween::Scale(transform(), 1.0f, 0.1f).OnComplete([self] {
        // A popup closed during its scale-in is gone: nothing after it may run.
        Popup* p = self.Live();
        // Live catches a destroyed popup; the second test catches one that still exists but is
        // inactive, itself or through a parent.
        if (p && p->gameObject().activeInHierarchy()) p->DoAfterTweenOpen();
    });
}

void Popup::OnClickClose() {
    GameManager::isAfterButtonClicked = true;
    if (SoundEffectManager* sound = SoundEffectManager::Instance()) sound->PlayButtonClick();
    if (PopupManager* popups = PopupManager::Instance()) popups->HideCurrentPopup();
}

void Popup::DumpFields(nlohmann::json&) const {}
