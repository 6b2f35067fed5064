/*
 * Gives automation scripts a JSON dump of the battle controls and lets the tap command take a
 * button's class name in place of a path. Both look buttons up through BattleButtonByClass, which
 * reads the handles held by the game manager and the UI control manager afresh on each call. The
 * dump is then built from small field helpers, with null standing for a button that isn't there.
 * Registration wraps a tap command already in the table, so that command has to be added first.
 */
#include "battle/controls_commands.h"

#include "battle/ball.h"
#include "battle/battle_controls.h"
#include "battle/game_manager.h"
#include "battle/lock_button.h"
#include "battle/player.h"
#include "battle/special_weapon_button.h"
#include "model/game_data_manager.h"
#include "platform/automation/script_commands.h"
#include "platform/core/engine.h"
#include "platform/pool/object_pool.h"
#include "platform/ui/graphic.h"
#include "shell/optional_manager.h"
#include "shell/popup_fields.h"
#include "shell/ui_control_manager.h"

using nlohmann::json;
using namespace popup_fields;

namespace {
// May be null, so callers test the result before reaching through it.
GameManager* Manager() {
    return OptionalManager<GameManager>();
}

// The key set varies: priceTextShown and jewelImageShown need a live handle, vipFreeIcon a row
// marked vipFree, and the last two an EmpButton. Readers should test for these keys first.
json WeaponFields(const SpecialWeaponButton& w) {
    json j{{"price", w.price},
           {"priceText", TextField(w.priceText)},
           {"buttonImage", ImageField(w.buttonImage)},
           {"iconImage", ImageField(w.iconImage)},
           {"jewelImage", ImageField(w.jewelImage)},
           {"usable", w.EnableUse()}};
    if (const Text* t = w.priceText.Live()) j["priceTextShown"] = t->gameObject().activeSelf();
    if (const Image* i = w.jewelImage.Live()) j["jewelImageShown"] = i->gameObject().activeSelf();
    if (w.row().vipFree) j["vipFreeIcon"] = ShownField(w.vipFreeIcon);
    if (const auto* emp = dynamic_cast<const EmpButton*>(&w)) {
        j["lockIcon"] = ShownField(emp->lockIcon);
        j["transparentColor"] = ColorField(emp->transparentColor);
    }
    return j;
}

template <class T>
const T* ComponentOf(const Handle<GameObject>& h) {
    const GameObject* go = h.Live();
    return go ? go->GetComponent<T>() : nullptr;
}

// Takes the shared base, so the pass and the recall button give the same shape; a null pointer
// becomes JSON null.
json OnceFields(const OncePerStageButton* b) {
    if (!b) return nullptr;
    return json{{"isEnable", b->isEnable},
                {"buttonImage", ImageField(b->buttonImage)},
                {"iconImage", ImageField(b->iconImage)}};
}

// Works without a manager or player: the player's counts are then 0. "out" is counted from the
// list, skipping dead handles and balls no longer listed, so five entries with one dead and one
// unlisted give 3.
json BallFields(const GameManager* gm) {
    const Player* p = gm ? gm->player.Get() : nullptr;
    int out = 0;
    if (p) {
        for (const Handle<Ball>& h : p->balls)
            if (const Ball* b = h.Get(); b && b->listed) ++out;
    }
    // Looked up by name, independently of the player, so pooledActive can be above 0 while the
    // other three are 0.
    const ObjectPool* pool = PoolManager::GetPool(Player::kBallPoolName);
    return json{{"made", p ? p->totalBallsCount : 0},
                {"returned", p ? p->totalStopedBallsCount : 0},
                {"out", out},
                {"pooledActive", pool ? pool->spawnedCount() : 0}};
}
}  // namespace

// Null means an unknown name, a missing manager or a handle that is no longer live; callers can't
// tell these apart.
GameObject* BattleButtonByClass(std::string_view name) {
    GameManager* gm = Manager();
    UIControlManager* ui = OptionalManager<UIControlManager>();
    // Holds pointers to the managers' own handles, valid for this call only; a missing manager
    // leaves null in its rows.
    const std::pair<std::string_view, const Handle<GameObject>*> rows[] = {
        {"BombButton", gm ? &gm->bombButton : nullptr},
        {"EmpButton", gm ? &gm->empButton : nullptr},
        {"StrengthenButton", gm ? &gm->strengthenButton : nullptr},
        {"SprayedBulletButton", gm ? &gm->sprayedBulletButton : nullptr},
        {"PenetrationBulletButton", gm ? &gm->penetrationBulletButton : nullptr},
        {"LockButton", gm ? &gm->lockButton : nullptr},
        {"AimingTypeButton", gm ? &gm->aimingTypeButton : nullptr},
        {"PassButton", ui ? &ui->passButtonObj : nullptr},
        {"RefreshBallsButton", ui ? &ui->refreshBallsButtonObj : nullptr},
    };
    // The first matching name settles the result, even when it is null.
    for (const auto& [cls, h] : rows)
        if (cls == name) return h ? h->Live() : nullptr;
    // This button and GameButton have no handle in the table, so they are found by child name
    // under a live root.
    if (name == "SpecialWeaponVipButton" && gm)
        if (GameObject* root = gm->specialWeaponVipRoot.Live())
            return root->Find("SpecialWeaponVipButton");
    if (name == "GameButton" && ui)
        if (GameObject* top = ui->topRightBattleUI.Live()) return top->Find("GameButton");
    return nullptr;
}

