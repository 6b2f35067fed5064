/*
 * Builds the buttons of a battle and wires them to the battle manager. BuildBattleControls takes
 * three live HUD groups, fills them through the helpers above it, and stores the new objects'
 * handles in the GameManager and the UIControlManager. On each button the rectangle, background
 * image and Button come before the button's own behaviour, because the wiring looks up components
 * already on the object. The corner scalers are added near the end and scale whole groups, so the
 * sizes and offsets given here are those before that scale.
 */
#include "battle/battle_controls_scene.h"

#include <string>
#include <tuple>

#include "battle/battle_controls.h"
#include "battle/battle_ui_scalers.h"
#include "battle/game_manager.h"
#include "battle/lock_button.h"
#include "battle/special_weapon_button.h"
#include "battle/special_weapon_vip_button.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "shell/ui_control_manager.h"

namespace {
constexpr float kButtonSize = 130.0f;
constexpr float kButtonPitch = 140.0f;
constexpr float kRowY = 75.0f;

// Both anchors get the same point, so the rectangle does not stretch with its parent and size is
// its full width and height. The pivot is the middle, which makes pos the offset of the
// rectangle's centre from the anchor point.
RectTransform& AddRect(GameObject& go, Vector2 anchor, Vector2 size, Vector2 pos = {}) {
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = size;
    rt.anchoredPosition = pos;
    return rt;
}

Image& AddImage(GameObject& go, const std::string& sprite, bool catchesTouches) {
    // The sprite's name goes into the catalogue before an Image refers to it, so callers need no
    // separate registration step.
    ResourceCatalogue::AddSprite(sprite);
    auto& img = go.AddComponent<Image>();
    img.sprite = sprite;
    img.raycastTarget = catchesTouches;
    return img;
}

// Adds a picture inside a button, centred on its anchor. It does not catch touches, which leaves
// presses to the background image of the button. Passing active as false creates it hidden.
Image& Child(Scene& scene, GameObject& parent, const char* name, const std::string& sprite,
             Vector2 anchor, Vector2 size, bool active = true) {
    GameObject& go = scene.CreateGameObject(name, &parent, active);
    AddRect(go, anchor, size);
    return AddImage(go, sprite, false);
}

Text& Label(Scene& scene, GameObject& parent, const char* name, Vector2 anchor, Vector2 size,
            int fontSize, const char* text) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    AddRect(go, anchor, size);
    auto& t = go.AddComponent<Text>();
    t.fontSize = fontSize;
    t.color = Color::white();
    t.alignment = TextAnchor::MiddleCenter;
    t.text = text;
    return t;
}

// A square button named by its class, with its background image.
GameObject& ButtonObject(Scene& scene, GameObject& parent, const char* name, Vector2 anchor,
                         Vector2 pos, const std::string& sprite) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    AddRect(go, anchor, {kButtonSize, kButtonSize}, pos);
    // The background is the one image of the button that catches touches; the pictures added by
    // Child do not.
    AddImage(go, sprite, true);
    go.AddComponent<Button>();
    return go;
}

// W must offer the members assigned below: gameManager, buttonImage, iconImage, jewelImage and
// priceText. vipFreeIcon is written only in a plain if, not an if constexpr, so even a class built
// without the free mark must have that member to compile.
template <class W>
W& WeaponButton(Scene& scene, GameObject& group, GameManager& gm, SpecialWeapon weapon,
                const char* icon, bool withFreeMark) {
    const int slot = static_cast<int>(weapon);
    // Places run leftwards from the right edge by the weapon's enum value: slot 4 is centred at
    // -(70 + 140) = -210 and slot 0 at -(70 + 700) = -770. The place at -70 would be slot 5 and
    // belongs to the lock. The temporary string made for the name lives until the whole call has
    // returned, so its c_str stays valid during it.
    GameObject& go =
        ButtonObject(scene, group, std::string(WeaponRow(weapon).button).c_str(), {1.0f, 0.0f},
                     {-(kButtonPitch * 0.5f + kButtonPitch * static_cast<float>(5 - slot)), kRowY},
                     "button_weapon");
    auto& w = go.AddComponent<W>();
    w.gameManager = Handle<GameManager>(&gm);
    // Finds the background image that ButtonObject has just added; the icon and jewel are on child
    // objects and are not candidates here.
    w.buttonImage = Handle<Image>(go.GetComponent<Image>());
    w.iconImage = &Child(scene, go, "Icon", icon, {0.5f, 0.6f}, {84, 84});
    w.jewelImage = &Child(scene, go, "JewelImage", "icon_jewel", {0.25f, 0.16f}, {34, 34});
    w.priceText = &Label(scene, go, "PriceText", {0.6f, 0.16f}, {90, 40}, 30, "");
    if (withFreeMark) {
        // The mark starts hidden, and its label is a child of it, so activating the one object
        // held in vipFreeIcon shows both.
        Image& mark =
            Child(scene, go, "VipFreeIcon", "vip_free_tag", {0.5f, 0.16f}, {110, 38}, false);
        mark.color = Color::white();
        Label(scene, mark.gameObject(), "Text", {0.5f, 0.5f}, {110, 38}, 26, "FREE");
        w.vipFreeIcon = mark.gameObject().handle();
    }
    return w;
}
}  // namespace

