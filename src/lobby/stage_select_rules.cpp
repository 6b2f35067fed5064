/*
 * Works out what the stage and boss lists contain and show, from stage numbers and a few flags.
 * Episodes are blocks of ten stages, and a stage is open once the highest stage has reached it.
 * The Draw functions start from a closed look and fill in the open parts only for a reached stage,
 * so callers just apply the result.
 */
#include "lobby/stage_select_rules.h"

#include <algorithm>

#include "model/game_data_manager.h"
#include "model/game_math.h"
#include "model/game_utils.h"
#include "model/localization_text.h"

namespace {
float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
}  // namespace

std::vector<int32_t> BuildStageListData(int highestStage) {
    std::vector<int32_t> data;
    data.reserve(kStageListCells);
    for (int i = 0; i < kStageListCells; ++i) {
        // Episode 109 gives 10 * 109 - 9 = 1081, its first stage. At exactly 1080 the ordinary row
        // 10 * 107 + 1 = 1071 is used.
        if (i == kStageListCells - 1 && highestStage > kStageListCells * 10) {
            // Past the listed episodes the last cell is the newest episode.
            data.push_back(10 * std::min(999, GameUtils::GetEpisode(highestStage)) - 9);
            break;
        }
        data.push_back(10 * i + 1);
    }
    return data;
}

float StageListScrollPosition(int highestStage) {
    // Widened: a stage set from outside may sit at the int limits.
    const int64_t e = (static_cast<int64_t>(highestStage) - 1) / 10;
    // Stage 51 gives e = 5 and (5 - 1 + 0.4) / 105.8, about 0.042. Stage 1 would be negative and
    // is held at 0; stage 1080 gives 106.4 / 105.8 and is clamped to 1.
    const float p = std::max(static_cast<float>(e) - 1.0f + 0.4f, 0.0f) / std::max(105.8f, 1.0f);
    return Clamp01(p);
}

StageCellLook DrawStageCell(int32_t level, int highestStage) {
    StageCellLook look;
    look.isOpened = highestStage >= level;
    if (look.isOpened) {
        // Relies on level being an episode's first stage: 11 gives 2 and 1071 gives 108.
        look.label = GameMath::IntText(level / 10 + 1);
        look.lockShown = false;
        look.moreShown = true;
        if (GameUtils::GetEpisode(level) > kStageListCells) {
            look.background = StageButtonColor::Blue;
            look.labelWhite = true;
        } else {
            look.background = StageButtonColor::White;
        }
    }
    return look;
}

int32_t PartStagePrice(int32_t level, int highestStage) {
    const int s = GameUtils::GetStageInEpisode(level);
    // The first stage of an episode is free; in the newest one the fourth costs 5 * 4 - 5 = 15 and
    // the tenth 45.
    if (s >= 2 && GameUtils::GetEpisode(level) >= GameUtils::GetEpisode(highestStage))
        return 5 * s - 5;
    return 0;
}

// Either of the first two flags is enough, until stageVip is set.
bool StageVipOfferShown(bool removeAdsForever, bool starterPack, bool stageVip) {
    return (removeAdsForever || starterPack) && !stageVip;
}

PartStageLook DrawPartStage(int32_t level, int highestStage, bool stageVip) {
    PartStageLook look;
    look.isOpened = highestStage >= level;
    if (!look.isOpened) return look;
    look.openRootShown = true;
    look.lockShown = false;
    if (GameUtils::GetEpisode(level) > kStageListCells) {
        look.background = StageButtonColor::Blue;
        look.labelAndPriceWhite = true;
    } else {
        look.background = StageButtonColor::White;
    }
    look.label = GameMath::IntText(GameUtils::GetEpisode(level)) + "-" +
                 GameMath::IntText(GameUtils::GetStageInEpisode(level));
    look.price = PartStagePrice(level, highestStage);
    // Stage VIP overrides the price just computed. The label then sits at 20 except on an
    // episode's first stage; without VIP it is raised only when a price is drawn beneath it.
    if (stageVip) {
        look.vipFreeShown = true;
        look.price = 0;
        look.priceShown = false;
        look.labelY = level % 10 == 1 ? 0.0f : 20.0f;
    } else {
        look.vipFreeShown = false;
        look.priceShown = look.price > 0;
        look.labelY = look.price > 0 ? 20.0f : 0.0f;
    }
    return look;
}

