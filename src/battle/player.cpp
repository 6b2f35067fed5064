#include "battle/player.h"

#include "battle/ball.h"
#include "platform/pool/object_pool.h"

void Player::SetUpTrajectoryDots() {}
void Player::SetUpBalls() {
    balls.clear();
}
void Player::SetUpNewBalls() {
    newBalls.clear();
}
void Player::AddBall(int, int) {}
void Player::SetOutOfAmmoText() {}
void Player::StartTurn() {}
void Player::SubscribeToInputManager() {
    isSubscribed = true;
}
void Player::UnsubscribeToInputManager() {
    isSubscribed = false;
}
void Player::StartFiring(Vector3) {}
void Player::Fire(Vector3, Vector3) {}
void Player::EndFiring(Vector3) {}
void Player::OnBallHitWall(Ball*) {}
void Player::SetNRemainingBalls(int) {}
void Player::EndTurn() {
    TurnEnded.Emit();
}
void Player::RefreshPalyerHead(float) {}
void Player::SetTrajectoryPoints(Vector3, Vector2, float) {}
void Player::RemoveAllBallsByForce() {}
void Player::DestroyAllBalls() {
    balls.clear();
}
void Player::RemoveAllDots() {}
float Player::ShotAngle(Vector3) const {
    return 90.0f;
}
bool Player::IsCancelledAim(Vector3) const {
    return true;
}
bool Player::WeaponColor(Color&) {
    return false;
}
void Player::ResetStatics() {
    topEnd = 0.0f;
    isBallSpawnComplete = false;
    isBallSpawning = false;
}
void Player::Awake() {}
void Player::Update() {}
void Player::FixedUpdate() {}
void Player::OnDisable() {}
Routine Player::processSpawnBalls() {
    co_return;
}
ObjectPool& Player::BallPool() {
    return PoolManager::CreatePool(kBallPoolName);
}
void Player::SetCounterText(int) {}
