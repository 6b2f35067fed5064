/*
 * Runs the shooter: it loads balls from a pool, aims with a row of dots, fires volleys and steps
 * the balls in flight. AddBall puts a ball in both `balls` and `newBalls`. Swipe events lead to
 * Fire, which stores the aim and starts processSpawnBalls unless it is running; that routine
 * releases `newBalls` one by one and loops over turns until the game ends. FixedUpdate moves the
 * balls, and OnBallHitWall takes them out of play. A ball's `listed` flag tells whether it is
 * still in play, and the methods test it before acting.
 */
#include "battle/player.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "battle/ball.h"
#include "battle/game_manager.h"
#include "battle/input_manager.h"
#include "model/game_utils.h"
#include "model/localization_text.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/pool/object_pool.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"
#include "shell/effect_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"
#include "shell/tutorial_manager.h"

namespace {

Color PowerColor(int rank) {
    return GameUtils::GetPowerColorByRank(rank);
}

// A live ball without a type check: a handle made from a ball resolves to
// that ball or, once it is destroyed or reissued, to nothing.
Ball* Resolve(const Handle<Ball>& h) {
    Object* o = ObjectRegistry::Resolve(h.id());
    return o && !o->destroyed() ? static_cast<Ball*>(o) : nullptr;
}

// Fire passes each dot through here on every accepted aim, so dots already in the right state are
// left alone.
void SetShown(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

}  // namespace

// ------------------------------------------------------------ set-up

void Player::Awake() {
    BallPool();
}

// The handle caches the pool; if that pool is gone, it is requested again by name.
ObjectPool& Player::BallPool() {
    if (ObjectPool* pool = ballPool_.Live()) return *pool;
    ObjectPool& pool = PoolManager::CreatePool(kBallPoolName);
    ballPool_ = &pool;
    return pool;
}

void Player::SetUpTrajectoryDots() {
    Scene& scene = gameObject().scene();
    // The count is compared as a float, so 7.5 would give eight dots, 0 to 7.
    for (int i = 0; static_cast<float>(i) < numberOfDots; ++i) {
        GameObject* dot = scene.Instantiate(dotTemplate, ballRoot.Live());
        if (!dot) return;  // logged by the scene
        Vector3& s = dot->transform().localScale;
        s = s * BallScale;
        dot->transform().SetPosition(Vector3::zero());
        dot->SetActive(false);
        trajectoryDots.push_back(dot->handle());
    }
}

void Player::SetUpBalls() {
    // Forgets the handles without returning the balls to the pool; DestroyAllBalls is the one that
    // does both.
    balls.clear();
}

void Player::SetUpNewBalls() {
    newBalls.clear();
}

void Player::AddBall(int p, int r) {
    // The latest ball's rank becomes the colour of the counter and the dots when no weapon colour
    // applies.
    power = p;
    rank = r;
    if (TextMesh* text = nRemainingBalls.Live()) text->color = PowerColor(r);

    GameObject* go = BallPool().Spawn(ballTemplate, ballRoot.Live());
    Ball* ball = go ? go->GetComponent<Ball>() : nullptr;
    if (!ball) return;  // no template: logged by the pool
    // A pooled ball may come back from an earlier life, so its state is reset before anything is
    // set on it.
    ball->ResetState();
    if (ball->HitFloor.listenerCount() == 0) {
        // Once per ball object: the pool keeps the listener for its later lives.
        ball->HitFloor.Connect(*this, [this](Ball* b) { OnBallHitWall(b); });
    }
    ball->Direction = Vector3::zero();
    ball->Speed = 0.0f;
    const float s = kBallSizeFactor * BallScale;
    go->transform().localScale = Vector3(s, s, s);
    go->transform().SetPosition(transform().position());

    ball->SetPower(p, r);
    ball->listed = true;
    balls.push_back(ball);
    newBalls.push_back(ball);
    totalBallsCount += 1;
    // The step's lists get their room here, not inside a fixed step.
    if (stepScratch_.capacity() < balls.capacity()) stepScratch_.reserve(balls.capacity());
    // Comparing capacities makes this list grow when `balls` itself has grown, not with each ball
    // added.
    if (returnedInStep_.capacity() < balls.capacity()) returnedInStep_.reserve(balls.capacity());
}

// ------------------------------------------------------------ counter

void Player::SetCounterText(int n) {
    TextMesh* text = nRemainingBalls.Live();
    if (!text) return;
    // Sixteen characters hold the "x" and the longest 32-bit number, 11 characters with its sign.
    // No terminator is needed, as the text is assigned from a pointer range.
    char buf[16];
    buf[0] = 'x';
    auto res = std::to_chars(buf + 1, buf + sizeof buf, n);
    text->text.assign(buf, res.ptr);
}

void Player::SetNRemainingBalls(int n) {
    SetCounterText(n);
}

void Player::SetOutOfAmmoText() {
    if (TextMesh* text = nRemainingBalls.Live()) {
        text->text = "<color=red>" + LocalizationText::GetText("OUT_OF_AMMO") + "</color>";
    }
}

void Player::StartTurn() {
    if (SoundEffectManager::HasInstance()) SoundEffectManager::Instance()->PlayReload();
    SetCounterText(static_cast<int>(newBalls.size()));
    Transform& t = transform();
    Vector3 pos = t.position();
    const float margin = t.localScale.x;
    // With edges at -5 and 5 and a margin of 1, x is kept within -4 to 4. The inner max covers a
    // screen narrower than two margins, since std::clamp requires its low bound not to exceed its
    // high one.
    pos.x = std::clamp(pos.x, ScreenRect.xMin() + margin,
                       std::max(ScreenRect.xMin() + margin, ScreenRect.xMax() - margin));
    pos.z = 0.0f;
    t.SetPosition(pos);
}

void Player::Update() {
    // The colour is worked out anew each frame, so a bullet flag switched on or off shows without
    // any call to the player.
    TextMesh* text = nRemainingBalls.Live();
    if (!text) return;
    Color weapon;
    text->color = WeaponColor(weapon) ? weapon : PowerColor(rank);
}

// ------------------------------------------------------------ input

void Player::SubscribeToInputManager() {
    // Set before the refresh, so that whatever the buttons derive from the subscription is
    // current.
    isSubscribed = true;
    // The weapon buttons and the aiming toggle show whether they are usable.
    if (GameManager* gm = gameManager.Live()) gm->RefreshButtonColors();
    // Dropping the old connections first keeps a repeated subscription from handling each swipe
    // twice.
    swipeStarted_.Disconnect();
    swipe_.Disconnect();
    swipeEnded_.Disconnect();
    swipeStarted_ =
        InputManager::OnSwipeStarted.Connect(*this, [this](Vector3 p) { StartFiring(p); });
    swipe_ = InputManager::OnSwipe.Connect(*this, [this](Vector3 a, Vector3 p) { Fire(a, p); });
    swipeEnded_ = InputManager::OnSwipeEnded.Connect(*this, [this](Vector3 v) { EndFiring(v); });
}

void Player::UnsubscribeToInputManager() {
    isSubscribed = false;
    if (GameManager* gm = gameManager.Live()) gm->RefreshButtonColors();
    swipeStarted_.Disconnect();
    swipe_.Disconnect();
    swipeEnded_.Disconnect();
}

// Gathers the dots at the shooter; the next accepted Fire spreads them along the aim.
void Player::StartFiring(Vector3 /*startPoint*/) {
    const Color tint = PowerColor(rank);
    const Vector3 at = transform().position();
    for (const Handle<GameObject>& h : trajectoryDots) {
        GameObject* dot = h.Live();
        if (!dot) continue;
        dot->transform().SetPosition(at);
        SetShown(dot, true);
        if (auto* s = dot->GetComponent<SpriteRenderer>()) s->color = tint;
    }
}

bool Player::IsCancelledAim(Vector3 aim) const {
    // The negated comparison below also refuses a NaN length, which a plain "less than" test would
    // let through.
    const float sqr = aim.x * aim.x + aim.y * aim.y;
    // A zero aim has no direction: it must not turn into a 12 degree shot.
    if (!(sqr > 1e-12f)) return true;
    // Rounding can push the ratio slightly past 1, where acos has no result. With turnOffRotation
    // at 10, an aim 5 degrees above the horizontal is 85 from straight up, beyond the limit of 80,
    // and is cancelled.
    const float cosUp = std::clamp(aim.y / std::sqrt(sqr), -1.0f, 1.0f);
    const float fromUp = std::acos(cosUp) * Mathf::Rad2Deg;
    return fromUp > 90.0f - turnOffRotation;
}

// Keeps shots from running too flat: with offsetRotation at 12, an aim of 5 degrees becomes 12 and
// one of 175 becomes 168.
float Player::ShotAngle(Vector3 aim) const {
    const float angle = std::atan2(aim.y, aim.x) * Mathf::Rad2Deg;
    return std::clamp(angle, offsetRotation, 180.0f - offsetRotation);
}

void Player::Fire(Vector3 aim, Vector3 /*startPoint*/) {
    if (TutorialManager::HasInstance()) {
        TutorialManager* tm = TutorialManager::Instance();
        tm->CheckAndCompleteTutorial(TutorialType::ShootA_7);
        tm->CheckAndCompleteTutorial(TutorialType::TouchToStart_9);
    }
    if (GameManager::isOutOfAmmo) return;
    if (IsCancelledAim(aim)) {
        for (const Handle<GameObject>& h : trajectoryDots) SetShown(h.Live(), false);
        if (EffectManager::HasInstance()) EffectManager::Instance()->RemoveCircleEffect();
        return;
    }
    // Stored after the cancel check, so a running volley follows the last accepted aim. Moving the
    // pointer steers the balls not yet released, and a cancelled aim does not stop them.
    currentMovement = aim;
    for (const Handle<GameObject>& h : trajectoryDots) SetShown(h.Live(), true);
    const float angle = ShotAngle(aim);
    RefreshPalyerHead(angle);
    SetTrajectoryPoints(transform().position(), Vector2(aim.x, aim.y), angle);
    // One routine serves all turns, so a second start during a volley would release the same
    // `newBalls` twice.
    if (!isBallSpawning) stream_ = StartRoutine(processSpawnBalls());
}

// Hides the aiming aids and leaves the stream running: letting go does not end the volley.
void Player::EndFiring(Vector3 /*vector*/) {
    if (EffectManager::HasInstance()) EffectManager::Instance()->RemoveCircleEffect();
    for (const Handle<GameObject>& h : trajectoryDots) SetShown(h.Live(), false);
}

void Player::RefreshPalyerHead(float angle) {
    // The head's unrotated pose stands for 90 degrees, straight up; a shot at 120 turns it by 30.
    if (GameObject* head = playerHead.Live()) head->transform().localRotation = angle - 90.0f;
}

// Places the dots at equal distances along the clamped angle and folds those beyond a side wall
// back inside. `mirrors` counts folded dots, not bounces: once it reaches kMaxDotMirrors the
// remaining dots are hidden.
void Player::SetTrajectoryPoints(Vector3 origin, Vector2 direction, float angle) {
    const float rad = angle * Mathf::Deg2Rad;
    const float c = std::cos(rad), s = std::sin(rad);
    const float turn = std::atan2(direction.y, direction.x) * Mathf::Rad2Deg;
    float d = kDotSpacing;
    int mirrors = 0;
    bool aboveTop = false;
    for (const Handle<GameObject>& h : trajectoryDots) {
        GameObject* dot = h.Live();
        // A dead dot is passed over without advancing `d`, so the visible row keeps its even
        // spacing.
        if (!dot) continue;
        if (mirrors >= kMaxDotMirrors || aboveTop) {
            SetShown(dot, false);
            continue;
        }
        Vector3 p(origin.x + d * c, origin.y + d * s, 0.0f);
        if (p.y > topEnd) {
            // d stops growing here, so every later dot is above the wall as well.
            aboveTop = true;
            SetShown(dot, false);
            continue;
        }
        if (p.x < leftEnd) {
            p.x = 2.0f * leftEnd - p.x;
            mirrors += 1;
        } else if (p.x > rightEnd) {
            // With the wall at 3, a dot at 3.4 lands at 2 * 3 - 3.4 = 2.6, as far inside as it was
            // outside.
            p.x = 2.0f * rightEnd - p.x;
            mirrors += 1;
        }
        dot->transform().SetPosition(p);
        SetShown(dot, true);
        dot->transform().SetRotation(turn);
        Color weapon;
        if (WeaponColor(weapon)) {
            if (auto* sr = dot->GetComponent<SpriteRenderer>()) sr->color = weapon;
        }
        d += kDotSpacing;
    }
}

// On false `out` is left untouched, and callers keep a colour of their own.
bool Player::WeaponColor(Color& out) {
    const bool st = GameManager::isStrengthen;
    const bool sp = GameManager::isSprayedBullet;
    const bool pe = GameManager::isPenetrationBullet;
    if (!st && !sp && !pe) return false;
    SpriteManager* sm = SpriteManager::HasInstance() ? SpriteManager::Instance() : nullptr;
    if (!sm) return false;
    // The full mix is tested before the pairs and the pairs before the single flags, because a
    // pair's test is also true for the full mix.
    if (st && sp && pe) {
        out = sm->GetAllMixedBulletColor();
    } else if (st && sp) {
        out = sm->GetStrengthenSprayedBulletColor();
    } else if (st && pe) {
        out = sm->GetExplosiveStrengthenBulletColor();
    } else if (st) {
        out = sm->GetStrengthenColor();
    } else if (sp && pe) {
        out = sm->GetExplosiveSprayedBulletColor();
    } else if (sp) {
        out = sm->GetSprayedBulletColor();
    } else {
        out = sm->GetExplosiveBulletColor();
    }
    return true;
}

// ------------------------------------------------------------ volley stream

Routine Player::processSpawnBalls() {
    for (;;) {
        isBallSpawnComplete = false;
        isBallSpawning = true;
        if (GameManager* gm = gameManager.Live()) gm->InitTimer();
        // Read once per volley, so all its balls leave from one point even if the shooter moves
        // meanwhile.
        const Vector3 origin = transform().position();

        // Walked by index with the size read anew, because AddBall can append during a wait and
        // invalidate iterators. Balls appended that way are released in this volley too.
        for (size_t i = 0; i < newBalls.size(); ++i) {
            // Worked out per ball rather than per volley, which is what lets a held pointer steer
            // the stream.
            const float angle = ShotAngle(currentMovement) * Mathf::Deg2Rad;
            const Vector3 dir(std::cos(angle), std::sin(angle), 0.0f);
            if (Ball* ball = newBalls[i].Live(); ball && ball->listed) {
                ball->transform().SetPosition(origin);
                ball->gameObject().SetActive(true);
                ball->Direction = dir;
                ball->Speed = Speed;
            }
            // A volley of 5 counts down from x4 at the first ball to x0 at the last.
            SetNRemainingBalls(static_cast<int>(newBalls.size() - i - 1));
            if (Ball* ball = newBalls[i].Live(); ball && ball->listed) ball->Fire();
            if (GameManager* gm = gameManager.Live()) gm->CheckAndCreateNewLine(false);
            // The hold only waits when the grid is held up: a wait always costs a frame.
            if (!GridReady()) co_await WaitUntil([this] { return GridReady(); });
            co_await WaitSeconds(SpawnFrequency);
        }

        // Both flags change before EndTurn, so listeners of TurnEnded find the volley finished. If
        // play goes on, the loop raises isBallSpawning again without a wait in between.
        isBallSpawnComplete = true;
        isBallSpawning = false;
        EndTurn();
        // Looked up afresh, since the waits and the TurnEnded listeners may have outlived an
        // earlier pointer.
        GameManager* gm = gameManager.Live();
        // Without a manager (tools, tests) the volley just loaded decides.
        if (gm ? gm->EnableGameOver() : newBalls.empty()) co_return;
        StartTurn();
        if (gm) {
            gm->MoveRankToStandbyPos();
            gm->MoveAllStandbyRanks();
        }
    }
}

// Without a manager there is no grid to wait for, so the stream is never held up.
bool Player::GridReady() const {
    GameManager* gm = gameManager.Live();
    return !gm || gm->timerForMoveGridHolding <= kMaxGridHoldSeconds;
}

void Player::EndTurn() {
    TurnEnded.Emit();
}

// ------------------------------------------------------------ balls

void Player::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    // Step a copy: a return, or a game over, changes `balls` under the walk.
    stepScratch_.assign(balls.begin(), balls.end());
    // Tells OnBallHitWall to put off the despawn and the list change until the walk has ended.
    stepping_ = true;
    // Thousands of balls do not stay in cache between steps: each ball is
    // fetched a few balls ahead (the registry look-up only, no read of the
    // ball), and its object's transform nearer still. Hints only, and only
    // for lists too long to stay in cache.
    constexpr size_t kAheadBall = 8, kAheadObject = 4, kFetchFrom = 256;
    const size_t n = stepScratch_.size();
    // Zero turns both look-aheads off, as no index is below it. A list of 100 fetches nothing; one
    // of 300 fetches balls ahead up to i = 291.
    const size_t fetched = n >= kFetchFrom ? n : 0;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAheadBall < fetched) {
            if (const Object* next = ObjectRegistry::Resolve(stepScratch_[i + kAheadBall].id())) {
                __builtin_prefetch(next);
                __builtin_prefetch(reinterpret_cast<const char*>(next) + 64);
            }
        }
        if (i + kAheadObject < fetched) {
            if (const Object* o = ObjectRegistry::Resolve(stepScratch_[i + kAheadObject].id())) {
                const Transform& t = static_cast<const Ball*>(o)->gameObject().transform();
                __builtin_prefetch(&t);
                __builtin_prefetch(reinterpret_cast<const char*>(&t) + sizeof(Transform));
            }
        }
        Ball* ball = Resolve(stepScratch_[i]);
        // A ball taken out of play earlier in this same walk is still in the copy, and this check
        // skips it.
        if (!ball || !ball->listed) continue;
        ball->PhysicsStep(dt);
    }
    stepping_ = false;
    // Back to the pool from the last returned to the first: each is then the
    // newest child of its parent, so a recall of thousands costs no shifting.
    if (!returnedInStep_.empty()) {
        ObjectPool& pool = BallPool();
        for (auto it = returnedInStep_.rbegin(); it != returnedInStep_.rend(); ++it) {
            if (Ball* ball = Resolve(*it)) pool.Despawn(ball->gameObject());
        }
        returnedInStep_.clear();
    }
    // One pass clears the whole step's returns, however many there were, along with handles whose
    // ball is gone.
    std::erase_if(balls, [](const Handle<Ball>& h) {
        const Ball* b = Resolve(h);
        return !b || !b->listed;
    });
}

