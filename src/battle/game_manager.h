#pragma once
// The battle manager: runs one battle from the moment the battle panel has
// opened until the player leaves it. The flow (stage start, opening lines,
// volleys, win and loss) is in game_manager_flow.cpp, the enemy grid and the
// boss stage in game_manager_grid.cpp, the field, HUD texts and unit queue in
// game_manager_field.cpp.
//
// The battle flags are process-wide statics; every holder of static state has
// one reset (ResetStatics).

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/signal.h"
#include "platform/core/singleton.h"

class Cell;
class Player;
class InputManager;
class InsigniaCount;
class ObjectPool;
class Text;
class Image;
class SpriteRenderer;
class BoxCollider2D;
enum class BlockType : int;
enum class BlockTrait : int;

// X-list of the battle flags: type, name, value at process start.
#define TREVANTA_BATTLE_FLAGS(X)               \
    X(bool, isStrengthen, false)               \
    X(bool, isSprayedBullet, false)            \
    X(bool, isPenetrationBullet, false)        \
    X(bool, isOutOfAmmo, false)                \
    X(bool, isPassTurn, false)                 \
    X(float, passSpeed, 4.0f)                  \
    X(bool, isMoveGrid, false)                 \
    X(bool, isDuringCreateBossUndering, false) \
    X(bool, isDuringFirstCreating, false)      \
    X(bool, isDuringGameOver, false)           \
    X(bool, isDuringRetrySelect, false)        \
    X(bool, isDuringAirStrike, false)          \
    X(bool, isDuringNotEnoughJewel, false)     \
    X(bool, isAfterButtonClicked, false)       \
    X(bool, isRunTimer, false)

class GameManager : public MonoSingleton<GameManager> {
  public:
    static constexpr int kEnemyTypes = 42;
    static constexpr int kBrickTypes = 24;
    static constexpr int kBossTypes = 18;

    // ---- Battle flags (process-wide)
#define TREVANTA_BATTLE_FLAG_DECL_(type, name, init) static inline type name = init;
    TREVANTA_BATTLE_FLAGS(TREVANTA_BATTLE_FLAG_DECL_)
#undef TREVANTA_BATTLE_FLAG_DECL_
    // Splash radius of explosive bullets: 1.8 field steps.
    static inline float penetraitWidth = 0.0f;
    // Combat power before the stage (the result popup compares against it).
    static inline int64_t beforeCombatPower = 0;
    // Every static of the battle back to its value at process start.
    static void ResetStatics();

    // ---- Flow state
    int nTurn = 0;
    bool success = false;
    bool failed = false;
    bool isTutorialReserved_9 = false;
    float timerForMoveGridHolding = 0.0f;

    // ---- Scene references
    Handle<Player> player;
    Handle<InputManager> inputManager;
    // Buttons of the special weapons and the battle controls; their refreshes
    // are empty until those controls exist.
    Handle<GameObject> aimingTypeButton, lockButton, bombButton, strengthenButton,
        sprayedBulletButton, penetrationBulletButton, empButton;

    // ---- Scene settings
    float speed = 10.0f;
    float spawnFrequency = 0.25f;
    float moveGridTime = 0.2f;
    int numberOfRow = 9;
    int numberOfColumn = 9;
    int nTurnToUpgradeMinCellCount = 4;
    int upgradeMinCellCount = 1;
    int nTurnToUpgradeMaxCellCount = 1;
    int upgradeMaxCellCount = 2;

    // ---- Grid
    std::vector<Handle<Cell>> cells;  // creation order
    Handle<GameObject> gridContainer;
    int currentLine = 0;
    int extraLines = 0;
    int currentMinCellCount = 0;
    int currentMaxCellCount = 0;
    float stepX = 0.0f;
    // Block templates by name: the 24 enemies by EnemyType, the 18 bosses by
    // EnemyType - 24. Blocks come from the pool "Blocks".
    std::vector<std::string> brickPrefabs;
    std::vector<std::string> bossPrefabs;
    std::vector<Color> cellColors;
    std::array<float, kEnemyTypes> brickProbabilities{};
    float emptyProbability = 0.0f;
    float maxCellProbability = 0.0f;

    // ---- Field
    Rect screenRect{};
    float stepXForException = 0.0f;
    Vector3 bottomLimit{};
    Handle<GameObject> topWall, bottomWall, leftWall, rightWall;
    Handle<GameObject> topLine, bottomLine;
    Handle<GameObject> background, backgroundToneDown, backgroundGreen;
    // HUD
    Handle<Text> stageText;
    Handle<Image> extraLinesImage;
    Handle<Text> extraLinesText;
    Handle<Text> extraLinesCountText;
    // Decorations
    Scene::Template decoPrefab;
    std::vector<Handle<GameObject>> decoSet;
    // Unit queue
    Handle<GameObject> standbyRankRoot;
    std::vector<Handle<GameObject>> standbyList;
    std::vector<int> standbyRanks;  // the rank of each marker of standbyList
    std::vector<Handle<GameObject>> standbyCellList;
    Handle<GameObject> insigniaCountTr;
    Handle<InsigniaCount> insigniaCount;
    Handle<ObjectPool> pool;