// Each control's key is present even outside a battle, so scripts can rely on the top-level
// layout.
json DumpControls() {
    GameManager* gm = Manager();
    json j = json::object();
    for (const char* cls : {"BombButton", "EmpButton", "StrengthenButton", "SprayedBulletButton",
                            "PenetrationBulletButton"}) {
        const GameObject* go = BattleButtonByClass(cls);
        const auto* w = go ? go->GetComponent<SpecialWeaponButton>() : nullptr;
        j[cls] = w ? WeaponFields(*w) : json(nullptr);
    }
    const GameObject* lockObj = BattleButtonByClass("LockButton");
    if (const auto* lock = lockObj ? lockObj->GetComponent<LockButton>() : nullptr) {
        j["LockButton"] = {{"iconImage", ImageField(lock->iconImage)},
                           {"buttonImage", ImageField(lock->buttonImage)},
                           {"usable", lock->EnableLockButton()},
                           {"isWeaponLock", GameDataManager::isWeaponLock}};
    } else {
        j["LockButton"] = nullptr;
    }
    const GameObject* passObj = BattleButtonByClass("PassButton");
    const GameObject* recallObj = BattleButtonByClass("RefreshBallsButton");
    j["PassButton"] = OnceFields(passObj ? passObj->GetComponent<PassButton>() : nullptr);
    j["RefreshBallsButton"] =
        OnceFields(recallObj ? recallObj->GetComponent<RefreshBallsButton>() : nullptr);
    const GameObject* aimObj = BattleButtonByClass("AimingTypeButton");
    if (const auto* aim = aimObj ? aimObj->GetComponent<AimingTypeButton>() : nullptr) {
        j["AimingTypeButton"] = {{"aimingType", std::string(ToString(GameDataManager::aimingType))},
                                 {"bgImage", ImageField(aim->bgImage)},
                                 {"buttonA", ShownField(aim->buttonA)},
                                 {"buttonB", ShownField(aim->buttonB)},
                                 {"colorA", ColorField(aim->colorA)},
                                 {"colorB", ColorField(aim->colorB)},
                                 {"usable", aim->EnableChangeAimingType()}};
    } else {
        j["AimingTypeButton"] = nullptr;
    }
    const GameObject* quit = BattleButtonByClass("GameButton");
    // "shown" also depends on the parents being active, whereas isPointerDown is static and
    // belongs to the class, not to this object.
    j["GameButton"] = quit ? json{{"shown", quit->activeInHierarchy()},
                                  {"isPointerDown", GameButton::isPointerDown}}
                           : json(nullptr);
    const GameObject* vip = BattleButtonByClass("SpecialWeaponVipButton");
    j["SpecialWeaponVipButton"] = vip ? json{{"shown", vip->activeInHierarchy()}} : json(nullptr);
    j["specialWeaponVipRoot"] = gm ? ShownField(gm->specialWeaponVipRoot) : json(false);
    json flags = json::object();
// Expanded once per entry of the flag list: the name becomes the key and the static member the
// value, so a new list entry appears in the dump without a change here.
#define TREVANTA_CONTROLS_FLAG_(type, name, init) flags[#name] = GameManager::name;
    TREVANTA_BATTLE_FLAGS(TREVANTA_CONTROLS_FLAG_)
#undef TREVANTA_CONTROLS_FLAG_
    j["flags"] = std::move(flags);
    j["balls"] = BallFields(gm);
    j["timeScale"] = Engine::HasCurrent() ? Engine::Current().timeScale() : 1.0f;
    return j;
}

void RegisterControlsCommands(ScriptCommands& commands) {
    commands.AddDump("controls", [] { return DumpControls(); });
    // A battle button by its class; everything else goes to the path tap.
    const ScriptCommands::Command* tap = commands.Find("tap");
    // Without a tap command there is nothing to wrap; the dump stays registered.
    if (!tap) return;
    // A copy, because the Add below reuses the same name: the wrapper must keep the earlier
    // handler and not depend on a pointer into the table.
    ScriptCommands::Command pathTap = *tap;
    commands.Add(pathTap.name, pathTap.usage, pathTap.argCount,
                 [pathTap](const ScriptCommands::Args& a, std::string& error) {
                     if (!a.empty()) {
                         if (GameObject* go = BattleButtonByClass(a[0])) {
                             // Only the first argument changes: "BombButton" becomes that object's
                             // path, and the rest pass through as given.
                             ScriptCommands::Args byPath = a;
                             byPath[0] = go->Path();
                             return pathTap.handler(byPath, error);
                         }
                     }
                     // A known class whose button is absent also ends here, its name handed on as
                     // if it were a path.
                     return pathTap.handler(a, error);
                 });
}
