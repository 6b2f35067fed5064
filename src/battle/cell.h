#pragma once
// One enemy block of the battle grid: a numbered target with hit points, a
// colour that follows them, an optional hit-point bar, a type and a trait.
// Balls, area effects and weapons damage it, healing traits restore it; at
// zero hit points it pays its reward into the player state at once, counts
// for the tallies, performs its death trait and goes away.
//
// The arithmetic of hits, heals and rewards lives in CellRules, free of
// scene objects, so tests call it directly.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/enums_battle.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/signal.h"

class Ball;
class Scene;
class SpriteRenderer;
class TextMesh;
class BoxCollider2D;

// What a ball can hit and report to.
class IHitableByBall {
  public:
    virtual ~IHitableByBall() = default;
    using OnDestroyedEventHandler = Signal<IHitableByBall*>;

    // The listener dies with its owner object.
    virtual Connection AddOnDestroyedByBall(const Object& owner,
                                            std::function<void(IHitableByBall*)> listener) = 0;
    virtual void RemoveOnDestroyedByBall(Connection& connection) = 0;
    virtual void BallHit(Ball& ball) = 0;
};

using OnDestroyedEventHandler = IHitableByBall::OnDestroyedEventHandler;

// The block's pure rules: single precision, rounded to the nearest integer
// with halves to the even neighbour, integer divisions truncating.
struct CellRules {
    // m = 3 when strengthened, else 1; a critical hit scales m by
    // criticalPower / 100; the damage is m x power, rounded.
    static int BallDamage(int power, bool strengthened, bool critical, int criticalPower);
    // A critical hit when the draw (0 to 99) is below criticalRatio.
    static bool IsCritical(int draw, int criticalRatio);
    // The shield's cut: 0.05 x damage while the grid moves, else 0.33 x
    // damage, rounded, at least 1.
    static int ShieldDamage(int damage, bool isMoveGrid);
    // The hit points after a heal of 0.15 x maxCount rounded, at most maxCount.
    static int HealedCount(int count, int maxCount);
    // Reward gold of a block with these starting hit points: 50 per hit point
    // raised by the gold percent (truncated), 10,000 for a boss, then damped.
    static int64_t RewardGold(int count, bool isBoss, int64_t goldAddPercent);
    // Death-trait damage: half the starting hit points, at least 1.
    static int DeathTraitDamage(int maxCount);
    // Reputation of a kill that pays gold: 1 in the battle of honour, 0
    // elsewhere, one more when the education draw won.
    static int KillReputation(bool educationDrawWon, bool battleOfHonor);
    // The colour of `count` hit points among the bands; count is clamped to
    // 0 ... maxCount, a step below 1 counts as 1, no colours give white.
    static Color ColorFromCount(std::span<const Color> colors, int colorStep, int count,
                                int maxCount);
    // max(0, count / maxCount); 0 for a block without hit points.
    static float HpRatio(int count, int maxCount);
};

class Cell : public Behaviour, public IHitableByBall {
  public:
    // ---- Fields, set by the template (the object references) and the grid
    Handle<SpriteRenderer> traitIcon;   // optional
    Handle<SpriteRenderer> hpBarFront;  // optional: the filled part of the bar
    Handle<GameObject> hpBarBackObj;    // optional: hidden until first hurt
    BlockType blockType = BlockType::Normal;
    BlockTrait blockTrait = BlockTrait::None;
    int gridX = 0;  // column 1 to 9
    int gridY = 0;  // line number
    Handle<SpriteRenderer> spriteRenderer;
    Handle<TextMesh> number;    // optional: hit points as a plain integer
    Handle<TextMesh> gageText;  // optional: hit points with separators
    Vector3 startScale{1.0f, 1.0f, 1.0f};
    OnDestroyedEventHandler OnDestroyedByBall;
    int64_t rewardGold = 0;
    int maxCount = 0;
    int colorStep = 1;
    std::vector<Color> colors;

    // The template's enemy kind (fixed by the template; the grid indexes its
    // templates by it).
    EnemyType enemyType = EnemyType::Tank1;
    // The visual part under the root: the underlings' grow and shrink scale
    // it, so the root's box keeps its size.
    Handle<GameObject> body;
    // The box the balls see.
    Handle<BoxCollider2D> hitBox;

    // ---- The hit-point property
    int Count() const { return _count; }
    // Sets the current hit points and rewrites both texts.
    void Count(int value);

    // Set at the death step: a dead block takes no hit, damage, heal or trait.
    bool IsDead() const { return isDead; }

    // ---- IHitableByBall
    Connection AddOnDestroyedByBall(const Object& owner,
                                    std::function<void(IHitableByBall*)> listener) override;
    void RemoveOnDestroyedByBall(Connection& connection) override;
    void BallHit(Ball& ball) override;

    // A hit by a ball of this power at that point (the body of BallHit).
    void HitByBall(int power, Vector3 ballPosition);
    void DamageTank(int damage);
    void SetCount(int count);
    void SetBlockTrait(BlockTrait trait);
    void SetColors(std::span<const Color> colors, int colorStep);
    void SetRewardGold(int count);
    Color GetColorFromCount(int count) const;
    void CaculateAndRefreshHPBar();
    void RefreshHpBar(float ratioView, Color color, float ratio);
    void PerformTrait();
    void HealingTank();
    // The hit pulse on the picture, overlapping any that still run; one
    // routine per block plays them frame by frame.
    void DOPunchScaleCoroutine(float amplitude, float time);

    // The block's world position (its root).
    Vector3 Position() const;

    void Awake() override;
    void OnEnable() override;

  private:
    void Die();
    void PayReward();
    void PerformDeathTrait();
    void WriteTexts();
    // Back to the state of a new block (a pool's reuse gives a new life).
    void ResetAsNew();
    void BindParts();

    int _count = 0;
    bool isDead = false;
    HandleId life_{};
    Vector3 bodyScale_{1.0f, 1.0f, 1.0f};  // the body's rest scale (a boss's fits its box)
    // The hit pulses: the newest that began before this frame, and the
    // newest of all with the frame it began in.
    struct PulseCurve {
        Vector3 rest, mid;
        float half = 0.0f;
        float elapsed = 0.0f;
        int leg = 0;
        bool active = false;
    };
    PulseCurve pulseCurrent_, pulsePending_;
    uint64_t pulsePendingFrame_ = 0;
    RoutineHandle pulseRoutine_{};
    Routine processPunchScale();
    bool StepPulse(PulseCurve& curve);
    static uint64_t RoutineFrame();
};

// ---- The block templates (cell_prefabs.cpp): one per enemy kind, built by
// code. A normal block is 0.9 x 0.9 cells, a boss 2.7 x 2.7, before the
// grid multiplies the root's scale by the field step.
GameObject& BuildBlock(Scene& scene, GameObject* parent, EnemyType type);
// "Block_" + the kind's name ("Block_Tank1", "Block_Boss3").
std::string BlockTemplateName(EnemyType type);
// The picture of a kind.
std::string BlockSpriteName(EnemyType type);
// Registers the 42 templates with the scene and their sprites with the catalogue.
void RegisterBlockTemplates(Scene& scene);
