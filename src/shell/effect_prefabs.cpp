/*
 * Builds the battle and interface effects in code and registers each under a name, so the effect
 * manager can create them by that name. Registration stores builder functions; an object tree
 * appears only when a builder runs with a scene and a parent. Each builder makes a root, hangs the
 * visible parts on it or its children, and returns the root for the caller to place. Where a
 * script must change a text or image later, the builder hands it a pointer to that component. The
 * templates must be registered before the first effect is requested.
 */
#include "shell/effect_prefabs.h"

#include <string>

#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"
#include "shell/effect_components.h"
#include "shell/rect_layout.h"

using namespace EffectTemplates;

namespace {

// Drawn above the field's blocks and balls.
constexpr int kEffectSortingOrder = 100;
// Ten above the effect sprites, so a number or word stays readable when an explosion shows at the
// same spot.
constexpr int kTextSortingOrder = 110;

constexpr Color kBannerText{1.0f, 1.0f, 1.0f, 1.0f};
// Mostly transparent: the screen behind the blocking banner dims but stays visible.
constexpr Color kBlockerShade{0.0f, 0.0f, 0.0f, 0.35f};

// The label stretches over its whole parent, so the parent's rectangle decides where the text is
// centred. Both banners use it.
Text& AddLabel(Scene& scene, GameObject& parent, int fontSize, TextAnchor alignment) {
    GameObject& go = scene.CreateGameObject("Text", &parent);
    AddRect(go, {0, 0}, {1, 1}, {0, 0});
    auto& label = go.AddComponent<Text>();
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = kBannerText;
    // A label that took touches would block them across the whole banner, even where the banner's
    // own image lets them through.
    label.raycastTarget = false;
    return label;
}

// A world effect's look: a sprite of `worldSize` units whatever scale the
// manager gives the effect's root (`rootScale`).
SpriteRenderer& AddVisual(Scene& scene, GameObject& root, const char* sprite, Color color,
                          float worldSize, float rootScale,
                          int sortingOrder = kEffectSortingOrder) {
    GameObject& go = scene.CreateGameObject("Visual", &root);
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.sprite = sprite;
    sr.color = color;
    sr.sortingOrder = sortingOrder;
    sr.drawMode = SpriteRenderer::DrawMode::Sliced;
    // Dividing by the root's scale cancels it out. For the red nova, 1.2 / 0.045 gives a side of
    // about 26.67, and the root's 0.045 brings that back to 1.2 units. rootScale must not be zero,
    // and it must match the scale the manager really applies, or the effect shows at the wrong
    // size.
    const float side = worldSize / rootScale;
    sr.size = {side, side};
    return sr;
}

// Returns a builder and creates nothing yet. The root gets no script that ends it, because the
// manager times these effects and hands them back to the pool.
Scene::Template WorldEffect(const char* name, const char* sprite, Color color, float worldSize,
                            float rootScale) {
    // The capture copies the pointers, not the characters, so name and sprite must outlive the
    // registered template. String literals do; a temporary string's buffer would not.
    return [=](Scene& scene, GameObject* parent) -> GameObject& {
        GameObject& root = scene.CreateGameObject(name, parent);
        AddVisual(scene, root, sprite, color, worldSize, rootScale);
        return root;
    };
}

// The icon has no script of its own: the manager moves it and completes the flight.
Scene::Template FlyingIcon(const char* name, const char* sprite) {
    return [=](Scene& scene, GameObject* parent) -> GameObject& {
        GameObject& go = scene.CreateGameObject(name, parent);
        AddRect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80});
        auto& image = go.AddComponent<Image>();
        image.sprite = sprite;
        // Icons cross the interface on their way to a counter and must not swallow taps meant for
        // the buttons below.
        image.raycastTarget = false;
        return go;
    };
}

// A strip across the full width of its parent, 150 high and centred vertically. The background's
// colour is not set here, since it comes with each request to show a banner.
GameObject& BuildTextBanner(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject(kTextBanner, parent);
    AddRect(go, {0, 0.5f}, {1, 0.5f}, {0, 150});
    auto& bg = go.AddComponent<Image>();  // the background; timed banners let touches through
    bg.raycastTarget = false;
    auto& effect = go.AddComponent<TextEffect>();
    effect.text = &AddLabel(scene, go, 56, TextAnchor::MiddleCenter);
    return go;
}

