#pragma once
// The shooter: loads each unit's volley, aims by the swipe events, lays out
// the trajectory dots, runs the volley stream and steps its balls.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/signal.h"

class Ball;
class GameManager;
class ObjectPool;
class SpriteRenderer;
class TextMesh;

class Player : public Behaviour {
  public:
    static constexpr std::string_view kBallPoolName = "Balls";
    static constexpr float kDotSpacing = 0.4f;
    static constexpr int kMaxDotMirrors = 4;
    static constexpr float kBallSizeFactor = 0.25f;
    // The grid may be held up this long before the next ball waits for it.
    static constexpr float kMaxGridHoldSeconds = 2.0f;

    // ---- Scene settings
    Handle<GameObject> playerHead;    // the turret, turned to the aim
    Handle<GameObject> playerRankBg;  // the unit badge
    static inline float topEnd = 0.0f;
    float rightEnd = 0.0f;
    float leftEnd = 0.0f;
    Handle<GameObject> bottomWall;
    Handle<GameManager> gameManager;
    std::string ballTemplate = "Ball";
    std::string dotTemplate = "TrajectoryDot";
    Handle<GameObject> ballRoot;  // parent of flying balls; the scene root when unset
    Handle<TextMesh> nRemainingBalls;
    float offsetRotation = 12.0f;
    float turnOffRotation = 2.0f;
    float numberOfDots = 14.0f;

    // ---- State
    std::vector<Handle<GameObject>> trajectoryDots;
    std::vector<Handle<Ball>> balls;     // every ball of the stage not yet back
    std::vector<Handle<Ball>> newBalls;  // the current volley, in launch order
    int totalBallsCount = 0;
    int totalStopedBallsCount = 0;
    int stopedBallsCount = 0;
    Signal<> TurnEnded;
    int power = 1;
    int rank = 1;
    bool isSubscribed = false;
    Rect ScreenRect{};
    float Speed = 10.0f;
    float SpawnFrequency = 0.25f;
    float BallScale = 1.0f;
    Vector3 currentMovement{};
    static inline bool isBallSpawnComplete = false;
    static inline bool isBallSpawning = false;

    // ---- Operations
    void SetUpTrajectoryDots();
    void SetUpBalls();
    void SetUpNewBalls();
    void AddBall(int power, int rank);
    void SetOutOfAmmoText();
    void StartTurn();
    void SubscribeToInputManager();
    void UnsubscribeToInputManager();
    void StartFiring(Vector3 startPoint);
    void Fire(Vector3 aim, Vector3 startPoint);
    void EndFiring(Vector3 vector);
    void OnBallHitWall(Ball* ball);
    void SetNRemainingBalls(int n);
    void EndTurn();
    void RefreshPalyerHead(float angle);
    void SetTrajectoryPoints(Vector3 origin, Vector2 direction, float angle);
    void RemoveAllBallsByForce();
    void DestroyAllBalls();
    void RemoveAllDots();

    // The shot angle of an aim, degrees, clamped to [offsetRotation, 180 - offsetRotation].
    float ShotAngle(Vector3 aim) const;
    // Whether a drag along the aim is refused (too flat, downward or zero).
    bool IsCancelledAim(Vector3 aim) const;
    // The colour of the active bullet weapons, drawn anew; false when none is active.
    static bool WeaponColor(Color& out);

    // Resets the process-wide fields.
    static void ResetStatics();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

  private:
    Routine processSpawnBalls();
    bool GridReady() const;
    ObjectPool& BallPool();
    void SetCounterText(int n);

    Handle<ObjectPool> ballPool_;
    Connection swipeStarted_, swipe_, swipeEnded_;
    RoutineHandle stream_{};
    std::vector<Handle<Ball>> stepScratch_;
    std::vector<Handle<Ball>> returnedInStep_;  // pooled once the step walk is over
    bool stepping_ = false;
};

inline const ProcessState::Registrar kPlayerReset("Player", [] { Player::ResetStatics(); });
