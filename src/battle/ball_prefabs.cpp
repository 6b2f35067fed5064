#include "battle/ball_prefabs.h"

#include "battle/ball.h"
#include "battle/player.h"
#include "platform/core/scene.h"

GameObject& BuildBall(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("Ball", parent);
    go.AddComponent<Ball>();
    return go;
}
GameObject& BuildTrajectoryDot(Scene& scene, GameObject* parent) {
    return scene.CreateGameObject("TrajectoryDot", parent);
}
GameObject& BuildPlayer(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("Player", parent);
    go.AddComponent<Player>();
    return go;
}
void RegisterBallPrefabs(Scene& scene) {
    scene.RegisterTemplate("Ball", BuildBall);
    scene.RegisterTemplate("TrajectoryDot", BuildTrajectoryDot);
}
