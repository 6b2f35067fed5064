/*
 * Hooks the click sound onto the Button beside it at Start; without a Button or a
 * SoundEffectManager it stays silent.
 */
#include "shell/button_base.h"

#include "platform/ui/button.h"
#include "shell/sound_effect_manager.h"

void ButtonBase::Start() {
    if (Button* button = gameObject().GetComponent<Button>())
        button->onClick.Connect(gameObject(), [this] { PlayClickSound(); });
}

void ButtonBase::PlayClickSound() {
    if (SoundEffectManager* sound = SoundEffectManager::Instance()) sound->PlayButtonClick();
}