PartStageTap DecidePartStageTap(bool isOpened, bool needDelay, int jewel, int32_t price) {
    // Checked before the jewels, so a closed or delayed button never reports a shortage. Having
    // exactly the price is enough to start.
    if (!isOpened || needDelay) return PartStageTap::Ignored;
    if (jewel < price) return PartStageTap::Shortage;
    return PartStageTap::Start;
}

std::string PartStagePlace(int32_t level) {
    // Stage 1084 gives PART_STAGE_4, and an episode's tenth stage gives PART_STAGE_0.
    return "PART_STAGE_" + GameMath::IntText(level % 10);
}

std::vector<BossSelectData> BuildBossListData(int highestStage) {
    // Another boss opens per 60 stages: stage 60 gives k = 0 and only boss 0, stage 61 gives k = 1
    // and bosses 0 and 1.
    const int k = std::min(kBossCount, (highestStage - 1) / 60);
    std::vector<BossSelectData> data;
    data.reserve(kBossCount);
    for (int i = 0; i < kBossCount; ++i)
        data.push_back({i, i > k ? BossButtonType::Inactive : BossButtonType::Active});
    return data;
}

float BossListScrollPosition(int highestStage) {
    const int k = std::min(kBossCount, (highestStage - 1) / 60);
    // k = 1 gives 280 / 6530, about 0.043; k = 0 is negative and clamps to 0.
    return Clamp01(static_cast<float>(400 * k - 120) / static_cast<float>(400 * 17 - 230 - 40));
}

TimeType BossTimeTypeOf(int index) {
    // The bounds keep the dereference below to boss numbers 2 to 18; index 0 takes the fallback,
    // which is already Boss1.
    if (index < 1 || index > kBossCount - 1) return TimeType::Boss1;
    return *BossTimeType(index + 1);
}

BossCellTexts BossCellTextsFor(const BossSelectData& data) {
    BossCellTexts t;
    const int i = data.index;
    // Inactive cells get only the condition; the other texts stay empty.
    if (data.type == BossButtonType::Inactive) {
        t.unlockConditionText = LocalizationText::GetText("UNLOCK_CONDITION") + "\n" +
                                LocalizationText::GetText("STAGE") + " " +
                                GameMath::IntText(GameUtils::GetBossUnlockStage(i));
        return t;
    }
    t.bossText = LocalizationText::GetText("BOSS") + " " + GameMath::IntText(i + 1);
    t.rewardText = LocalizationText::GetText("REWARD") + " :\n" +
                   GameMath::IntText(GameUtils::GetBossReward(i)) + " " +
                   LocalizationText::GetText("DIAMOND") + "\n" +
                   GameMath::IntText(GameUtils::GetReputationReward(i)) + " " +
                   LocalizationText::GetText("REPUTATION");
    return t;
}

bool BossTapStarts(BossButtonType type, int remainSeconds) {
    return type == BossButtonType::Active && remainSeconds <= 0;
}

size_t FormatBossTimer(int remainSeconds, char (&out)[kTimerTextCapacity]) {
    if (remainSeconds <= 0) {
        out[0] = '\0';
        return 0;
    }
    // "mm:ss" as MakeTimeFormatMS writes it, without building a string.
    const int minutes = remainSeconds / 60;
    const int seconds = remainSeconds % 60;
    char digits[12];
    int n = 0;
    // Digits come out last first, at least two of them, and are reversed below: 125 seconds gives
    // 02:05 and 6000 gives 100:00. The largest int needs eight minute digits, so the text fits the
    // buffer with its terminator.
    for (int m = minutes; m > 0 || n < 2; m /= 10) digits[n++] = static_cast<char>('0' + m % 10);
    size_t len = 0;
    while (n > 0) out[len++] = digits[--n];
    out[len++] = ':';
    out[len++] = static_cast<char>('0' + seconds / 10);
    out[len++] = static_cast<char>('0' + seconds % 10);
    out[len] = '\0';
    return len;
}

std::string StageListStatText() {
    return LocalizationText::GetText("FIRE_POWER") + " : " +
           GameUtils::FormatComma(static_cast<int64_t>(GameUtils::GetFirePower())) + "\n" +
           LocalizationText::GetText("COMBAT_POWER") + " : " +
           GameUtils::FormatComma(GameDataManager::combatPower);
}

std::string BossListStatText() {
    return LocalizationText::GetText("FIRE_POWER") + " : " +
           GameUtils::FormatComma(static_cast<int64_t>(GameUtils::GetFirePower())) + "\n" +
           LocalizationText::GetText("REPUTATION") + " : " +
           GameUtils::FormatComma(static_cast<int64_t>(GameDataManager::reputation));
}
