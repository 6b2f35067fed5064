/*
 * Creates the objects a battle plays in and returns the manager that ties them together. Sprites,
 * templates and block types are registered first, then the camera, field, manager, shooter, input
 * and HUD are created, and finally the manager's references are filled in. The GameManager
 * component is created before the player because the player keeps a handle to it, and the player
 * before the input for the same reason. Sizes and positions of the walls and lines are not settled
 * here; the manager receives their handles.
 */
#include "battle/battle_scene.h"

#include "battle/ball_prefabs.h"
#include "battle/cell.h"
#include "battle/constants.h"
#include "battle/deco.h"
#include "battle/game_manager.h"
#include "battle/input_manager.h"
#include "battle/insignia_count.h"
#include "battle/player.h"
#include "model/enums_battle.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/physics/collider_2d.h"
#include "platform/pool/object_pool.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"
#include "shell/sprite_manager.h"

namespace {
// Sprites drawn at a world size of their own, so the field's scales give
// their sizes in steps.
SpriteRenderer& AddSprite(GameObject& go, const std::string& sprite, Vector2 size, int order,
                          Color color = Color::white()) {
    // Sliced mode makes size the drawn width and height, independent of the art's pixel size. A
    // size of 1 by 1 therefore lets the object's scale stand directly for its extent.
    auto& r = go.AddComponent<SpriteRenderer>();
    r.sprite = sprite;
    r.drawMode = SpriteRenderer::DrawMode::Sliced;
    r.size = size;
    r.sortingOrder = order;
    r.color = color;
    return r;
}

// The tag tells the walls apart: the bottom one is tagged as floor, the left and right ones as
// sides, and the top one stays untagged. The collider is added without a size or position being
// set.
GameObject& Wall(Scene& scene, GameObject* parent, const char* name, std::string_view tag) {
    GameObject& go = scene.CreateGameObject(name, parent);
    go.tag = std::string(tag);
    go.AddComponent<BoxCollider2D>();
    return go;
}

// The builder sets only the sorting order, so a rank picture has no sprite until someone assigns
// one.
GameObject& BuildStandbyRank(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("StandbyRank", parent);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.sortingOrder = 100;
    return go;
}

GameObject& BuildStandbyCell(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("StandbyCell", parent);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.sprite = "standby_cell_bg";
    // At 60 the half-transparent cell background stays under the rank pictures at 100 and the
    // count texts at 130, and above the field.
    r.sortingOrder = 60;
    r.color = Color(1.0f, 1.0f, 1.0f, 0.5f);
    return go;
}

// The text is on a child object, which already exists when the InsigniaCount component is added to
// the parent.
GameObject& BuildInsigniaCountTemplate(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("InsigniaCount", parent);
    GameObject& label = scene.CreateGameObject("Text", &go);
    auto& t = label.AddComponent<TextMesh>();
    t.characterSize = 0.8f;
    t.fontSize = 28;
    t.anchor = TextAnchor::MiddleCenter;
    t.alignment = TextAlignment::Center;
    t.sortingOrder = 130;
    go.AddComponent<InsigniaCount>();
    return go;
}

GameObject& BuildDeco(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("Deco", parent);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.drawMode = SpriteRenderer::DrawMode::Sliced;
    r.size = {0.18f, 0.12f};
    // Places the decoration above the backgrounds, which use -30 to -10, and below the two lines
    // at 5.
    r.sortingOrder = 2;
    go.AddComponent<Deco>();
    return go;
}

// Block colours from the weakest band to the strongest.
std::vector<Color> BlockColors() {
    return {Color(0.55f, 0.85f, 0.45f, 1.0f), Color(0.95f, 0.85f, 0.30f, 1.0f),
            Color(0.98f, 0.60f, 0.25f, 1.0f), Color(0.92f, 0.35f, 0.30f, 1.0f),
            Color(0.75f, 0.30f, 0.65f, 1.0f), Color(0.45f, 0.35f, 0.85f, 1.0f)};
}

Text& HudText(Scene& scene, GameObject* parent, const char* name, Vector2 anchor, Vector2 size,
              int fontSize) {
    GameObject& go = scene.CreateGameObject(name, parent);
    auto& rt = go.AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the real size of the text box, and the anchor
    // is given as a fraction of the parent: 0.885 is 88.5 percent of the way up.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.sizeDelta = size;
    auto& t = go.AddComponent<Text>();
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = Color::white();
    return t;
}
}  // namespace

