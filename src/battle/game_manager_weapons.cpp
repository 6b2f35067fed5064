// The special weapons' steps on the battle manager: the air strike and the
// EMP as timed routines, the three bullets as flags, and the refreshes of
// the weapon buttons and the VIP offer.

#include "battle/battle_controls.h"
#include "battle/cell.h"
#include "battle/game_manager.h"
#include "battle/lock_button.h"
#include "battle/special_weapon_button.h"
#include "battle/special_weapon_rules.h"
#include "model/enums_battle.h"
#include "model/game_data_manager.h"
#include "model/localization_text.h"
#include "platform/core/random.h"
#include "shell/effect_manager.h"
#include "shell/optional_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/ui_control_manager.h"

using GDM = GameDataManager;

namespace {
constexpr float kBannerSeconds = 0.7f;
constexpr float kBulletBannerSeconds = 0.5f;
constexpr float kRadioWait = 2.3f;
constexpr float kStrikeWait = 1.0f;
constexpr float kEmpWait = 1.5f;
// The strike waits this long before each listed handle, skipped ones included, so 50 handles
// spread it over at least 1 second.
constexpr float kBlockGap = 0.02f;

void Play(std::string_view clip) {
    if (SoundEffectManager* s = OptionalManager<SoundEffectManager>()) s->PlaySound(clip);
}

void GreenBanner(std::string_view key, float seconds) {
    if (EffectManager* fx = OptionalManager<EffectManager>())
        fx->ShowTextEffect(LocalizationText::GetText(key), Color::green(), seconds);
}

// Gives null both for a dead handle and for an object without the component, so callers need a
// single test.
template <class T>
T* ComponentOf(const Handle<GameObject>& h) {
    GameObject* go = h.Live();
    return go ? go->GetComponent<T>() : nullptr;
}

void RefreshWeaponLook(const Handle<GameObject>& h) {
    if (auto* b = ComponentOf<SpecialWeaponButton>(h)) b->RefreshButtonColor();
}

// A block the air strike may still hit: not gone, not dying.
Cell* Hittable(const Handle<Cell>& h) {
    Cell* c = h.Live();
    if (!c || c->IsDead() || !c->gameObject().activeInHierarchy()) return nullptr;
    return c;
}
}  // namespace

// ---- Air strike and EMP

void GameManager::UseBomb() {
    // Set before the routine is handed over, so the flag holds no matter when the routine's body
    // first runs.
    isDuringAirStrike = true;
    StartWeaponRoutine(processUseBomb());
}

// The flag stays true through both opening waits, 2.3 + 1.0 seconds, and the whole walk over the
// blocks. With 30 handles that is nominally 3.3 + 0.6 = 3.9 seconds.
Routine GameManager::processUseBomb() {
    isDuringAirStrike = true;
    GreenBanner("AIR_STRIKE", kBannerSeconds);
    Play("air_strike_radio");
    co_await WaitSeconds(kRadioWait);
    Play("air_strike");
    co_await WaitSeconds(kStrikeWait);
    // The field as it is now; blocks that fall meanwhile are skipped.
    std::vector<Handle<Cell>> targets = cells;
    // The walk is suspended at each step while the battle goes on. Walking the copy keeps the
    // iterators valid when `cells` changes in the meantime, and blocks that join later are not
    // hit.
    for (const Handle<Cell>& h : targets) {
        co_await WaitSeconds(kBlockGap);
        // Resolved after the wait, since a pointer taken before it could refer to a block that has
        // gone by the time the routine resumes.
        Cell* c = Hittable(h);
        if (!c) continue;
        // Bosses draw their random share from a range of their own. The damage is then worked out
        // from maxCount, not from Count(), so earlier hits do not change the figure.
        const AirStrikeShare share = AirStrikeShareFor(c->blockType == BlockType::Boss);
        const float r = Random::Range(share.lo, share.hi);
        const int damage = AirStrikeDamage(r, c->maxCount);
        // A block with nothing left to count gets no sound or explosion, though DamageTank is
        // still called. The effect comes first, while the position belongs to the block just
        // resolved.
        if (c->Count() > 0) {
            Play("explosion");
            if (EffectManager* fx = OptionalManager<EffectManager>())
                fx->ShowExplosionEffect(c->Position());
        }
        c->DamageTank(damage);
    }
    // Cleared before the two calls below, so that anything they read of the flag already shows the
    // strike as over.
    isDuringAirStrike = false;
    RefreshSpecialWeaponsButtons();
    CheckAndCreateNewLine(false);
}

void GameManager::UseEmp() {
    isDuringAirStrike = true;
    StartWeaponRoutine(processUseEmp());
}

