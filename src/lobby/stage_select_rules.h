#pragma once
// The rules of the stage and boss lists: which cells a list holds, where it
// opens, how a cell or stage button looks, what a stage costs and what a tap
// does. Pure functions of their arguments (and, where said, the player
// state), so tests call them without a scene.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"

// ---- Stage list

inline constexpr int kStageListCells = 108;
inline constexpr float kStageCellSize = 220.0f;

// The first stage of every cell: episodes 1 to 108, or past stage 1,080
// episodes 1 to 107 and the newest episode (capped at episode 999).
std::vector<int32_t> BuildStageListData(int highestStage);
// The normalised position the stage list opens at (0 first cell, 1 last).
float StageListScrollPosition(int highestStage);

// Button backgrounds by the registry entry they use.
enum class StageButtonColor { White, Blue, Gray };

struct StageCellLook {
    bool isOpened = false;
    std::string label;  // the episode number, empty when closed
    bool labelWhite = false;
    bool lockShown = true;
    bool moreShown = false;
    StageButtonColor background = StageButtonColor::Gray;
};
StageCellLook DrawStageCell(int32_t level, int highestStage);

// ---- More-stages popup

inline constexpr int kPartStageButtons = 10;

// Jewels a stage costs: 5 per step inside the newest episode, else 0.
int32_t PartStagePrice(int32_t level, int highestStage);
bool StageVipOfferShown(bool removeAdsForever, bool starterPack, bool stageVip);

struct PartStageLook {
    bool isOpened = false;
    // Closed buttons change only these three.
    bool openRootShown = false;
    bool lockShown = true;
    StageButtonColor background = StageButtonColor::Gray;
    // Open buttons only.
    bool labelAndPriceWhite = false;
    std::string label;  // "124-4"
    int32_t price = 0;
    bool priceShown = false;    // the jewel icon and the price text
    bool vipFreeShown = false;  // the free mark (when the scene has one)
    float labelY = 0.0f;        // the label's local height: 0 or 20
};
PartStageLook DrawPartStage(int32_t level, int highestStage, bool stageVip);

enum class PartStageTap { Ignored, Shortage, Start };
PartStageTap DecidePartStageTap(bool isOpened, bool needDelay, int jewel, int32_t price);
// The place of the jewel-spending events: the stage number modulo 10.
std::string PartStagePlace(int32_t level);

// ---- Boss list

inline constexpr int kBossCount = 18;
inline constexpr float kBossCellSize = 360.0f;

enum class BossButtonType { Active = 0, Inactive = 1 };

struct BossSelectData {
    int32_t index = 0;  // 0 to 17, the boss number - 1
    BossButtonType type = BossButtonType::Active;
};

std::vector<BossSelectData> BuildBossListData(int highestStage);
float BossListScrollPosition(int highestStage);
// The reward timer of a boss index; Boss1 for any index outside 1 to 17.
TimeType BossTimeTypeOf(int index);

// The texts of a drawn boss cell (the player state's boss flags decide the rewards).
struct BossCellTexts {
    std::string bossText, rewardText, unlockConditionText;
};
BossCellTexts BossCellTextsFor(const BossSelectData& data);

// True when a tap on the cell starts its battle.
bool BossTapStarts(BossButtonType type, int remainSeconds);

// The timer text of a boss cell ("mm:ss", empty when ready) written into a
// caller's buffer; returns its length.
inline constexpr size_t kTimerTextCapacity = 16;
size_t FormatBossTimer(int remainSeconds, char (&out)[kTimerTextCapacity]);

// ---- Stat texts ("FIRE_POWER : 1,234\nCOMBAT_POWER : 5,678")
std::string StageListStatText();
std::string BossListStatText();
