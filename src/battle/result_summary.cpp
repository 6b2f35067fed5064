/*
 * Turns the figures of a finished battle into the texts of the result popups and works out the
 * reputation that goes with them. FromState copies the global player state into a plain struct,
 * and BuildFailedSummary works from that struct and the localized labels, so it can be run on
 * made-up figures too. Text is appended to one string, line after line. Nothing is paid here:
 * bonusReputation, jewels and reputationReward are handed to the caller as numbers.
 */
#include "battle/result_summary.h"

#include <algorithm>
#include <cmath>

#include "battle/game_manager.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/item_display_text.h"
#include "model/localization_text.h"

using GDM = GameDataManager;

namespace {
const std::string& T(std::string_view key) {
    return LocalizationText::TextOf(key);
}

// "KEY : value" lines joined by "\n".
void Line(std::string& out, std::string_view key, std::string_view value) {
    // The break goes before a line and not after it, so the text neither starts nor ends with an
    // empty line. This relies on `out` being empty at the first call.
    if (!out.empty()) out += '\n';
    out += T(key);
    out += " : ";
    out += value;
}

std::string Plain(int64_t v) {
    std::string s;
    ItemDisplayText::AppendInt(s, v);
    return s;
}

std::string Grouped(int64_t v) {
    return GameUtils::FormatComma(v);
}

// "\n[" HEADING "]\n" "REPUTATION +" bonus
void BonusLines(std::string& out, std::string_view heading, int bonus) {
    // Unlike Line, this starts with a break unconditionally, so at least one line must already
    // stand in `out`.
    out += "\n[";
    out += T(heading);
    out += "]\n";
    out += T("REPUTATION");
    out += " +";
    out += Plain(bonus);
}
}  // namespace

FailedSummaryInput FailedSummaryInput::FromState() {
    FailedSummaryInput in;
    in.isEndless = GDM::isEndless;
    in.operation = GDM::specialOperationType;
    in.destroyedEnemyCount = GDM::destroyedEnemyCount;
    in.playTime = GDM::playTime;
    in.earnedGold = GDM::earnedGold;
    in.earnedJewel = GDM::earnedJewel;
    in.earnedGoldTrait = GDM::earnedGoldTrait;
    in.earnedReputation = GDM::earnedReputation;
    in.currentCombatPower = GDM::currentCombatPower;
    in.combatPower = GDM::combatPower;
    in.beforeCombatPower = GameManager::beforeCombatPower;
    return in;
}

// Adds a fifth of the percentage gain, capped at 25 percent, to a base of 5. Going from 1000 to
// 1100 is a gain of 10, which gives 2 and a bonus of 7; going from 1000 to 1300 is cut from 30 to
// 25, which gives 5 and a bonus of 10.
int FtxRecordBonus(int64_t current, int64_t before) {
    // Single precision, as the game computes it. A previous best of 0 would
    // divide by zero: it is taken as the largest gain.
    const float gain =
        before == 0 ? 25.0f
                    : static_cast<float>(current - before) / static_cast<float>(before) * 100.0f;
    const float capped = std::min(gain, 25.0f) * 0.2f;
    // In the default rounding mode a half goes to the even number: a gain of 12.5 gives 2.5, which
    // becomes 2, for a bonus of 7.
    const int r = static_cast<int>(std::nearbyint(capped));
    // The floor of 5 matters for a current value below the previous one, where the gain is
    // negative. BuildFailedSummary calls this for a new best, where the floor changes nothing.
    return std::max(5, r + 5);
}

// The fraction of a second is cut off, not rounded: 65.9 becomes 65 and reads 01:05. From 100
// minutes on the first part grows wider, so 6000 seconds read 100:00.
std::string PlayTimeText(float playTime) {
    const int64_t s = static_cast<int64_t>(playTime);
    const int64_t m = s / 60;
    const int64_t r = s % 60;
    std::string out;
    if (m < 10) out += '0';
    ItemDisplayText::AppendInt(out, m);
    out += ':';
    if (r < 10) out += '0';
    ItemDisplayText::AppendInt(out, r);
    return out;
}

FailedSummary BuildFailedSummary(const FailedSummaryInput& in) {
    FailedSummary s;
    BuildFailedSummary(in, s);
    return s;
}