GameManager& BuildBattleScene(Scene& scene) {
    for (const char* sprite :
         {"battle_bg_green", "battle_bg_frame", "battle_line", "standby_cell_bg", "badge_bg"})
        ResourceCatalogue::AddSprite(sprite);
    // Registration comes before the scene objects, and the names stored in brickPrefabs and
    // bossPrefabs at the end refer to block templates.
    RegisterBlockTemplates(scene);
    RegisterBallPrefabs(scene);
    scene.RegisterTemplate("StandbyRank", BuildStandbyRank);
    scene.RegisterTemplate("StandbyCell", BuildStandbyCell);
    scene.RegisterTemplate("InsigniaCount", BuildInsigniaCountTemplate);

    ConstructionScope scope(scene);
    // The camera of the field: size 5, at the origin.
    if (!Camera::FindMain()) {
        GameObject& cam = scene.CreateGameObject("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<Camera>().orthographicSize = 5.0f;
    }

    GameObject& field = scene.CreateGameObject("BattleField");
    GameObject& green = scene.CreateGameObject("BackgroundGreen", &field);
    // The three backgrounds are stacked by sorting order, green at -30, frame at -20 and tone-down
    // at -10, so the order in which they are created does not decide what covers what.
    AddSprite(green, "battle_bg_green", {1.0f, 1.0f}, -30, Color(0.16f, 0.27f, 0.16f, 1.0f));
    GameObject& bg = scene.CreateGameObject("Background", &field);
    AddSprite(bg, "battle_bg_frame", {1.0f, 1.0f}, -20, Color(0.1f, 0.12f, 0.1f, 1.0f));
    GameObject& toneDown = scene.CreateGameObject("BackgroundToneDown", &field);
    AddSprite(toneDown, "battle_bg_tone", {1.0f, 1.0f}, -10);
    GameObject& topLine = scene.CreateGameObject("TopLine", &field);
    AddSprite(topLine, "battle_line", {0.1f, 0.04f}, 5, Color(1.0f, 1.0f, 1.0f, 0.6f));
    GameObject& bottomLine = scene.CreateGameObject("BottomLine", &field);
    AddSprite(bottomLine, "battle_line", {0.1f, 0.04f}, 5, Color(1.0f, 1.0f, 1.0f, 0.6f));
    GameObject& topWall = Wall(scene, &field, "TopWall", "Untagged");
    GameObject& bottomWall = Wall(scene, &field, "BottomWall", Constants::Floor);
    GameObject& leftWall = Wall(scene, &field, "LeftWall", Constants::Side);
    GameObject& rightWall = Wall(scene, &field, "RightWall", Constants::Side);
    // An empty parent whose handle goes to the manager as standbyRankRoot.
    GameObject& standbyRoot = scene.CreateGameObject("StandbyRankRoot", &field);

    GameObject& managerObject = scene.CreateGameObject("GameManager");
    auto& gm = managerObject.AddComponent<GameManager>();

    GameObject& playerObject = BuildPlayer(scene, &field);
    auto* player = playerObject.GetComponent<Player>();
    // The player gets the floor's handle directly, so the walls have to exist by this point.
    player->bottomWall = bottomWall.handle();
    player->gameManager = Handle<GameManager>(&gm);

    GameObject& inputObject = scene.CreateGameObject("InputManager");
    auto& input = inputObject.AddComponent<InputManager>();
    input.player = Handle<Player>(player);

    // The HUD: the stage label and the badge under it.
    Canvas& canvas = Canvas::Create(scene, "BattleCanvas");
    canvas.sortingOrder = 5;
    Text& stageText =
        HudText(scene, &canvas.gameObject(), "StageText", {0.5f, 0.885f}, {700.0f, 150.0f}, 56);
    // The badge starts hidden. Both of its texts are its children, so they appear and disappear
    // with it.
    GameObject& badge = scene.CreateGameObject("ExtraLinesImage", &canvas.gameObject(), false);
    auto& brt = badge.AddComponent<RectTransform>();
    brt.anchorMin = brt.anchorMax = {0.5f, 0.815f};
    brt.sizeDelta = {420.0f, 70.0f};
    auto& badgeImage = badge.AddComponent<Image>();
    badgeImage.sprite = "badge_bg";
    badgeImage.color = Color(0.0f, 0.0f, 0.0f, 0.45f);
    // The badge is only a backdrop and must not take presses meant for what lies behind it.
    badgeImage.raycastTarget = false;
    // Anchors here are fractions of the badge, not of the canvas: the label is centred at 35
    // percent and the value at 80 percent of its 420 width, that is 147 and 336 from its left
    // edge.
    Text& label = HudText(scene, &badge, "ExtraLinesText", {0.35f, 0.5f}, {260.0f, 60.0f}, 30);
    Text& value = HudText(scene, &badge, "ExtraLinesCountText", {0.8f, 0.5f}, {140.0f, 60.0f}, 34);

    gm.player = Handle<Player>(player);
    gm.inputManager = Handle<InputManager>(&input);
    gm.topWall = topWall.handle();
    gm.bottomWall = bottomWall.handle();
    gm.leftWall = leftWall.handle();
    gm.rightWall = rightWall.handle();
    gm.topLine = topLine.handle();
    gm.bottomLine = bottomLine.handle();
    gm.background = bg.handle();
    gm.backgroundToneDown = toneDown.handle();
    gm.backgroundGreen = green.handle();
    gm.stageText = Handle<Text>(&stageText);
    gm.extraLinesImage = Handle<Image>(&badgeImage);
    gm.extraLinesText = Handle<Text>(&label);
    gm.extraLinesCountText = Handle<Text>(&value);
    // Stored as the builder function itself, unlike the blocks below, which the manager knows by
    // template name.
    gm.decoPrefab = BuildDeco;
    gm.standbyRankRoot = standbyRoot.handle();
    // The manager keeps a handle to this pool. The "Blocks" pool on the next line is only created,
    // and its return value is not used.
    gm.pool = Handle<ObjectPool>(&PoolManager::CreatePool("Standby"));
    PoolManager::CreatePool("Blocks");
    gm.cellColors = BlockColors();
    // Names are appended in enum order, so with an empty list to start from, index t holds the
    // template of EnemyType t.
    for (int t = 0; t < GameManager::kBrickTypes; ++t)
        gm.brickPrefabs.push_back(BlockTemplateName(static_cast<EnemyType>(t)));
    // Bosses follow the bricks in EnemyType, so bossPrefabs[0] is the type numbered kBrickTypes,
    // not type 0.
    for (int t = 0; t < GameManager::kBossTypes; ++t)
        gm.bossPrefabs.push_back(
            BlockTemplateName(static_cast<EnemyType>(GameManager::kBrickTypes + t)));
    return gm;
}
