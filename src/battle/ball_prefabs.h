#pragma once
// The shooter's templates: the ball, the trajectory dot and the shooter.

class GameObject;
class Scene;

GameObject& BuildBall(Scene& scene, GameObject* parent);
GameObject& BuildTrajectoryDot(Scene& scene, GameObject* parent);
// The shooter object "Player" with its turret "Head", badge "RankBg" and
// ball counter "BallsText"; the caller sets its walls, ends and manager.
GameObject& BuildPlayer(Scene& scene, GameObject* parent);
// Registers "Ball" and "TrajectoryDot" with the scene.
void RegisterBallPrefabs(Scene& scene);