void Player::OnBallHitWall(Ball* ball) {
    if (!ball || !ball->listed) return;
    // Cleared at once, so a second report for the same ball stops at the check above and the total
    // rises once per ball.
    ball->listed = false;
    // During a step the ball goes back to the pool only after the walk, so it is hidden here
    // already.
    if (SpriteRenderer* s = ball->spr.Live()) s->SetEnabled(false);
    totalStopedBallsCount += 1;
    // Inside the step walk the list is compacted, and the ball pooled, once
    // the walk is over.
    if (stepping_) {
        returnedInStep_.push_back(ball);
    } else {
        std::erase(balls, Handle<Ball>(ball));
        BallPool().Despawn(ball->gameObject());
    }
    // Both totals run across volleys: after three volleys of 10, they match when the 30th ball
    // returns. Loaded balls not yet fired count as outstanding.
    if (totalBallsCount == totalStopedBallsCount) {
        if (GameManager* gm = gameManager.Live()) gm->CheckGameOver();
    }
}

// Halts the balls at the floor but leaves them listed and unpooled; the totals change when
// OnBallHitWall is called for them.
void Player::RemoveAllBallsByForce() {
    GameObject* floor = bottomWall.Live();
    if (!floor) return;
    const Vector3 at = floor->transform().position();
    for (const Handle<Ball>& h : balls) {
        Ball* ball = Resolve(h);
        if (!ball) continue;
        ball->Speed = 0.0f;
        ball->transform().SetPosition(at);
    }
}

void Player::DestroyAllBalls() {
    // Newest first, as the pool likes them back.
    for (auto it = balls.rbegin(); it != balls.rend(); ++it) {
        Ball* ball = it->Live();
        if (!ball || !ball->listed) continue;
        // Cleared before the despawn, so a step walk in progress skips the ball in its copy. This
        // path bypasses OnBallHitWall, so it neither raises the stopped total nor checks for game
        // over.
        ball->listed = false;
        BallPool().Despawn(ball->gameObject());
    }
    balls.clear();
    newBalls.clear();
}

void Player::RemoveAllDots() {
    for (const Handle<GameObject>& h : trajectoryDots) SetShown(h.Live(), false);
}

void Player::OnDisable() {
    // Hidden, the stream is over for good (its routine stopped with the object).
    stream_ = {};
}

// These values belong to the class and outlive any one player; isBallSpawning left true would keep
// Fire from starting a stream.
void Player::ResetStatics() {
    topEnd = 0.0f;
    isBallSpawnComplete = false;
    isBallSpawning = false;
}
