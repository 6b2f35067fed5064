/*
 * Builds the object trees for the ball, the aiming dot and the shooter in code, and registers the
 * first two as named scene templates. Each builder creates its root under the given parent, adds
 * sprites through one helper, and stores links to the parts in the component that drives them. The
 * sorting orders here are relative, so moving one can put a part behind another.
 */
#include "battle/ball_prefabs.h"

#include "battle/ball.h"
#include "battle/player.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"

namespace {

constexpr const char* kBallSprite = "battle_ball";
constexpr const char* kDotSprite = "battle_aim_dot_ball";
constexpr const char* kTurretSprite = "battle_shooter_turret";
constexpr const char* kBadgeSprite = "battle_shooter_badge";

// Drawn above the blocks (sorting 0 to 30) and under the effects.
constexpr int kDotOrder = 40;
constexpr int kBallOrder = 50;
constexpr int kShooterOrder = 60;

// The sprite name goes to the catalogue before a renderer uses it. The returned reference lets a
// caller keep a link to the renderer.
SpriteRenderer& AddSprite(GameObject& go, const char* sprite, int order) {
    ResourceCatalogue::AddSprite(sprite);
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.sprite = sprite;
    sr.sortingOrder = order;
    return sr;
}

}  // namespace

GameObject& BuildBall(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("Ball", parent);
    SpriteRenderer& sr = AddSprite(go, kBallSprite, kBallOrder);
    Ball& ball = go.AddComponent<Ball>();
    // Ball looks for its renderer only while this handle is empty, so setting it here spares the
    // lookup.
    ball.spr = &sr;
    return go;
}

GameObject& BuildTrajectoryDot(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("TrajectoryDot", parent);
    go.transform().localScale = Vector3(0.12f, 0.12f, 1.0f);
    AddSprite(go, kDotSprite, kDotOrder);
    return go;
}

GameObject& BuildPlayer(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("Player", parent);
    Player& player = go.AddComponent<Player>();

    GameObject& badge = scene.CreateGameObject("RankBg", &go);
    badge.transform().localScale = Vector3(0.9f, 0.9f, 1.0f);
    AddSprite(badge, kBadgeSprite, kShooterOrder);
    player.playerRankBg = badge.handle();

    // The turret turns about the shooter's centre; its barrel sticks out of the badge.
    GameObject& head = scene.CreateGameObject("Head", &go);
    // The handle points at the empty pivot, not at the barrel: turning Head swings the barrel
    // around the shooter with its offset intact.
    player.playerHead = head.handle();
    GameObject& barrel = scene.CreateGameObject("Barrel", &head);
    barrel.transform().localPosition = Vector3(0.0f, 0.5f, 0.0f);
    barrel.transform().localScale = Vector3(0.28f, 0.6f, 1.0f);
    // 60 - 1 = 59 puts the barrel behind the badge at 60 but still in front of the balls at 50.
    AddSprite(barrel, kTurretSprite, kShooterOrder - 1);

    GameObject& counter = scene.CreateGameObject("BallsText", &go);
    counter.transform().localPosition = Vector3(0.9f, 0.1f, 0.0f);
    auto& text = counter.AddComponent<TextMesh>();
    text.anchor = TextAnchor::MiddleLeft;
    text.fontSize = 32;
    text.characterSize = 0.9f;
    text.sortingOrder = kShooterOrder + 2;
    player.nRemainingBalls = &text;
    return go;
}

void RegisterBallPrefabs(Scene& scene) {
    scene.RegisterTemplate("Ball", BuildBall);
    scene.RegisterTemplate("TrajectoryDot", BuildTrajectoryDot);
}