    // ---- Flow (game_manager_flow.cpp)
    void FirstStartGame();
    Routine processStartGame();
    void Retry();
    Routine processFirstCreate();
    Routine processCheckSuccess();
    void StartPlayer();
    void OnTurnEnded();
    void NextTurnWithDontCreateLine();
    void SetNextBalls();
    bool EnableGameOver() const;
    void CheckGameOver();
    bool CheckSuccess() const;
    bool CheckSuccessForBoss() const;
    void SuccessGame();
    void SuccessBossGame();
    void GameOver(bool isForce);
    bool CheckAndShowRetryPopup();
    void PassTurn();
    void InitTimer();
    void EndTimer();
    void DisplayPlayer(bool isShown);
    bool IsScbscribed() const;
    void RemoveAllBallsByForce();
    // The button refreshes of the special weapons and controls.
    void RefreshSpecialWeaponsButtons();
    void RefreshSpecialWeaponVipButton();
    void RefreshButtonColors();

    // ---- Special weapons and battle controls (game_manager_weapons.cpp)
    Handle<GameObject> specialWeaponVipRoot;  // carries the weapon VIP button
    void UseBomb();
    void UseEmp();
    void UseStrengthen();
    void UseSprayedBullet();
    void UsePenetrationBullet();
    Routine processUseBomb();
    Routine processUseEmp();
    // A weapon button's sequence runs on the manager, so a game over ends it.
    void StartWeaponRoutine(Routine routine);
    // The screen controller's pass and recall buttons (SetButtonEnable).
    void SetPassAndRecallEnabled(bool enable);
    // A game over ends the weapon sequences: their flags go with them.
    void StopWeaponFlags();

    // ---- Grid (game_manager_grid.cpp)
    bool CheckCreateNewLineCondition() const;
    float FindLowestGridX() const;
    void CheckAndCreateNewLine(bool isAfterTurnEnd);
    void CreateLine();
    void CreateBrick(int x, int y);
    void CreateManualBrick(int x, int y, int type);
    void MoveGrid(bool isAfterTurnEnd);
    Routine processMoveGrid(bool isAfterTurnEnd);
    void UpgradeCellCount();
    Routine NextTurnCoroutine();
    Routine BossCreateCoroutine();
    Routine BossUnderingCreateCoroutine();
    void CreateLineForBoss();
    void MoveBoss();
    void CreateLineForBossUndering();
    void ShowBossUnderingCreateEffect();
    void HideBossUnderingCreateEffect();
    void RemoveBossUndering();
    void CreateNewBossUnderings();
    Routine processCreateNewBossUnderings();
    void PerformEnemyTrait();
    void DamageByExplosion(int gridX, int gridY, int damage);
    void DamageByExplosionHorizontal(int gridX, int gridY, int damage);
    void DamageByExplosionVertical(int gridX, int gridY, int damage);
    void DamageByExplosionCross(int gridX, int gridY, int damage);
    void HealMultiple(int gridX, int gridY);
    void DamageByPenetration(float posX, float posY, int gridX, int gridY, int damage);
    float GetRightEndPosX() const;
    float GetLeftEndPosX() const;
    float GetTopEndPosY() const;
    float GetBottomEndPosY() const;
    void RefreshCells();
    void Cell_OnDestroyedByBall(Cell* sender);
    // Blocks still listed (live ones).
    std::vector<Cell*> LiveCells() const;

    // ---- Field, HUD and unit queue (game_manager_field.cpp)
    void InitBattleGround();
    void SetUpGrid();
    void SetUpLevelBounds();
    void SetUpPlayer();
    void RefreshStageText();
    void RefreshExtraLineText();
    void InitExtraLineText();
    void InitBackgroundColor();
    void CreateDecoSet();
    void DestroyDecoSet();
    Vector3 GetPositionForStandbyRanks(int index) const;
    void CreateStandbyRanks();
    void MoveRankToStandbyPos();
    void MoveAllStandbyRanks();
    void DewpawnCurrentStandbyRank();
    void DespawnAllStandbyRank();
    void DespawnAllStandbyCell();
    void DespawnInsigniaCount();
    void CreateInsigniaCount();
    void InitInsigniaCount();
    void RefreshInsigniaCount();
    // The stage label's and badge's texts as the rules give them.
    static std::string StageLabelText();
    static void ExtraLineTexts(int currentLine, int extraLines, std::string& label,
                               std::string& value);

    // ---- Engine
    void Start() override;
    void Update() override;

  protected:
    void Init() override;

    // A win found and not handled yet, or a win the watch would find now.
    bool IsWinDue() const;
    bool fieldBuilt() const {
        return fieldBuilt_;
    }

  private:
    void StartStage();
    void StartFieldRoutine(Routine routine, RoutineHandle& slot);
    bool IsRoutineRunning(RoutineHandle h) const;
    void StopFieldRoutines();
    void RemoveAllCells();
    void RemoveCellObject(Cell& cell);
    Cell* MakeBlock(const std::string& prefab, int x, int y, BlockType blockType, BlockTrait trait,
                    int count, int enemyType);

    template <class InRange, class Act>
    void WalkCells(InRange inRange, Act act);
    std::deque<std::vector<Handle<Cell>>> walkScratch_;  // deque: nested walks keep their lists
    size_t walkDepth_ = 0;

    RoutineHandle firstCreateRoutine_{};
    RoutineHandle checkSuccessRoutine_{};
    RoutineHandle startGameRoutine_{};
    RoutineHandle bossUnderingRoutine_{};
    RoutineHandle winRoutine_{};
    std::vector<RoutineHandle> fieldRoutines_;
    bool fieldBuilt_ = false;
    // The field may be laid out again (a new screen size): the shooter's own
    // scale and one listener of its volley end.
    Vector3 playerBaseScale_{};
    bool playerBaseScaleKnown_ = false;
    Connection turnEndedConnection_;
    bool winPending_ = false;
};

inline const ProcessState::Registrar kGameManagerReset("GameManager", [] {
    GameManager::ResetStatics();
    GameManager::ResetForTests();
});
