/*
 * Flips the shared weapon lock on a click and repaints the icon and the five weapon buttons to
 * match. Start connects the click and paints the first look. OnClick goes on to RefreshImage,
 * which also updates the weapons, while RefreshButtonColor, called by GameManager's refreshes,
 * repaints just this button for its usable or dark state.
 */
#include "battle/lock_button.h"

#include "battle/game_manager.h"
#include "battle/special_weapon_button.h"
#include "model/game_data_manager.h"
#include "model/localization_text.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "shell/effect_manager.h"
#include "shell/optional_manager.h"
#include "shell/sprite_manager.h"

using GDM = GameDataManager;

namespace {
const SpriteManager* Sprites() {
    return OptionalManager<SpriteManager>();
}

void RefreshWeaponLook(const Handle<GameObject>& button) {
    if (GameObject* go = button.Live())
        if (auto* w = go->GetComponent<SpecialWeaponButton>()) w->RefreshButtonColor();
}
}  // namespace

void LockButton::Start() {
    ButtonBase::Start();
    if (Button* b = gameObject().GetComponent<Button>())
        b->onClick.Connect(gameObject(), [this] { OnClick(); });
    RefreshButtonColor();
}

// The manager is tested before it is asked, so a lock without a live manager counts as unusable.
bool LockButton::EnableLockButton() const {
    const GameManager* gm = gameManager.Live();
    return !GameManager::isDuringFirstCreating && !GameManager::isDuringCreateBossUndering && gm &&
           gm->IsScbscribed();
}

void LockButton::OnClick() {
    // Set even when the click is refused below, so InputManager ends the swipe rather than reading
    // this touch as an aim.
    GameManager::isAfterButtonClicked = true;
    if (!EnableLockButton()) return;
    GDM::isWeaponLock = !GDM::isWeaponLock;
    if (EffectManager* fx = OptionalManager<EffectManager>()) {
        if (GDM::isWeaponLock)
            fx->ShowTextEffect(LocalizationText::GetText("WEAPON_LOCK"), Color::red(), 0.7f);
        else
            fx->ShowTextEffect(LocalizationText::GetText("WEAPON_UNLOCK"), Color::green(), 0.7f);
    }
    RefreshImage();
}

void LockButton::RefreshImage() {
    const SpriteManager* s = Sprites();
    if (Image* icon = iconImage.Live(); icon && s) {
        // OnClick arrives here after EnableLockButton has passed, hence no dark colours as in
        // RefreshButtonColor.
        icon->sprite = GDM::isWeaponLock ? s->lockWhiteSpr : s->unlockWhiteSpr;
        icon->color = GDM::isWeaponLock ? s->lockColor : s->unlockColor;
    }
    if (GameManager* gm = gameManager.Live()) {
        for (const Handle<GameObject>* b :
             {&gm->bombButton, &gm->strengthenButton, &gm->sprayedBulletButton,
              &gm->penetrationBulletButton, &gm->empButton})
            RefreshWeaponLook(*b);
    }
}

void LockButton::RefreshButtonColor() {
    const SpriteManager* s = Sprites();
    const bool usable = EnableLockButton();
    const bool locked = GDM::isWeaponLock;
    // Without a sprite manager the background still gets a plain gray, while the icon keeps its
    // look because its sprites come from there.
    if (Image* b = buttonImage.Live())
        b->color = usable ? Color::white() : (s ? s->darkGrayColor : Color::gray());
    Image* icon = iconImage.Live();
    if (!icon || !s) return;
    icon->sprite = locked ? s->lockWhiteSpr : s->unlockWhiteSpr;
    if (usable)
        icon->color = locked ? s->lockColor : s->unlockColor;
    else
        icon->color = locked ? s->lockColorDark : s->unlockColorDark;
}
