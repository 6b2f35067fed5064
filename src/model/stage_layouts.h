#pragma once
// The hand-made openings: the first lines of stages 1 to 180 and of every
// boss stage. The tables are built once, when the GameDataManager instance is
// created, and read by the battle grid each time it creates a line.

#include <vector>

#include "model/manual_block_data.h"

class GameDataManager;

using StageLayout = std::vector<ManualBlockData>;

class StageLayouts {
  public:
    StageLayouts() = delete;

    static constexpr int kNormalLayoutCount = 50;
    static constexpr int kMappedStageCount = 180;

    // Boss k + 1 opens with one block of its own number at column 5, line 2.
    static std::vector<StageLayout> BuildBossLayouts();
    // The 50 layouts of normal stages, numbered 0 to 49.
    static std::vector<StageLayout> BuildNormalLayouts();
    // Entry s - 1 is the layout number of stage s (1 to 180).
    static std::vector<int> BuildStageLayoutMap();
    // Stages whose lines all come from their layout (the boss stages are too).
    static std::vector<int> BuildTotalManualStages();
};

// Fills the instance's four layout lists, in the order boss layouts, normal
// layouts, stage map, fully hand-made stages.
void BuildStageLayouts(GameDataManager& manager);