// Two layers: the root covers the whole parent and catches touches, while a child strip, laid out
// like the timed banner, carries the message.
GameObject& BuildTextBannerWithBlocker(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject(kTextBannerWithBlocker, parent);
    AddRect(go, {0, 0}, {1, 1}, {0, 0});
    auto& blocker = go.AddComponent<Image>();  // takes every touch while it shows
    blocker.color = kBlockerShade;
    blocker.raycastTarget = true;
    GameObject& bannerObj = scene.CreateGameObject("Image", &go);
    AddRect(bannerObj, {0, 0.5f}, {1, 0.5f}, {0, 150});
    auto& banner = bannerObj.AddComponent<Image>();
    banner.raycastTarget = false;
    auto& effect = go.AddComponent<TextEffectWithBlocker>();
    // The script gets the strip, not the full-size blocker, so colouring the banner leaves the
    // shade as it is.
    effect.image = &banner;
    effect.text = &AddLabel(scene, bannerObj, 56, TextAnchor::MiddleCenter);
    return go;
}

// Shared by the world-space texts, so they all draw at the same order above the effect sprites.
TextMesh& AddTextMesh(GameObject& go, const char* text, Color color, int fontSize,
                      float characterSize, TextAnchor anchor, TextAlignment alignment) {
    auto& mesh = go.AddComponent<TextMesh>();
    mesh.text = text;
    mesh.color = color;
    mesh.fontSize = fontSize;
    mesh.characterSize = characterSize;
    mesh.anchor = anchor;
    mesh.alignment = alignment;
    mesh.sortingOrder = kTextSortingOrder;
    return mesh;
}

// The wording and colour never vary, so the script is given no pointer to the mesh, unlike the
// in-game text below.
GameObject& BuildCriticalText(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject(kCritical, parent);
    AddTextMesh(go, "CRITICAL!", Color(1.0f, 0.35f, 0.1f), 32, 1.0f, TextAnchor::MiddleCenter,
                TextAlignment::Center);
    go.AddComponent<CriticalEffect>();
    return go;
}

// Starts empty and white; the text and colour are supplied with each show, which is why the script
// needs the mesh.
GameObject& BuildIngameText(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject(kIngameText, parent);
    auto& mesh = AddTextMesh(go, "", Color::white(), 32, 1.0f, TextAnchor::MiddleCenter,
                             TextAlignment::Center);
    go.AddComponent<IngameTextEffect>().text = &mesh;
    return go;
}

GameObject& BuildGoldText(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject(kGoldText, parent);
    // The children's offsets and sizes below are in the root's local units, so this scale shrinks
    // or enlarges icon and number together.
    go.transform().localScale = Vector3::one() * GoldEffect::kShownScale;
    GameObject& iconObj = scene.CreateGameObject("Icon", &go);
    // The icon is 2 wide and centred at -1.2, so it spans -2.2 to -0.2. The number starts at 0 and
    // grows to the right, so a longer amount never runs into the icon.
    iconObj.transform().localPosition = {-1.2f, 0.0f, 0.0f};
    auto& icon = iconObj.AddComponent<SpriteRenderer>();
    icon.drawMode = SpriteRenderer::DrawMode::Sliced;
    icon.size = {2.0f, 2.0f};
    icon.sortingOrder = kTextSortingOrder;
    GameObject& textObj = scene.CreateGameObject("Text", &go);
    auto& mesh = AddTextMesh(textObj, "", Color::white(), 40, 6.0f, TextAnchor::MiddleLeft,
                             TextAlignment::Left);
    auto& effect = go.AddComponent<GoldEffect>();
    effect.text = &mesh;
    // No sprite is chosen here; the script holds the renderer because the same template serves
    // different kinds of reward.
    effect.sprite = &icon;
    return go;
}

GameObject& BuildFastEffect(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject(kFast, parent);
    // With a root scale of 1 the visual's side is simply 2 units; scaling the root would scale the
    // look with it.
    AddVisual(scene, go, "effect_fast", Color(1.0f, 1.0f, 1.0f, 0.6f), 2.0f, 1.0f);
    go.AddComponent<FastEffect>();
    return go;
}