void BuildBattleControls(Scene& scene, GameManager& gm, UIControlManager& ui) {
    GameObject* right = ui.bottomRightBattleUI.Live();
    GameObject* left = ui.bottomLeftBattleUI.Live();
    GameObject* top = ui.topRightBattleUI.Live();
    // Without all three groups nothing is built and no handle changes, so the managers are not
    // left with half a set of buttons.
    if (!right || !left || !top) return;
    // Comes after the early return and lives to the end of the function, so every object below is
    // created and wired while the scope is open.
    ConstructionScope scope(scene);

    // Lower right: the weapons, then the lock; the VIP offer above the lock.
    gm.bombButton = WeaponButton<BombButton>(scene, *right, gm, SpecialWeapon::AirStrike,
                                             "icon_air_strike", true)
                        .gameObject()
                        .handle();
    // The component is kept by reference, unlike the other weapons, because the lock icon has to
    // be added and stored as well. That icon sits at the same anchor as the weapon icon and starts
    // hidden.
    EmpButton& emp =
        WeaponButton<EmpButton>(scene, *right, gm, SpecialWeapon::Emp, "icon_emp", true);
    emp.lockIcon =
        Child(scene, emp.gameObject(), "LockIcon", "emp_lock", {0.5f, 0.6f}, {70, 70}, false)
            .gameObject()
            .handle();
    gm.empButton = emp.gameObject().handle();
    gm.strengthenButton =
        WeaponButton<StrengthenButton>(scene, *right, gm, SpecialWeapon::Strengthen,
                                       "icon_strengthen_bullet", true)
            .gameObject()
            .handle();
    gm.sprayedBulletButton =
        WeaponButton<SprayedBulletButton>(scene, *right, gm, SpecialWeapon::SprayedBullet,
                                          "icon_sprayed_bullet", false)
            .gameObject()
            .handle();
    gm.penetrationBulletButton =
        WeaponButton<PenetrationBulletButton>(scene, *right, gm, SpecialWeapon::PenetrationBullet,
                                              "icon_explosive_bullet", true)
            .gameObject()
            .handle();
    // The lock takes the rightmost place, centred 70 from the edge, one pitch to the right of slot
    // 4.
    GameObject& lockObj = ButtonObject(scene, *right, "LockButton", {1.0f, 0.0f},
                                       {-kButtonPitch * 0.5f, kRowY}, "button_weapon");
    auto& lock = lockObj.AddComponent<LockButton>();
    lock.gameManager = Handle<GameManager>(&gm);
    lock.buttonImage = Handle<Image>(lockObj.GetComponent<Image>());
    lock.iconImage = &Child(scene, lockObj, "Icon", "unlock_white", {0.5f, 0.5f}, {84, 84});
    gm.lockButton = lockObj.handle();

    GameObject& vipRoot = scene.CreateGameObject("SpecialWeaponVipRoot", right, false);
    // Centred at 75 + 110 = 185 and 70 high, the offer spans 150 to 220. The lock below it ends at
    // 75 + 65 = 140, which leaves a gap of 10.
    AddRect(vipRoot, {1.0f, 0.0f}, {kButtonSize, 70.0f}, {-kButtonPitch * 0.5f, kRowY + 110.0f});
    // The button is active inside an inactive root, so switching the root alone shows or hides the
    // offer.
    GameObject& vip = scene.CreateGameObject("SpecialWeaponVipButton", &vipRoot);
    AddRect(vip, {0.5f, 0.5f}, {kButtonSize, 70.0f});
    AddImage(vip, "button_vip_weapon", true);
    vip.AddComponent<Button>();
    vip.AddComponent<SpecialWeaponVipButton>();
    Label(scene, vip, "Text", {0.5f, 0.5f}, {kButtonSize, 70.0f}, 30, "VIP");
    gm.specialWeaponVipRoot = vipRoot.handle();

    // Lower left: pass, recall and the aiming toggle.
    auto once = [&](const char* name, float x) -> GameObject& {
        // The anchor is the group's lower left corner, so x grows to the right: the three buttons
        // are centred at 70, 210 and 350.
        GameObject& go =
            ButtonObject(scene, *left, name, {0.0f, 0.0f}, {x, kRowY}, "button_control");
        return go;
    };
    GameObject& passObj = once("PassButton", kButtonPitch * 0.5f);
    auto& pass = passObj.AddComponent<PassButton>();
    pass.gameManager = Handle<GameManager>(&gm);
    pass.buttonImage = Handle<Image>(passObj.GetComponent<Image>());
    pass.iconImage = &Child(scene, passObj, "Icon", "icon_pass", {0.5f, 0.62f}, {70, 70});
    Label(scene, passObj, "Text", {0.5f, 0.2f}, {kButtonSize, 44}, 34, "x4");
    // The handles of pass and recall go to the UIControlManager, while that of the aiming toggle
    // goes to the GameManager.
    ui.passButtonObj = passObj.handle();

    GameObject& recallObj = once("RefreshBallsButton", kButtonPitch * 1.5f);
    auto& recall = recallObj.AddComponent<RefreshBallsButton>();
    recall.gameManager = Handle<GameManager>(&gm);
    recall.buttonImage = Handle<Image>(recallObj.GetComponent<Image>());
    recall.iconImage = &Child(scene, recallObj, "Icon", "icon_recall_ball", {0.5f, 0.5f}, {70, 70});
    ui.refreshBallsButtonObj = recallObj.handle();

    GameObject& aimObj = once("AimingTypeButton", kButtonPitch * 2.5f);
    auto& aim = aimObj.AddComponent<AimingTypeButton>();
    aim.gameManager = Handle<GameManager>(&gm);
    aim.bgImage = Handle<Image>(aimObj.GetComponent<Image>());
    // This behaviour also needs the Button itself, not just the background, so both are looked up
    // on the object.
    aim.button = Handle<Button>(aimObj.GetComponent<Button>());
    aim.colorA = Color(0.25f, 0.5f, 0.85f, 1.0f);
    aim.colorB = Color(0.85f, 0.5f, 0.2f, 1.0f);
    // Each tuple carries the address of the handle to fill, so one body builds both faces. They
    // share the same centre and size and therefore lie on top of each other.
    for (auto [name, text, handle] :
         {std::tuple{"ButtonA", "A", &aim.buttonA}, std::tuple{"ButtonB", "B", &aim.buttonB}}) {
        Image& face = Child(scene, aimObj, name, "aiming_face", {0.5f, 0.5f}, {100, 100});
        Label(scene, face.gameObject(), "Text", {0.5f, 0.5f}, {100, 100}, 52, text);
        *handle = face.gameObject().handle();
    }
    gm.aimingTypeButton = aimObj.handle();

    // Upper right, under the counters and above the field: the quit button.
    GameObject& quitObj =
        ButtonObject(scene, *top, "GameButton", {1.0f, 1.0f}, {-75.0f, -225.0f}, "button_quit");
    // ButtonObject made it 130 square; only the size is replaced, and the centre stays 75 left of
    // and 225 below the group's upper right corner.
    quitObj.GetComponent<RectTransform>()->sizeDelta = {110.0f, 110.0f};
    quitObj.AddComponent<GameButton>().gameManager = Handle<GameManager>(&gm);
    Label(scene, quitObj, "Text", {0.5f, 0.5f}, {110, 110}, 56, "X");

    // The corner scalers.
    right->AddComponent<BottomRightBattleUI>();
    left->AddComponent<BottomLeftBattleUI>();
    // These two outer groups are optional: a missing one is skipped, whereas the three battle
    // groups were required at the top.
    if (GameObject* g = ui.bottomLeftUI.Live()) g->AddComponent<BottomLeft>();
    if (GameObject* g = ui.bottomRightUI.Live()) g->AddComponent<BottomRight>();
    // Runs last, when the VIP root and the weapon buttons already have their handles in the
    // manager.
    gm.RefreshSpecialWeaponVipButton();
}
