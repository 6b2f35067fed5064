#pragma once
// The player's state and the state of the battle being played, as
// process-wide static fields that every subsystem reads and writes directly:
// callers compute a new value, write it back and ask the screen controller to
// refresh its counters. The single scene instance advances the two play-time
// counters every frame and holds the hand-made stage layouts.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/game_define.h"
#include "model/manual_block_data.h"
#include "platform/core/handle.h"
#include "platform/core/process_state.h"
#include "platform/core/routine.h"
#include "platform/core/singleton.h"

class GameDataManager;
// Fills the instance's stage layouts; written with the layouts themselves.
void BuildStageLayouts(GameDataManager& manager);

class GameDataManager : public MonoSingleton<GameDataManager> {
  public:
    static constexpr int kBoardCells = GameDefine::maxCellCount;
    static constexpr int kRanks = GameDefine::maxRankStep;
    static constexpr int kBosses = GameDefine::maxBossCount;
    static constexpr int kRankAchievements = 21;

    // ---- Currencies and progress
    static inline int64_t coin = 0;
    static inline int jewel = 0;
    static inline int reputation = 0;
    static inline int stage = 0;         // highest stage unlocked
    static inline int currentStage = 0;  // stage being played; a boss is 1,000,000 + its number
    static inline int64_t combatPower = 0;
    static inline int64_t currentCombatPower = 0;
    static inline int currentFirePower = 0;

    // ---- Board
    static inline std::array<int, kBoardCells> itemLevels{};  // rank per cell, 0 = empty
    static inline int capacity = 0;                           // pieces on the board
    // The scene's board cells and the pieces created on them, filled by the
    // board builder; empty slots until the lobby board exists.
    static inline std::array<Handle<GameObject>, kBoardCells> cells{};
    static inline std::array<Handle<GameObject>, kBoardCells> items{};
    // Saved text forms of itemLevels and trainingLevels.
    static inline std::string itemLevelsRaw;
    static inline std::string trainingLevelsRaw;

    // ---- Levels
    static inline EnumArray<int, UpgradeLevelType> upgradeLevels{};
    static inline std::array<int, kRanks> trainingLevels{};  // index = rank - 1
    static inline EnumArray<int, MedalType> medalLevels{};

    // ---- Quests, presents and one-time flags
    static inline EnumArray<float, QuestType> questCompletion{};
    static inline EnumArray<bool, PresentType> presentFlags{};
    static inline std::array<bool, kBosses> bossClearFlags{};  // index = boss number - 1
    static inline std::array<int, kRanks> rankUnlockFlag{};    // index = rank - 1
    static inline std::array<int, kRankAchievements> rankAchievementFlag{};
    static inline bool firstFtxOpenFlag = false;
    static inline bool firstJewelDungeonOpenFlag = false;
    static inline bool firstGoldSupplyOperationOpenFlag = false;
    static inline bool firstBattleOfHonorOpenFlag = false;

    // ---- Purchases
    static inline bool personaltyEducationPurchased = false;
    static inline bool stageVipPurchased = false;
    static inline bool specialWeaponVipPurchased = false;
    static inline bool specialPromotionPurchased = false;
    static inline bool isRemoveAdsForeverPurchased = false;
    static inline bool isStarterPackPurchased = false;
    static inline bool isSpecialPackPurchased = false;
    static inline bool isPremiumPackPurchased = false;
    static inline bool isPlatinumPackPurchased = false;
    static inline bool isBronzePackPurchased = false;
    static inline bool isSeasonalPackPurchased = false;
    static inline int playCountAfterPurchase = 0;  // lobby entries since the last pack purchase
    static inline int maxPurchaseIndex = 0;        // highest ShopType bought

    // ---- Switches and settings
    static inline bool generalMobilizationOn = false;
    static inline bool removeAdOn = false;
    static inline bool specialPromotionOn = false;
    static inline AcademyToggleStateType academyToggleState = AcademyToggleStateType::AllTurnOff;
    static inline bool isSoundOn = false;
    static inline bool isBgmOn = false;
    static inline bool isWeaponLock = false;
    static inline AimingType aimingType = AimingType::A;

