/*
 * Builds the HUD top bar, the sound effect object and the effect layer, and wires their references
 * in code. Each builder creates its objects, adds a manager component, fills that manager's fields
 * with what it has just made where it has any, and returns the manager by reference. The HUD
 * builder goes before the effect builder, because the effect manager takes its landing icons from
 * the finished HUD. Effects are split over two trees: a canvas root for banners and flying icons,
 * and a world object for the pool, the background and the circle.
 */
#include "shell/effect_scene.h"

#include <utility>

#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/pool/object_pool.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "shell/effect_manager.h"
#include "shell/effect_prefabs.h"
#include "shell/rect_layout.h"
#include "shell/sound_effect_manager.h"
#include "shell/ui_control_manager.h"

using namespace EffectTemplates;

UIControlManager& BuildUIControlManager(Scene& scene) {
    ConstructionScope scope(scene);
    GameObject& managerObj = scene.CreateGameObject("UIControlManager");
    auto& ui = managerObj.AddComponent<UIControlManager>();

    Canvas& canvas = Canvas::Create(scene, "HudCanvas");
    canvas.sortingOrder = 10;
    GameObject& top = scene.CreateGameObject("TopUI", &canvas.gameObject());
    // Anchored to both top corners, so the bar follows the canvas width and keeps its height of
    // 150; the pivot on the top edge makes it hang downwards.
    AddRect(top, {0, 1}, {1, 1}, {0, 150}, {}, {0.5f, 1.0f});
    auto& bar = top.AddComponent<Image>();
    bar.color = Color(0.0f, 0.0f, 0.0f, 0.35f);
    bar.raycastTarget = false;

    // Builds one icon with its label, both hung from the same anchor at a fraction of the bar's
    // width. On a bar 1000 wide, 0.55 puts the anchor at 550 and, with the label's pivot on its
    // left edge, the text starts at 680.
    auto counter = [&](const char* iconName, const char* sprite, const char* textName,
                       float anchorX) {
        GameObject& iconObj = scene.CreateGameObject(iconName, &top);
        AddRect(iconObj, {anchorX, 0.5f}, {anchorX, 0.5f}, {130, 130}, {70, 0});
        // Both icons, the coin's too, take this scale from EffectManager, so a change there
        // resizes the counters as well.
        iconObj.transform().localScale = Vector3::one() * EffectManager::jewelImageOriScale;
        auto& icon = iconObj.AddComponent<Image>();
        icon.sprite = sprite;
        icon.raycastTarget = false;
        // RegisterNativeSpriteSizes walks the catalogue, so a sprite has to be entered before that
        // runs to get its size.
        ResourceCatalogue::AddSprite(sprite);
        GameObject& textObj = scene.CreateGameObject(textName, &top);
        AddRect(textObj, {anchorX, 0.5f}, {anchorX, 0.5f}, {360, 100}, {130, 0}, {0.0f, 0.5f});
        auto& label = textObj.AddComponent<Text>();
        label.fontSize = 52;
        label.alignment = TextAnchor::MiddleLeft;
        label.color = Color::white();
        label.raycastTarget = false;
        return std::pair<GameObject*, Text*>{&iconObj, &label};
    };
    auto [coinIcon, coinText] = counter("CoinIcon", "icon_gold", "CoinText", 0.0f);
    auto [jewelIcon, jewelText] = counter("JewelIcon", "icon_jewel", "JewelText", 0.55f);

    GameObject& createPoint = scene.CreateGameObject("JewelCreatePoint", &canvas.gameObject());
    AddRect(createPoint, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});

    ui.topUI = top.handle();
    ui.coinIcon = coinIcon->handle();
    ui.jewelIcon = jewelIcon->handle();
    ui.coinText = coinText;
    ui.jewelText = jewelText;
    ui.jewelCreatePoint = createPoint.handle();
    // The refreshes follow the label assignments, so that the labels are in place for them.
    ui.RefreshCoinText();
    ui.RefreshJewelText();
    return ui;
}

SoundEffectManager& BuildSoundEffectManager(Scene& scene) {
    ConstructionScope scope(scene);
    GameObject& go = scene.CreateGameObject("SoundEffectManager");
    return go.AddComponent<SoundEffectManager>();
}

EffectManager& BuildEffectManager(Scene& scene, UIControlManager* hud) {
    RegisterEffectTemplates(scene);
    ConstructionScope scope(scene);
    GameObject& managerObj = scene.CreateGameObject("EffectManager");
    auto& m = managerObj.AddComponent<EffectManager>();
    // These fields hold template names, not objects, so each must be a name that
    // RegisterEffectTemplates has registered.
    m.prefabPortalBlueEffect = kPortalBlue;
    m.prefabMuzzleSpikyPurpleEffect = kMuzzleSpikyPurple;
    m.prefabMuzzleRoundPurpleEffect = kMuzzleRoundPurple;
    m.prefabSwirlyAuraBlueEffect = kSwirlyAuraBlue;
    m.prefabSparkleGreenEffect = kSparkleGreen;
    m.prefabCircle = kCircle;
    m.prefabCriticalEffect = kCritical;
    m.prefabIngameTextEffect = kIngameText;
    m.prefabGoldEffect = kGoldText;
    m.prefabDiamondEffect = kDiamondFly;
    m.prefabGoldFlyEffect = kGoldFly;
    m.prefabFastEffect = kFast;
    m.prefabRefreshBallsEffect = kRefreshBalls;
    m.prefabNovaRedEffect = kNovaRed;
    m.prefabClusterRocketRedEffect = kClusterRocketRed;
    m.prefabExplosionEffect = kExplosion;
    m.prefabTextEffect = kTextBanner;
    m.prefabTextEffectWithBlocker = kTextBannerWithBlocker;

    // Banners and flying icons lie above every other interface.
    Canvas& canvas = Canvas::Create(scene, "EffectCanvas");
    // 100 against the HudCanvas's 10 keeps a flying icon visible over the counter it lands on.
    canvas.sortingOrder = 100;
    GameObject& root = scene.CreateGameObject("EffectRoot", &canvas.gameObject());
    // Fills the canvas. DumpBannerList looks for banners among this object's direct children, so a
    // banner parented elsewhere is not listed.
    AddRect(root, {0, 0}, {1, 1}, {0, 0});
    m.effectRoot = root.handle();

    GameObject& world = scene.CreateGameObject("EffectWorld");
    GameObject& background = scene.CreateGameObject("Background", &world);
    GameObject& circleRoot = scene.CreateGameObject("CircleRoot", &world);
    m.background = background.handle();
    m.circleRoot = circleRoot.handle();
    m.effectPool = &PoolManager::CreatePool("Effect", {}, 0, &world);

    // The handles are copied once: a HUD built afterwards is not picked up, and with null both
    // fields keep their defaults.
    if (hud) {
        m.jewelImage = hud->jewelIcon;
        m.coinImage = hud->coinIcon;
    }
    return m;
}
