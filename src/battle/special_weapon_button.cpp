/*
 * Takes a special weapon from click to use: it checks for refusals, works out the price, takes the
 * jewels, starts the weapon through the GameManager, then counts and reports the use. The rules
 * themselves are free functions over the weapon's row and a WeaponContext; this code gathers the
 * context from the global state and turns the answers into messages, labels and colours. The use
 * counters in GameDataManager tie the two sides together, since both the price and the usable look
 * depend on them. EmpButton adds a locked look that lasts until its stage is passed.
 */
#include "battle/special_weapon_button.h"

#include <charconv>

#include "battle/battle_seams.h"
#include "battle/game_manager.h"
#include "model/game_data_manager.h"
#include "model/localization_text.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "shell/app_event_manager.h"
#include "shell/effect_manager.h"
#include "shell/optional_manager.h"
#include "shell/sprite_manager.h"
#include "shell/tutorial_manager.h"
#include "shell/ui_control_manager.h"

using GDM = GameDataManager;

namespace {
// SetActive is called on a real change alone, so repeated refreshes do not switch objects that are
// already right.
void SetShown(const Handle<GameObject>& h, bool shown) {
    if (GameObject* go = h.Live(); go && go->activeSelf() != shown) go->SetActive(shown);
}

void SetShown(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

void Tint(const Handle<Image>& h, const Color& c) {
    if (Image* i = h.Live()) i->color = c;
}

// Without a SpriteManager the stock gray stands in, so a button can still be dimmed.
Color DarkGray() {
    SpriteManager* s = OptionalManager<SpriteManager>();
    return s ? s->darkGrayColor : Color::gray();
}

Color DarkRed() {
    SpriteManager* s = OptionalManager<SpriteManager>();
    return s ? s->darkRedColor : Color::red();
}

void ClearTutorialStep() {
    if (TutorialManager* t = OptionalManager<TutorialManager>()) t->SetTutorial(TutorialType::None);
}

// Returns a reference, so RunWeaponStep can raise the counter in place and UseCount can read the
// same one.
int& UseCounter(SpecialWeapon weapon) {
    switch (weapon) {
        case SpecialWeapon::AirStrike:
            return GDM::airStrikeUseCount;
        case SpecialWeapon::Emp:
            return GDM::empUseCount;
        case SpecialWeapon::Strengthen:
            return GDM::strengthenUseCount;
        case SpecialWeapon::SprayedBullet:
            return GDM::sprayedBulletUseCount;
        // Leaves the switch for the return at the end, which gives the function a result on every
        // path.
        case SpecialWeapon::PenetrationBullet:
            break;
    }
    return GDM::penetrationBulletUseCount;
}

void SendUseEvent(SpecialWeapon weapon, int count) {
    switch (weapon) {
        case SpecialWeapon::AirStrike:
            EventAnalyticsManager::SendUseBomb(count);
            return;
        case SpecialWeapon::Emp:
            EventAnalyticsManager::SendUseEmp(count);
            return;
        case SpecialWeapon::Strengthen:
            EventAnalyticsManager::SendUseStrengthen(count);
            return;
        case SpecialWeapon::SprayedBullet:
            EventAnalyticsManager::SendUseSprayedBullet(count);
            return;
        case SpecialWeapon::PenetrationBullet:
            EventAnalyticsManager::SendUsePenetrationBullet(count);
            return;
    }
}
}  // namespace

void SpecialWeaponButton::Start() {
    ButtonBase::Start();
    if (Button* b = gameObject().GetComponent<Button>())
        b->onClick.Connect(gameObject(), [this] { OnClick(); });
    // The sprayed bullet's look waits for the first refresh of all buttons.
    if (row_->weapon != SpecialWeapon::SprayedBullet) RefreshButtonColor();
}

int SpecialWeaponButton::UseCount() const {
    return UseCounter(row_->weapon);
}

// Tells whether the weapon is held back by an effect still in progress. The air strike and the EMP
// share one flag, so while it is set neither can start; the other three look at the flag of their
// own effect.
bool SpecialWeaponButton::OwnRefusal() const {
    switch (row_->weapon) {
        case SpecialWeapon::AirStrike:
        case SpecialWeapon::Emp:
            return GameManager::isDuringAirStrike;
        case SpecialWeapon::Strengthen:
            return GameManager::isStrengthen;
        case SpecialWeapon::SprayedBullet:
            return GameManager::isSprayedBullet;
        case SpecialWeapon::PenetrationBullet:
            break;
    }
    return GameManager::isPenetrationBullet;
}

// Gathers in one place what the refusal and usability rules read. CheckAndUse takes it once and
// passes the same copy to both, so they judge the same moment.
WeaponContext SpecialWeaponButton::Context() const {
    WeaponContext c;
    c.isWeaponLock = GDM::isWeaponLock;
    c.ftx = GDM::specialOperationType == SpecialOperationType::Ftx;
    c.useCount = UseCount();
    c.stage = GDM::stage;
    c.isDuringFirstCreating = GameManager::isDuringFirstCreating;
    c.isDuringCreateBossUndering = GameManager::isDuringCreateBossUndering;
    const GameManager* gm = gameManager.Live();
    // Without a live GameManager this is false, as if the input were not subscribed.
    c.isSubscribed = gm && gm->IsScbscribed();
    c.ownRefusal = OwnRefusal();
    return c;
}

void SpecialWeaponButton::OnClick() {
    // Set ahead of the effect check, so a click is noted even when it leads to nothing.
    GameManager::isAfterButtonClicked = true;
    // While the EffectManager counts a running effect, the click is dropped without a message.
    if (EffectManager* fx = OptionalManager<EffectManager>(); fx && fx->GetEffectCount() > 0)
        return;
    CheckAndUse();
}

bool SpecialWeaponButton::CheckUseLimitInCombatPowerValuation() const {
    const WeaponContext c = Context();
    return c.ftx && c.useCount > kFtxUseLimit;
}

bool SpecialWeaponButton::EnableUse() const {
    return WeaponUsable(*row_, Context());
}

// Goes from the cheapest way out to the final one: a refusal with a message, a silent stop, too
// few jewels, and then payment and use. Nothing is taken or counted before the last of these
// checks has passed.
void SpecialWeaponButton::CheckAndUse() {
    const WeaponContext c = Context();
    const WeaponRefusal refusal = WeaponRefusalFor(*row_, c);
    EffectManager* fx = OptionalManager<EffectManager>();
    if (refusal != WeaponRefusal::None) {
        if (fx)
            fx->ShowTextEffect(LocalizationText::GetText(WeaponRefusalKey(*row_, refusal)),
                               Color::red(), kWeaponRefusalSeconds);
        return;
    }
    // Catches what the rules reject without naming a refusal, so there is no text to show.
    if (!WeaponUsable(*row_, c)) return;
    // The price as the look shows it now (free with the VIP privilege).
    const WeaponPriceLook look = WeaponPriceRule(*row_, c.useCount, GDM::specialWeaponVipPurchased,
                                                 GDM::specialWeaponVipUseCount);
    // Worked out again from the present counts, so the amount taken does not depend on when the
    // label was last refreshed.
    price = look.price;
    // Holding exactly the price is enough.
    if (GDM::jewel < price) {
        if (fx) fx->ShowNotEnoughMoneyText(BuyType::Jewel);
        // The tutorial step is cleared on this path too, not just after a successful use.
        ClearTutorialStep();
        if (GameManager* gm = gameManager.Live())
            gm->StartWeaponRoutine(processShowPackagePurchasePopup());
        return;
    }
    GDM::jewel = std::max(0, GDM::jewel - price);
    if (UIControlManager* ui = OptionalManager<UIControlManager>()) ui->RefreshJewelText();
    // An empty jewelPlace means that the weapon reports no jewel spending.
    if (!row_->jewelPlace.empty())
        AppEventManager::SendAppEventJewelConsumedBySpecialWeapon(std::string(row_->jewelPlace),
                                                                  price);
    ClearTutorialStep();
    RunWeaponStep();
}

// The weapon starts first, then the counters go up, and the buttons are refreshed last so that
// they show the price and state of the next use. The event carries the raised counter: with a
// counter of 0 before the click, it reports 1.
void SpecialWeaponButton::RunWeaponStep() {
    GameManager* gm = gameManager.Live();
    if (!gm) return;
    switch (row_->weapon) {
        case SpecialWeapon::AirStrike:
            gm->UseBomb();
            break;
        case SpecialWeapon::Emp:
            gm->UseEmp();
            break;
        case SpecialWeapon::Strengthen:
            gm->UseStrengthen();
            break;
        case SpecialWeapon::SprayedBullet:
            gm->UseSprayedBullet();
            break;
        case SpecialWeapon::PenetrationBullet:
            gm->UsePenetrationBullet();
            break;
    }
    // Only the four VIP-free weapons use up the stage's free use.
    if (row_->vipFree) GDM::specialWeaponVipUseCount += 1;
    int& counter = UseCounter(row_->weapon);
    counter += 1;
    SendUseEvent(row_->weapon, counter);
    // Must follow the counter, because the price is worked out from it.
    if (row_->weapon == SpecialWeapon::SprayedBullet) RefreshPrice();
    gm->RefreshSpecialWeaponsButtons();
}

// Keeps isDuringNotEnoughJewel set while the shortage message has its time, then clears it and
// opens the package offer. It touches no field of the button, just shared state.
Routine SpecialWeaponButton::processShowPackagePurchasePopup() {
    GameManager::isDuringNotEnoughJewel = true;
    co_await WaitSeconds(kWeaponShortageSeconds);
    GameManager::isDuringNotEnoughJewel = false;
    BattleSeams::CheckAndShowPackagePopupForIngame();
}

// Sets the price and decides which marks are visible, but leaves the label's text to RefreshPrice.
// The price text and the jewel image appear and disappear together.
void SpecialWeaponButton::ApplyPriceLook() {
    const WeaponPriceLook look = WeaponPriceRule(*row_, UseCount(), GDM::specialWeaponVipPurchased,
                                                 GDM::specialWeaponVipUseCount);
    price = look.price;
    if (Text* t = priceText.Live()) SetShown(&t->gameObject(), look.showPrice);
    if (Image* j = jewelImage.Live()) SetShown(&j->gameObject(), look.showPrice);
    SetShown(vipFreeIcon, look.showVipFree);
}

void SpecialWeaponButton::RefreshPrice() {
    ApplyPriceLook();
    Text* t = priceText.Live();
    if (!t) return;
    // The longest int takes 11 characters with its sign, so the buffer is large enough and the
    // conversion cannot fail. No terminator is written, which is why the end is taken from
    // res.ptr.
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, price);
    t->text.assign(buf, res.ptr);
}

