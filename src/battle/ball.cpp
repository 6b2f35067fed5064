#include "battle/ball.h"

void Ball::SetPower(int p, int r) {
    power = p;
    rank = r;
}
void Ball::Fire() {}
void Ball::ShowSpr() {}
void Ball::PhysicsStep(float) {}
void Ball::ResetState() {
    power = 1;
    rank = 1;
    Speed = 0.0f;
    Direction = {};
}
void Ball::Awake() {}
void Ball::OnDisable() {}
void Ball::ReturnToShooter() {
    HitFloor.Emit(this);
}
