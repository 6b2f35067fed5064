/*
 * Handles clicks on the battle's buttons other than the weapons and keeps their colours in step
 * with whether they can be used. Each Start connects the Button's signals to the component's own
 * handlers, which check a condition, act on the GameManager or a popup, and then repaint. Pass and
 * recall switch themselves off after a successful click and stay off until SetButtonEnable turns
 * them on again. The shared statics isAfterButtonClicked and isPointerDown tell other code that a
 * press belonged to a button.
 */
#include "battle/battle_controls.h"

#include "battle/game_manager.h"
#include "battle/player.h"
#include "model/game_data_manager.h"
#include "platform/core/type_cast.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "shell/optional_manager.h"
#include "shell/popup_manager.h"
#include "shell/sprite_manager.h"
#include "shell/tutorial_manager.h"
#include "shell/ui_control_manager.h"

using GDM = GameDataManager;

namespace {
Color DarkGray() {
    SpriteManager* s = OptionalManager<SpriteManager>();
    return s ? s->darkGrayColor : Color::gray();
}

void ClearTutorialStep() {
    if (TutorialManager* t = OptionalManager<TutorialManager>()) t->SetTutorial(TutorialType::None);
}

// A template because OnClick is not virtual: T must be the concrete class for its own handler to
// run. The lambda holds a reference to the component, and an object without a Button is left
// unconnected.
template <class T>
void ConnectClick(T& self) {
    if (Button* b = self.gameObject().template GetComponent<Button>())
        b->onClick.Connect(self.gameObject(), [&self] { self.OnClick(); });
}
// Every component of the object and its children, active or not.
template <class Fn>
void ForEachInTree(const GameObject& object, Fn&& fn) {
    // Visits the object itself, then each child's whole subtree. The lists are walked directly, so
    // fn must not add or remove components or children.
    for (const auto& c : object.components()) fn(*c);
    for (const auto& child : object.children()) ForEachInTree(*child, fn);
}
}  // namespace

// ---- Pass and recall

void OncePerStageButton::SetButtonEnable(bool enable) {
    isEnable = enable;
    RefreshButtonColor();
}

void OncePerStageButton::RefreshButtonColor() {
    const Color c = isEnable ? Color::white() : DarkGray();
    if (Image* i = buttonImage.Live()) i->color = c;
    if (Image* i = iconImage.Live()) i->color = c;
}

void PassButton::Start() {
    ButtonBase::Start();
    ConnectClick(*this);
    RefreshButtonColor();
}

void PassButton::OnClick() {
    // Set before the enable check, so a click on a disabled button still counts as a button click.
    GameManager::isAfterButtonClicked = true;
    if (!isEnable) return;
    if (GameManager* gm = gameManager.Live()) gm->PassTurn();
    isEnable = false;
    RefreshButtonColor();
}

void RefreshBallsButton::Start() {
    ButtonBase::Start();
    ConnectClick(*this);
    RefreshButtonColor();
}

void RefreshBallsButton::OnClick() {
    // A click during the launch leaves isEnable set, so the player can simply click again once the
    // last ball is out.
    GameManager::isAfterButtonClicked = true;
    // Balls still being launched would come after the recall: wait for the last.
    if (!isEnable || !Player::isBallSpawnComplete) return;
    if (GameManager* gm = gameManager.Live()) gm->RemoveAllBallsByForce();
    isEnable = false;
    RefreshButtonColor();
}

// ---- Aiming type

void AimingTypeButton::Start() {
    ButtonBase::Start();
    if (Button* b = button.Live()) b->onClick.Connect(gameObject(), [this] { OnClick(); });
    Refresh();
}

// Needs a live manager as well as the three quiet flags; without one the toggle is refused.
bool AimingTypeButton::EnableChangeAimingType() const {
    const GameManager* gm = gameManager.Live();
    return !GameManager::isDuringFirstCreating && !GameManager::isDuringAirStrike &&
           !GameManager::isDuringCreateBossUndering && gm && gm->IsScbscribed();
}

void AimingTypeButton::OnClick() {
    // Checked before anything is set, so unlike pass and recall a refused click leaves no trace,
    // and the tutorial step stays open too.
    if (!EnableChangeAimingType()) return;
    GameManager::isAfterButtonClicked = true;
    GDM::aimingType = GDM::aimingType == AimingType::A ? AimingType::B : AimingType::A;
    Refresh();
    ClearTutorialStep();
}

void AimingTypeButton::Refresh() {
    const bool a = GDM::aimingType == AimingType::A;
    GameObject* shown = a ? buttonA.Live() : buttonB.Live();
    GameObject* hidden = a ? buttonB.Live() : buttonA.Live();
    if (shown && !shown->activeSelf()) shown->SetActive(true);
    if (hidden && hidden->activeSelf()) hidden->SetActive(false);
    // The Button's tint target follows the visible face; otherwise press feedback would go to the
    // hidden one.
    if (Button* b = button.Live(); b && shown) {
        if (Image* face = shown->GetComponent<Image>()) b->targetGraphic = Handle<Graphic>(face);
    }
    if (Image* bg = bgImage.Live()) bg->color = a ? colorA : colorB;
}

void AimingTypeButton::RefreshButtonColor() {
    const bool usable = EnableChangeAimingType();
    const Color gray = DarkGray();
    SpriteManager* s = OptionalManager<SpriteManager>();
    const Color label = usable ? Color::white() : (s ? s->ftxButtonGrayColor : Color::gray());
    // Walked in place, no lists: a loss runs this inside a fixed step.
    ForEachInTree(gameObject(), [&](Component& c) {
        if (auto* i = CachedCast<Image>(&c)) i->color = usable ? Color::white() : gray;
        if (auto* t = CachedCast<Text>(&c)) t->color = label;
    });
    // The background's own tint comes back with the face.
    if (usable) Refresh();
}

// ---- Quit

void GameButton::Start() {
    ButtonBase::Start();
    Button* b = gameObject().GetComponent<Button>();
    if (!b) return;
    b->onClick.Connect(gameObject(), [this] { OnClick(); });
    b->onPointerDown.Connect(gameObject(), [this] { OnPointerDown(); });
    b->onPointerUp.Connect(gameObject(), [this] { OnPointerUp(); });
    b->onPointerExit.Connect(gameObject(), [this] { OnPointerExit(); });
}

void GameButton::OnPointerDown() {
    isPointerDown = true;
}

void GameButton::OnPointerUp() {
    isPointerDown = false;
}

// Leaving the button counts as letting go, so the flag does not stay set when the pointer slides
// off before release.
void GameButton::OnPointerExit() {
    isPointerDown = false;
}

void GameButton::OnClick() {
    UIControlManager* ui = OptionalManager<UIControlManager>();
    // When this condition holds, the click ends here: the tutorial step is kept and no popup
    // opens.
    if (ui && ui->CheckBattleQuitCondition()) return;
    ClearTutorialStep();
    if (PopupManager* popups = OptionalManager<PopupManager>())
        popups->ShowPopup(PopupType::QuitBattlePopup);
}