// Shares isDuringAirStrike with the air strike, so both weapons count as the same busy state. The
// traits change after 2.3 + 1.0 + 1.5 = 4.8 seconds of waits.
Routine GameManager::processUseEmp() {
    isDuringAirStrike = true;
    GreenBanner("EMP_BOMB", kBannerSeconds);
    Play("air_strike_radio");
    co_await WaitSeconds(kRadioWait);
    Play("air_strike");
    co_await WaitSeconds(kStrikeWait);
    Play("emp");
    if (EffectManager* fx = OptionalManager<EffectManager>()) fx->ShowPortalBlueEffectLocal();
    co_await WaitSeconds(kEmpWait);
    // This loop has no wait in it, so plain pointers will do here where the air strike needs
    // handles.
    for (Cell* c : LiveCells()) {
        if (!EmpKeepsTrait(c->blockTrait)) c->SetBlockTrait(BlockTrait::None);
    }
    isDuringAirStrike = false;
    RefreshSpecialWeaponsButtons();
    CheckAndCreateNewLine(false);
}

// The handle is a local dropped on return: UseBomb and UseEmp keep nothing by which to stop the
// routine later.
void GameManager::StartWeaponRoutine(Routine routine) {
    RoutineHandle h{};
    StartFieldRoutine(std::move(routine), h);
}

// ---- Bullets

void GameManager::UseStrengthen() {
    // The three bullet flags are independent and can be on together; Player::WeaponColor has a
    // colour for each mix.
    GreenBanner("STRENGTHEN_BULLET", kBulletBannerSeconds);
    Play("strengthen");
    Play("strengthen_radio");
    isStrengthen = true;
}

void GameManager::UseSprayedBullet() {
    GreenBanner("SPRAYED_BULLET", kBulletBannerSeconds);
    Play("strengthen");
    Play("strengthen_radio");
    isSprayedBullet = true;
    RefreshSpecialWeaponsButtons();
}

// The banner calls this bullet explosive, and Player::WeaponColor picks the explosive colours for
// the same flag.
void GameManager::UsePenetrationBullet() {
    GreenBanner("EXPLOSIVE_BULLET", kBulletBannerSeconds);
    Play("strengthen");
    Play("strengthen_radio");
    isPenetrationBullet = true;
}

// ---- Looks

void GameManager::RefreshSpecialWeaponsButtons() {
    if (auto* t = ComponentOf<AimingTypeButton>(aimingTypeButton)) t->RefreshButtonColor();
    for (const Handle<GameObject>* b : {&bombButton, &strengthenButton, &sprayedBulletButton,
                                        &penetrationBulletButton, &empButton})
        RefreshWeaponLook(*b);
    if (auto* lock = ComponentOf<LockButton>(lockButton)) lock->RefreshButtonColor();
}

void GameManager::RefreshSpecialWeaponVipButton() {
    GameObject* root = specialWeaponVipRoot.Live();
    if (!root) return;
    // The purchase flags are copied into a plain struct, which leaves the decision itself to
    // SpecialWeaponVipOfferShows.
    VipOfferState s;
    s.isRemoveAdsForeverPurchased = GDM::isRemoveAdsForeverPurchased;
    s.isStarterPackPurchased = GDM::isStarterPackPurchased;
    s.personaltyEducationPurchased = GDM::personaltyEducationPurchased;
    s.stageVipPurchased = GDM::stageVipPurchased;
    s.isBronzePackPurchased = GDM::isBronzePackPurchased;
    s.specialWeaponVipPurchased = GDM::specialWeaponVipPurchased;
    const bool shown = SpecialWeaponVipOfferShows(s);
    if (root->activeSelf() != shown) root->SetActive(shown);
}

// The stage start's refresh: the toggle, the lock and the five weapons.
void GameManager::RefreshButtonColors() {
    // These are the same seven controls as in RefreshSpecialWeaponsButtons, so a new weapon button
    // has to be added to both lists and to LockButton::RefreshImage.
    if (auto* t = ComponentOf<AimingTypeButton>(aimingTypeButton)) t->RefreshButtonColor();
    if (auto* lock = ComponentOf<LockButton>(lockButton)) lock->RefreshButtonColor();
    for (const Handle<GameObject>* b : {&bombButton, &strengthenButton, &sprayedBulletButton,
                                        &penetrationBulletButton, &empButton})
        RefreshWeaponLook(*b);
}

// ---- Pass and recall

void GameManager::SetPassAndRecallEnabled(bool enable) {
    UIControlManager* ui = OptionalManager<UIControlManager>();
    if (!ui) return;
    if (auto* pass = ComponentOf<PassButton>(ui->passButtonObj)) pass->SetButtonEnable(enable);
    if (auto* recall = ComponentOf<RefreshBallsButton>(ui->refreshBallsButtonObj))
        recall->SetButtonEnable(enable);
}

// Clears flags without stopping a routine, and leaves the three bullet flags as they are.
void GameManager::StopWeaponFlags() {
    isDuringAirStrike = false;
    isDuringNotEnoughJewel = false;
}