    // ---- Enlisting and timer intervals
    static inline int enlistCount = 5;
    static inline int maxEnlistCount = 5;
    static inline float enlistTickGap = 10.0f;               // seconds per enlist charge
    static inline float supplyLiftTickGap = 300.0f;          // seconds between airdrops
    static inline float mobilizationOrderTickGap = 1800.0f;  // mobilization order cool-down
    static inline float goldLuckyBoxTickGap = 10800.0f;
    // Stored and loaded only; the running timers are the reward-timer stamps.
    static inline float enlistTick = 0.0f;
    static inline float supplyLiftTick = 0.0f;
    static inline float mobilizationOrderTick = 0.0f;

    // ---- Offer switches and their decline counters (not saved)
    static inline bool enableAdDoubleGold = true;
    static inline bool enableAdJewelReward = true;
    static inline bool enableAdMobilizationReward = true;
    static inline bool enableAdRemoveAdsReward = true;
    static inline bool enablePackagePurchase = true;
    static inline bool enableCrossPromotion = true;
    static inline bool enableNCOAcademy = true;
    static inline int enableAdDoubleGoldPassCount = 0;
    static inline int enableAdJewelRewardPassCount = 0;
    static inline int enableAdMobilizationRewardPassCount = 0;
    static inline int enableAdRemoveAdsRewardPassCount = 0;
    static inline int enablePackagePurchasePassCount = 0;

    // ---- The battle being played (not saved)
    static inline bool isEndless = false;  // a special operation
    static inline bool isJewelDungeon = false;
    static inline SpecialOperationType specialOperationType = SpecialOperationType::None;
    static inline int destroyedEnemyCount = 0;
    static inline int64_t earnedGold = 0;
    static inline int earnedJewel = 0;
    static inline int earnedGoldTrait = 0;
    static inline int earnedReputation = 0;
    static inline int airStrikeUseCount = 0;
    static inline int strengthenUseCount = 0;
    static inline int sprayedBulletUseCount = 0;
    static inline int penetrationBulletUseCount = 0;
    static inline int empUseCount = 0;
    static inline int specialWeaponVipUseCount = 0;
    static inline int criticalRatio = 0;
    static inline int criticalPower = 0;
    static inline bool isDestroyEnemyQuestCondition = false;
    static inline bool isDoubleGold = false;
    static inline bool isMobilizationOrder = false;

    // Unscaled seconds since the battle panel was entered.
    static inline float playTime = 0.0f;

    // ---- Cloud records (not saved locally)
    static inline int weaponStrengthenCount = 0;
    static inline int weaponExplosiveCount = 0;
    static inline std::string headTime;
    static inline int headRank = 0;

    // ---- Debug (not saved; no rule reads them)
    static inline bool isEnlistCheat = false;
    static inline int enlistCheatRank = 19;

    // ---- Instance
    GameDataManager();

    bool skipFrameForQuestCompletion = false;
    bool skipFrameForPlayTime = false;

    // The play-time step.
    void Update() override;
    void OnApplicationFocus(bool focused) override;

    // Start-up, after the local save is loaded: the recomputed intervals.
    static void InitGameStartData();
    static void SetEnlistTickGap();
    static void SetMaxEnlistCount();
    static void SetSupplyLiftTickGap();
    static void SetMobilizationCoolTimeTickGap();

    static void CalculateCapacityCount();
    // Rewrites itemLevels and capacity from the scene's board.
    static void RefreshItemLevels();
    // The ranks of the board's pieces, highest first, at most 24.
    static std::vector<int> GetItemLevelsList();
    // The cell holding the lowest-rank piece; none on an empty or unbuilt board.
    static GameObject* GetLowestRankCell();

    // Hand-made stage layouts, built by BuildStageLayouts with the layouts.
    const std::vector<ManualBlockData>& GetManualBlockData(int level) const;
    const std::vector<ManualBlockData>& GetBossBlockData(int level) const;
    bool IsTotalManualStage(int level) const;

    // Restores every static field to its value at process start and forgets
    // the instance.
    static void ResetForTests();

  protected:
    void Init() override;

  private:
    friend void BuildStageLayouts(GameDataManager& manager);

    Routine processUpdateQuestPlayTime();

    std::vector<std::vector<ManualBlockData>> bossBlockData;
    std::vector<std::vector<ManualBlockData>> emptyBlockData;
    std::vector<int> manualblockMapType;
    std::vector<int> totalManualStage;
};

// Registered from the header: the fields above live here, so any program that
// uses them also resets them.
inline const ProcessState::Registrar kGameDataManagerReset("GameDataManager", [] {
    GameDataManager::ResetForTests();
});
