#include "battle/ball.h"

#include "battle/cell.h"
#include "battle/constants.h"
#include "battle/game_manager.h"
#include "battle/player.h"
#include "model/enums_battle.h"
#include "model/game_utils.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_2d.h"
#include "platform/ui/sprite_renderer.h"
#include "shell/effect_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"

namespace {

// The hit's tag as text, without copying it.
template <class Tag>
std::string_view TagText(const Tag& tag) {
    if constexpr (requires { tag.view(); }) {
        return tag.view();
    } else {
        return std::string_view(tag);
    }
}

// d reflected about the unit normal n.
Vector3 Reflect(Vector3 d, Vector2 n) {
    const float f = -2.0f * (n.x * d.x + n.y * d.y);
    return {n.x * f + d.x, n.y * f + d.y, 0.0f};
}

}  // namespace

void Ball::Awake() {
    if (!spr) spr = GetComponent<SpriteRenderer>();
}

void Ball::OnEnable() {
    // A pool reuse gives the sprite a fresh handle.
    if (!spr) spr = GetComponent<SpriteRenderer>();
}

void Ball::SetPower(int p, int r) {
    power = p;
    rank = r;
    if (SpriteRenderer* s = spr.Live()) {
        s->color = GameUtils::GetPowerColorByRank(r);
    }
}

void Ball::Fire() {
    if (SpriteRenderer* s = spr.Live()) s->SetEnabled(false);
    if (showRoutine_) StopRoutine(showRoutine_);
    showRoutine_ = Invoke([this] { ShowSpr(); }, kShowDelay);
}

void Ball::ShowSpr() {
    showRoutine_ = {};
    if (SpriteRenderer* s = spr.Live()) s->SetEnabled(true);
}

void Ball::ResetState() {
    if (showRoutine_) StopRoutine(showRoutine_);
    showRoutine_ = {};
    power = 1;
    rank = 1;
    Speed = 0.0f;
    Direction = {};
    listed = false;
    transform().localRotation = 0.0f;
    transform().localScale = Vector3::one();
    if (SpriteRenderer* s = spr.Live()) {
        s->SetEnabled(true);
        s->color = Color::white();
    }
}

void Ball::OnDisable() {
    // Its routines stop with it; forget the pending show so a reuse starts clean.
    showRoutine_ = {};
}

void Ball::PhysicsStep(float dt) {
    // Most steps have no bullet weapon on: the flags first, the colour draw only then.
    if (GameManager::isStrengthen || GameManager::isSprayedBullet ||
        GameManager::isPenetrationBullet) {
        Color weapon;
        if (Player::WeaponColor(weapon)) {
            if (SpriteRenderer* s = spr.Live()) s->color = weapon;
        }
    }

    GameObject& go = gameObject();
    Transform& t = go.transform();
    // A ball at the root (the usual case) is its local position: no parent walk.
    const bool atRoot = go.parent() == nullptr;
    Vector3 pos = (atRoot ? t.localPosition : t.position()) + Direction * dt * Speed;
    if (atRoot) {
        t.localPosition = pos;
    } else {
        t.SetPosition(pos);
    }

    const RaycastHit2D hit =
        Physics2D::Raycast(pos.xy(), Direction.xy(), Speed * dt * kLookAhead, kRayLayerMask);
    if (!hit) return;

    bool comesBack = false;
    Vector2 normal = hit.normal;
    if (TagText(hit.tag) == Constants::Hitable) {
        Cell* cell = hit.collider->gameObject().GetComponent<Cell>();
        if (cell) {
            cell->BallHit(*this);
            if (cell->blockTrait == BlockTrait::Maelstorm) {
                if (auto* sound = SoundEffectManager::Instance()) sound->PlayMaelstorm();
                if (auto* fx = EffectManager::Instance()) fx->ShowMuzzleRoundPurpleEffect(pos);
                comesBack = true;
            }
            if (GameManager::isStrengthen) {
                if (auto* sound = SoundEffectManager::Instance()) sound->PlayStrengthenBullet();
                if (auto* fx = EffectManager::Instance()) fx->ShowMuzzleSpikyPurpleEffect(pos);
            }
        }
    } else if (TagText(hit.tag) == Constants::Floor) {
        comesBack = true;
    } else if (TagText(hit.tag) == Constants::Side) {
        if (hit.point.y < Player::topEnd - kSideSnapMargin) {
            t.SetPosition(Vector3(hit.point.x, hit.point.y, 0.0f));
        }
        // Either wall: only the horizontal part turns.
        normal = Vector2(1.0f, 0.0f);
    }

    // The return comes last, so nothing touches the ball once it is back in the pool.
    if (comesBack) {
        ReturnToShooter();
        return;
    }

    Direction = Reflect(Direction, normal);
    // Never (nearly) level, or a ball could cross the field for ever; 0 goes up.
    if (std::fabs(Direction.y) < kMinVertical) {
        Direction.y = Direction.y < 0.0f ? -kMinVertical : kMinVertical;
    }
}

void Ball::ReturnToShooter() {
    HitFloor.Emit(this);
}
