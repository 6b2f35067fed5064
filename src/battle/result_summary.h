#pragma once
// The texts and payments of the battle result popups, free of scene
// objects: the failed summary with its bonus reputation, the retry offer's
// stage label and the boss-clear lines.

#include <cstdint>
#include <string>

#include "model/enums.h"

// What the failed summary reads from the player state.
struct FailedSummaryInput {
    bool isEndless = false;
    SpecialOperationType operation = SpecialOperationType::None;
    int destroyedEnemyCount = 0;
    float playTime = 0.0f;
    int64_t earnedGold = 0;
    int earnedJewel = 0;
    int earnedGoldTrait = 0;
    int earnedReputation = 0;
    int64_t currentCombatPower = 0;
    int64_t combatPower = 0;
    int64_t beforeCombatPower = 0;

    // From the player state and the battle (beforeCombatPower).
    static FailedSummaryInput FromState();
};

struct FailedSummary {
    std::string text;
    int bonusReputation = 0;
    // The jewel dungeon's jewel-earned event goes out (with earnedJewel).
    bool sendJewelEvent = false;
};

FailedSummary BuildFailedSummary(const FailedSummaryInput& in);
// The same into a kept summary, whose text keeps its room.
void BuildFailedSummary(const FailedSummaryInput& in, FailedSummary& out);

// The field-training record bonus: 5 to 10 reputation for a new best. A
// previous best of 0 counts as the largest gain.
int FtxRecordBonus(int64_t current, int64_t before);

// "{0:00}:{1:00}" of whole minutes and seconds; minutes are not capped.
std::string PlayTimeText(float playTime);

// The retry offer: "BOSS" + number on a boss stage, else "STAGE e - p".
std::string RetryStageLabel(int currentStage, bool bossStage, int bossNumber);
// The same written over `out`, which keeps its room.
void WriteRetryStageLabel(std::string& out, int currentStage, bool bossStage, int bossNumber);

// The boss-clear popup's three texts for boss index i (0 to 17), as paid.
struct BossClearTexts {
    std::string desc, reward, reputation;
    int jewels = 0;
    int reputationReward = 0;
};
BossClearTexts BuildBossClearTexts(int bossIndex, int earnedReputation);