// Usable turns the button, icon, jewel and VIP mark white. Otherwise they go gray, with the weapon
// lock as a special case for the icon.
void SpecialWeaponButton::ApplyUsableLook(bool usable) {
    if (usable) {
        for (const Handle<Image>* h : {&buttonImage, &iconImage, &jewelImage})
            Tint(*h, Color::white());
        if (GameObject* mark = vipFreeIcon.Live())
            if (Image* i = mark->GetComponent<Image>()) i->color = Color::white();
        return;
    }
    const Color gray = DarkGray();
    Tint(buttonImage, gray);
    Tint(jewelImage, gray);
    if (GameObject* mark = vipFreeIcon.Live())
        if (Image* i = mark->GetComponent<Image>()) i->color = gray;
    // Red sets the weapon lock apart from the other reasons for a button being unusable.
    Tint(iconImage, GDM::isWeaponLock ? DarkRed() : gray);
}

// The price look comes first because it may show the jewel and the VIP mark, which
// EmpButton::ApplyUsableLook hides again while the weapon is locked.
void SpecialWeaponButton::RefreshButtonColor() {
    RefreshPrice();
    ApplyUsableLook(EnableUse());
}

int BombButton::CalculatePrice() const {
    // Passes no VIP state, unlike the WeaponPriceRule calls above, so the result rests on the row
    // and the number of uses.
    return WeaponTablePrice(row(), GDM::airStrikeUseCount);
}

int EmpButton::CalculatePrice() const {
    return WeaponTablePrice(row(), GDM::empUseCount);
}

bool EmpButton::CheckUnlockCondition() const {
    // Strictly above: on kEmpUnlockStage itself the weapon is still locked.
    return GDM::stage > kEmpUnlockStage;
}

void EmpButton::ApplyUsableLook(bool usable) {
    const bool unlocked = CheckUnlockCondition();
    // Done before the branch, so the lock also disappears once the stage condition is met.
    SetShown(lockIcon, !unlocked);
    if (unlocked) {
        SpecialWeaponButton::ApplyUsableLook(usable);
        return;
    }
    // While locked, the marks that go with a price are hidden whatever the price look decided.
    // After unlocking, the next ApplyPriceLook can bring them back.
    SetShown(vipFreeIcon, false);
    if (Image* j = jewelImage.Live()) SetShown(&j->gameObject(), false);
    Tint(buttonImage, DarkGray());
    // The weapon's icon takes transparentColor here in place of the gray or red of the base look.
    Tint(iconImage, transparentColor);
}