void BuildFailedSummary(const FailedSummaryInput& in, FailedSummary& s) {
    // A kept summary still holds the last battle's result. The return for normal stages and the
    // cases without a bonus leave these two fields as they are set here.
    s.text.clear();
    s.bonusReputation = 0;
    s.sendJewelEvent = false;
    std::string& out = s.text;
    const bool earnedRep = in.earnedReputation >= 1;
    if (!in.isEndless) {
        Line(out, "POPUP_FAILED_DESC_1", Plain(in.destroyedEnemyCount));
        Line(out, "POPUP_FAILED_DESC_3", PlayTimeText(in.playTime));
        Line(out, "POPUP_FAILED_DESC_2", Grouped(in.earnedGold));
        if (earnedRep) Line(out, "EARNED_REPUTATION", Plain(in.earnedReputation));
        return;
    }
    switch (in.operation) {
        case SpecialOperationType::Ftx:
            Line(out, "POPUP_FAILED_COMBAT_POWER_VALUATION", Grouped(in.currentCombatPower));
            Line(out, "POPUP_FAILED_COMBAT_POWER", Grouped(in.combatPower));
            if (earnedRep) Line(out, "EARNED_REPUTATION", Plain(in.earnedReputation));
            // Strictly greater: matching the previous best brings no bonus.
            if (in.currentCombatPower > in.beforeCombatPower) {
                s.bonusReputation = FtxRecordBonus(in.currentCombatPower, in.beforeCombatPower);
                BonusLines(out, "NEW_RECORD_REWARD", s.bonusReputation);
            }
            break;
        case SpecialOperationType::GoldSupply:
            Line(out, "EARNED_GOLD", Grouped(in.earnedGold));
            if (earnedRep) Line(out, "EARNED_REPUTATION", Plain(in.earnedReputation));
            if (in.earnedGoldTrait >= 1) {
                // One reputation per unit of earnedGoldTrait, up to 10: 7 gives 7 and 25 gives 10.
                s.bonusReputation = std::min(in.earnedGoldTrait, 10);
                BonusLines(out, "GOLD_COLLECT_BONUS", s.bonusReputation);
            }
            break;
        case SpecialOperationType::BattleOfHonor:
            // Written even at 0, unlike in the other cases, because it is the one line of this
            // summary.
            Line(out, "EARNED_REPUTATION", Plain(in.earnedReputation));
            break;
        case SpecialOperationType::KillingField:
            Line(out, "DESTROYED_ENEMY_COUNT", Grouped(in.destroyedEnemyCount));
            if (earnedRep) Line(out, "EARNED_REPUTATION", Plain(in.earnedReputation));
            break;
        case SpecialOperationType::DiamondSupply:
        // An endless battle with no operation set is summed up like a jewel run.
        case SpecialOperationType::None:
            Line(out, "POPUP_FAILED_DESC_JEWEL", Grouped(in.earnedJewel));
            // With no jewel earned the summary is the jewel line alone, without event, bonus or
            // reputation line.
            if (in.earnedJewel >= 1) {
                s.sendJewelEvent = true;
                s.bonusReputation = std::min(in.earnedJewel, 10);
                if (earnedRep) Line(out, "EARNED_REPUTATION", Plain(in.earnedReputation));
                BonusLines(out, "JEWEL_COLLECT_BONUS", s.bonusReputation);
            }
            break;
    }
}

std::string RetryStageLabel(int currentStage, bool bossStage, int bossNumber) {
    std::string out;
    WriteRetryStageLabel(out, currentStage, bossStage, bossNumber);
    return out;
}

void WriteRetryStageLabel(std::string& out, int currentStage, bool bossStage, int bossNumber) {
    if (bossStage) {
        // Assigning replaces the previous label. The boss number follows the word without a space,
        // whereas the stage label puts one in.
        out = T("BOSS");
        ItemDisplayText::AppendInt(out, bossNumber);
        return;
    }
    out = T("STAGE");
    out += ' ';
    ItemDisplayText::AppendInt(out, GameUtils::GetEpisode(currentStage));
    out += " - ";
    ItemDisplayText::AppendInt(out, GameUtils::GetStageInEpisode(currentStage));
}

BossClearTexts BuildBossClearTexts(int bossIndex, int earnedReputation) {
    BossClearTexts t;
    // The amounts are kept beside the texts made from them, so the caller can pay exactly what the
    // popup shows.
    t.jewels = GameUtils::GetBossReward(bossIndex);
    t.reputationReward = GameUtils::GetReputationReward(bossIndex);
    t.desc = "[" + T("REWARD") + "]";
    t.reward = Plain(t.jewels);
    t.reputation = T("REPUTATION") + " +" + Plain(t.reputationReward);
    // Reputation earned in the battle gets its own line and is not added to the boss reward above
    // it.
    if (earnedReputation > 0) {
        t.reputation += '\n';
        t.reputation += T("EARNED_REPUTATION");
        t.reputation += " : ";
        t.reputation += Plain(earnedReputation);
    }
    return t;
}
