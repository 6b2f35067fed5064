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
#include "model/player_state_fields.h"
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

    template <class A>
    static constexpr A Filled(typename A::value_type start) {
        A a{};
        a.fill(start);
        return a;
    }

    // The static fields, from their one list (player_state_fields.h).
#define TREVANTA_GDM_FIELD_(type, name, start) static inline type name = start;
#define TREVANTA_GDM_ARRAY_(type, name, count, start) \
    static inline std::array<type, count> name = Filled<std::array<type, count>>(start);
#define TREVANTA_GDM_ENUM_ARRAY_(type, name, Enum, start) \
    static inline EnumArray<type, Enum> name = Filled<EnumArray<type, Enum>>(start);
#define TREVANTA_GDM_HANDLES_(type, name, count) static inline std::array<type, count> name{};
    TREVANTA_PLAYER_STATE_FIELDS(TREVANTA_GDM_FIELD_, TREVANTA_GDM_ARRAY_, TREVANTA_GDM_ENUM_ARRAY_,
                                 TREVANTA_GDM_HANDLES_)
#undef TREVANTA_GDM_FIELD_
#undef TREVANTA_GDM_ARRAY_
#undef TREVANTA_GDM_ENUM_ARRAY_
#undef TREVANTA_GDM_HANDLES_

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