GameObject& BuildRefreshBallsEffect(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject(kRefreshBalls, parent);
    AddVisual(scene, go, "effect_recall", Color(0.4f, 0.8f, 1.0f, 0.6f), 2.5f, 1.0f);
    // Created, never pooled, so it may end itself this way.
    go.AddComponent<ExplosionEffect>();
    return go;
}

}  // namespace

// Each name serves both as the template's key and as the name of the object it builds. A changed
// scale in the manager needs the same change in the second number here.
void RegisterEffectTemplates(Scene& scene) {
    // World effects: the manager sets the root's scale (second number); the
    // look is sized in world units (first number) whatever that scale is.
    scene.RegisterTemplate(kPortalBlue, WorldEffect(kPortalBlue, "effect_portal_blue",
                                                    Color(0.3f, 0.6f, 1.0f, 0.8f), 3.0f, 0.8f));
    scene.RegisterTemplate(kNovaRed, WorldEffect(kNovaRed, "effect_nova_red",
                                                 Color(1.0f, 0.3f, 0.15f, 0.85f), 1.2f, 0.045f));
    scene.RegisterTemplate(kClusterRocketRed,
                           WorldEffect(kClusterRocketRed, "effect_cluster_rocket_red",
                                       Color(1.0f, 0.25f, 0.2f, 1.0f), 0.3f, 0.07f));
    scene.RegisterTemplate(kSparkleGreen, WorldEffect(kSparkleGreen, "effect_sparkle_green",
                                                      Color(0.3f, 1.0f, 0.4f, 0.85f), 0.6f, 0.04f));
    scene.RegisterTemplate(kSwirlyAuraBlue,
                           WorldEffect(kSwirlyAuraBlue, "effect_swirly_aura_blue",
                                       Color(0.35f, 0.7f, 1.0f, 0.85f), 0.6f, 0.025f));
    scene.RegisterTemplate(kMuzzleRoundPurple,
                           WorldEffect(kMuzzleRoundPurple, "effect_muzzle_round_purple",
                                       Color(0.7f, 0.3f, 1.0f, 0.9f), 0.4f, 0.25f));
    scene.RegisterTemplate(kMuzzleSpikyPurple,
                           WorldEffect(kMuzzleSpikyPurple, "effect_muzzle_spiky_purple",
                                       Color(0.8f, 0.35f, 1.0f, 0.9f), 0.35f, 0.035f));
    scene.RegisterTemplate(kExplosion, WorldEffect(kExplosion, "effect_explosion",
                                                   Color(1.0f, 0.6f, 0.1f, 0.9f), 0.9f, 0.05f));
    // Equal numbers give a visual of side 1 in local units, so the root's scale is directly the
    // circle's width in world units.
    scene.RegisterTemplate(
        kCircle, WorldEffect(kCircle, "effect_circle", Color(1.0f, 1.0f, 1.0f, 0.5f), 0.5f, 0.5f));
    scene.RegisterTemplate(kCritical, BuildCriticalText);
    scene.RegisterTemplate(kIngameText, BuildIngameText);
    scene.RegisterTemplate(kGoldText, BuildGoldText);
    scene.RegisterTemplate(kDiamondFly, FlyingIcon(kDiamondFly, "icon_jewel"));
    scene.RegisterTemplate(kGoldFly, FlyingIcon(kGoldFly, "icon_gold"));
    scene.RegisterTemplate(kFast, BuildFastEffect);
    scene.RegisterTemplate(kRefreshBalls, BuildRefreshBallsEffect);
    scene.RegisterTemplate(kTextBanner, BuildTextBanner);
    scene.RegisterTemplate(kTextBannerWithBlocker, BuildTextBannerWithBlocker);
    // Covers every sprite name the builders above assign. A template with a new sprite needs its
    // name added here as well.
    for (const char* sprite :
         {"effect_portal_blue", "effect_nova_red", "effect_cluster_rocket_red",
          "effect_sparkle_green", "effect_swirly_aura_blue", "effect_muzzle_round_purple",
          "effect_muzzle_spiky_purple", "effect_explosion", "effect_circle", "effect_fast",
          "effect_recall", "icon_jewel", "icon_gold"})
        ResourceCatalogue::AddSprite(sprite);
}
