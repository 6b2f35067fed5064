// The battle result popups: the failed summary of every kind of battle and
// its bonus reputation, the retry offer's labels and its way to the summary,
// the boss-clear amounts shown and paid at a first and a second victory, and
// the quit question's time scale.

#include <functional>
#include <string>

#include "battle/boss_clear_popup.h"
#include "battle/failed_popup.h"
#include "battle/quit_battle_confirm_popup.h"
#include "battle/result_summary.h"
#include "battle/retry_popup.h"
#include "model/balance_tables.h"
#include "model/local_data_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "shell/popup_dump.h"
#include "shell/popup_fields.h"
#include "shell/popup_test_support.h"

namespace {

using G = GameDataManager;
using Op = SpecialOperationType;

// Expected strings go through the same text table as the popups, so a change of wording in the
// table does not break these tests; only the keys, their order and the numbers are pinned.
std::string Tx(std::string_view k) {
    return LocalizationText::GetText(k);
}
std::string L(std::string_view key, const std::string& value) {
    return Tx(key) + " : " + value;
}
// Begins with its own line break, so it is appended straight to the last summary line, whereas L()
// lines need a "\n" put between them.
std::string Bonus(std::string_view heading, int bonus) {
    return "\n[" + Tx(heading) + "]\n" + Tx("REPUTATION") + " +" + std::to_string(bonus);
}

// One battle result and what its summary must hold. A bonus of 0 goes with a text that has no
// bonus block, so the two fields have to be changed together.
struct SummaryRow {
    const char* name;
    FailedSummaryInput in;
    // A function and not a string, because the table is built during static initialisation; the
    // text lookup then waits until the test body calls it.
    std::function<std::string()> text;
    int bonus;
    // True in the table only for jewel battles that earned at least one jewel.
    bool jewelEvent;
};

// Leaves isEndless and operation at their defaults, which is what selects the ordinary enemies,
// time and gold summary.
FailedSummaryInput Normal(int enemies, float time, int64_t gold, int rep) {
    FailedSummaryInput in;
    in.destroyedEnemyCount = enemies;
    in.playTime = time;
    in.earnedGold = gold;
    in.earnedReputation = rep;
    return in;
}
FailedSummaryInput Endless(Op op) {
    FailedSummaryInput in;
    in.isEndless = true;
    in.operation = op;
    return in;
}
// The record is judged against before, the best held until this battle. Each row passes the same
// number as current and best, as the best is already updated when a record is summed up.
FailedSummaryInput Ftx(int64_t current, int64_t best, int64_t before, int rep = 0) {
    FailedSummaryInput in = Endless(Op::Ftx);
    in.currentCombatPower = current;
    in.combatPower = best;
    in.beforeCombatPower = before;
    in.earnedReputation = rep;
    return in;
}
// Takes the input by value and hands back the edited copy, so a table row can set a few extra
// fields inside one initialiser expression.
FailedSummaryInput With(FailedSummaryInput in, std::function<void(FailedSummaryInput&)> f) {
    f(in);
    return in;
}

// Rows for all the branches of BuildFailedSummary. Some pin exceptions: BattleOfHonorShowsZero
// prints a reputation of 0 where other kinds leave the line out, JewelDungeonNoJewel earns 6
// reputation yet shows only the jewel line, and an endless battle with operation None is summed up
// as a jewel dungeon.
const SummaryRow kSummaries[] = {
    {"NormalLongPlay", Normal(37, 3725.9f, 1234567, 0),
     [] {
         // 3725.9 s is 62 whole minutes (3720 s) and 5.9 s, and the fraction is dropped, not
         // rounded: 62:05. Time stands before gold although its key number is higher. A reputation
         // of 0 adds no line.
         return L("POPUP_FAILED_DESC_1", "37") + "\n" + L("POPUP_FAILED_DESC_3", "62:05") + "\n" +
                L("POPUP_FAILED_DESC_2", "1,234,567");
     },
     0, false},
    {"NormalWithReputation", Normal(5, 65.0f, 900, 3),
     [] {
         // 65 s gives 01:05, both parts padded to two digits. A reputation above 0 adds the fourth
         // line.
         return L("POPUP_FAILED_DESC_1", "5") + "\n" + L("POPUP_FAILED_DESC_3", "01:05") + "\n" +
                L("POPUP_FAILED_DESC_2", "900") + "\n" + L("EARNED_REPUTATION", "3");
     },
     0, false},
    {"NormalUncappedMinutes", Normal(0, 7500.0f, 0, 0),
     [] {
         // 7500 / 60 = 125, so minutes run past 99 and never turn into hours. Enemies and gold are
         // shown even when they are 0.
         return L("POPUP_FAILED_DESC_1", "0") + "\n" + L("POPUP_FAILED_DESC_3", "125:00") + "\n" +
                L("POPUP_FAILED_DESC_2", "0");
     },
     0, false},
    {"FtxRecord12Point5", Ftx(9000, 9000, 8000),
     [] {
         // The gain is 1000 over 8000, or 12.5 %, which pays 7.
         return L("POPUP_FAILED_COMBAT_POWER_VALUATION", "9,000") + "\n" +
                L("POPUP_FAILED_COMBAT_POWER", "9,000") + Bonus("NEW_RECORD_REWARD", 7);
     },
     7, false},
    {"FtxRecord25", Ftx(12500, 12500, 10000, 2),
     [] {
         // 2500 over 10000 is 25 %, enough for the full 10. Reputation earned in the battle keeps
         // its own line above the bonus block and is not added into the bonus.
         return L("POPUP_FAILED_COMBAT_POWER_VALUATION", "12,500") + "\n" +
                L("POPUP_FAILED_COMBAT_POWER", "12,500") + "\n" + L("EARNED_REPUTATION", "2") +
                Bonus("NEW_RECORD_REWARD", 10);
     },
     10, false},
    {"FtxRecordTiny", Ftx(10010, 10010, 10000),
     [] {
         // A gain of 10 over 10000 is only 0.1 %, but any new record pays at least 5.
         return L("POPUP_FAILED_COMBAT_POWER_VALUATION", "10,010") + "\n" +
                L("POPUP_FAILED_COMBAT_POWER", "10,010") + Bonus("NEW_RECORD_REWARD", 5);
     },
     5, false},
    {"FtxFirstBestOfZero", Ftx(500, 500, 0),
     [] {
         // With a former best of 0 there is no ratio to compute; the first record pays the full
         // 10.
         return L("POPUP_FAILED_COMBAT_POWER_VALUATION", "500") + "\n" +
                L("POPUP_FAILED_COMBAT_POWER", "500") + Bonus("NEW_RECORD_REWARD", 10);
     },
     10, false},
    {"FtxEqualToBest", Ftx(8000, 8000, 8000),
     [] {
         // Reaching the old best exactly is no record, so neither the block nor the bonus appears.
         return L("POPUP_FAILED_COMBAT_POWER_VALUATION", "8,000") + "\n" +
                L("POPUP_FAILED_COMBAT_POWER", "8,000");
     },
     0, false},
    {"GoldSupply14",
     With(Endless(Op::GoldSupply),
          [](auto& in) {
              // The trait gold, not the 45,000 total, decides the bonus: 14 is capped at 10, while
              // the popup test below has 4 paying 4.
              in.earnedGold = 45000;
              in.earnedGoldTrait = 14;
          }),
     [] { return L("EARNED_GOLD", "45,000") + Bonus("GOLD_COLLECT_BONUS", 10); }, 10, false},
    {"GoldSupplyNone", With(Endless(Op::GoldSupply), [](auto& in) { in.earnedReputation = 1; }),
     [] { return L("EARNED_GOLD", "0") + "\n" + L("EARNED_REPUTATION", "1"); }, 0, false},
    {"BattleOfHonorShowsZero", Endless(Op::BattleOfHonor),
     [] { return L("EARNED_REPUTATION", "0"); }, 0, false},
    {"KillingField",
     With(Endless(Op::KillingField),
          [](auto& in) {
              in.destroyedEnemyCount = 1200;
              in.earnedReputation = 4;
          }),
     [] { return L("DESTROYED_ENEMY_COUNT", "1,200") + "\n" + L("EARNED_REPUTATION", "4"); }, 0,
     false},
    {"JewelDungeon",
     With(Endless(Op::DiamondSupply),
          [](auto& in) {
              // Below the cap of 10 each jewel pays one reputation, so 3 jewels pay 3; the later
              // row with 1,500 jewels stops at 10.
              in.earnedJewel = 3;
              in.earnedReputation = 2;
          }),
     [] {
         return L("POPUP_FAILED_DESC_JEWEL", "3") + "\n" + L("EARNED_REPUTATION", "2") +
                Bonus("JEWEL_COLLECT_BONUS", 3);
     },
     3, true},
    {"JewelDungeonNoJewel",
     With(Endless(Op::DiamondSupply), [](auto& in) { in.earnedReputation = 6; }),
     [] { return L("POPUP_FAILED_DESC_JEWEL", "0"); }, 0, false},
    {"EndlessNoneAsJewelDungeon", With(Endless(Op::None), [](auto& in) { in.earnedJewel = 1500; }),
     [] { return L("POPUP_FAILED_DESC_JEWEL", "1,500") + Bonus("JEWEL_COLLECT_BONUS", 10); }, 10,
     true},
};

// The harness is a fixture member so that it is set up before the body builds the summary and
// calls row.text().
class FailedSummaryTest : public ::testing::TestWithParam<SummaryRow> {
  protected:
    Harness h;
};

TEST_P(FailedSummaryTest, EachKindOfBattleSumsUpItsOwnLines) {
    const SummaryRow& row = GetParam();
    const FailedSummary s = BuildFailedSummary(row.in);
    EXPECT_EQ(s.text, row.text());
    EXPECT_EQ(s.bonusReputation, row.bonus);
    EXPECT_EQ(s.sendJewelEvent, row.jewelEvent);
}

// The row name becomes part of the test name, and GoogleTest accepts only unique names of letters,
// digits and underscores there; hence "12Point5" and not "12.5".
INSTANTIATE_TEST_SUITE_P(Rows, FailedSummaryTest, ::testing::ValuesIn(kSummaries),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows fit 5 plus twenty times the gain, rounded with halves going to the even number and held
// at 10. 1125 over 1000 gives 2.5, rounded to 2, and 1075 gives 1.5, also rounded to 2, so both
// pay 7; 1150 gives 3 and pays 8.
TEST(FtxRecordBonusTest, GainsMapToFiveToTen) {
    const struct {
        int64_t current, before;
        int bonus;
    } rows[] = {{1125, 1000, 7}, {1250, 1000, 10}, {5000, 1000, 10}, {1001, 1000, 5},
                {1, 0, 10},      {1150, 1000, 8},  {1075, 1000, 7}};
    for (const auto& r : rows)
        EXPECT_EQ(FtxRecordBonus(r.current, r.before), r.bonus) << r.current << "/" << r.before;
}

// Episodes have ten stages and both parts count from 1: stage 12 is (12 - 1) / 10 + 1 = 2 and (12
// - 1) % 10 + 1 = 2, and stage 20 is still episode 2, position 10. A boss label uses the boss
// number alone.
TEST(RetryStageLabelTest, StagesByEpisodeAndPositionBossesByNumber) {
    Harness h;
    const struct {
        int stage;
        bool boss;
        int bossNumber;
        const char* label;
    } rows[] = {
        {12, false, 0, "Stage 2 - 2"}, {20, false, 0, "Stage 2 - 10"}, {1000003, true, 3, "Boss3"}};
    for (const auto& r : rows)
        EXPECT_EQ(RetryStageLabel(r.stage, r.boss, r.bossNumber), r.label) << r.stage;
}

// ---- The popups on the popup stack

using ResultPopupTest = PopupTest;

TEST_F(ResultPopupTest, TheFailedPopupPaysItsBonusOnceAndShowsTheSummary) {
    G::isEndless = true;
    G::specialOperationType = Op::GoldSupply;
    G::earnedGold = 100;
    G::earnedGoldTrait = 4;
    G::reputation = 50;
    auto* popup = dynamic_cast<FailedPopup*>(popups->ShowPopup(PopupType::FailedPopup));
    ASSERT_NE(popup, nullptr);
    // Ten steps give a bonus that was paid on every frame the chance to show; a single payment
    // leaves 50 + 4 = 54.
    h.Step(10);
    EXPECT_EQ(G::reputation, 54);
    EXPECT_EQ(popup->descText.Get()->text,
              L("EARNED_GOLD", "100") + Bonus("GOLD_COLLECT_BONUS", 4));
    const nlohmann::json fields = DumpPopup();
    EXPECT_EQ(fields["type"], "FailedPopup");
    EXPECT_EQ(fields["descText"]["text"], popup->descText.Get()->text);
    EXPECT_EQ(fields["stack"], nlohmann::json::array({"FailedPopup"}));
}

TEST_F(ResultPopupTest, TheRetryOfferLabelsTheStageBlocksTheBattleAndClosesIntoTheSummary) {
    const struct {
        int stage;
        const char* label;
        const char* desc;
    } rows[] = {{12, "Stage 2 - 2", "POPUP_RETRY_DESC"},
                {20, "Stage 2 - 10", "POPUP_RETRY_DESC"},
                {1000003, "Boss3", "POPUP_RETRY_DESC_BOSS"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stage);
        // The stage number is all the popup gets here: it has to work out by itself that 1000003
        // is boss 3 and needs the boss description.
        G::currentStage = r.stage;
        auto* popup = dynamic_cast<RetryPopup*>(popups->ShowPopup(PopupType::RetryPopup));
        ASSERT_NE(popup, nullptr);
        // The flag must be up as soon as ShowPopup returns, before any step, or the shooter could
        // still take a drag in between.
        EXPECT_TRUE(GameManager::isDuringRetrySelect);
        h.Step(10);
        const nlohmann::json f = DumpPopup();
        EXPECT_EQ(f["type"], "RetryPopup");
        EXPECT_EQ(f["currentStageText"]["text"], r.label);
        EXPECT_EQ(f["descText"]["text"], Tx(r.desc));
        EXPECT_EQ(f["adButton"]["timeType"], "Retry");
        Root().Find("RetryPopup/CloseButton")->GetComponent<Button>()->Click();
        h.Step(1);
        EXPECT_FALSE(GameManager::isDuringRetrySelect);
        EXPECT_EQ(popups->TopType(), PopupType::FailedPopup);
        // Closing the offer has left the failed popup open, so the stack is emptied before the
        // next row.
        popups->HideAllPopups();
        h.Step(1);
    }
}

// The first victory over a boss pays 90 jewels and 90 reputation, a repeated one 1 of each here.
// Reputation earned during the battle is listed on the popup but not paid by it: the second row
// ends at 100 + 1, not at 113.
TEST_F(ResultPopupTest, BossClearPaysWhatItShowsAtTheFirstAndSecondVictory) {
    LocalDataManager::appLaunchCompleted = [] { return true; };
    // The payout saves the user info, and the last check wants no "not loaded yet" in the log, so
    // the data is initialised before any popup opens.
    LocalDataManager::Init_USER_INFO();
    const struct {
        const char* name;
        bool clearedBefore;
        int earnedReputation;
        int jewels;
        const char* reputationLine;
    } rows[] = {{"first", false, 0, 90, "+90"}, {"second", true, 12, 1, "+1"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        G::stage = 601;  // bosses open to index 10: boss 3 pays 1 again
        G::currentStage = 1000003;
        // The flags count from 0, so index 2 belongs to boss 3, the one that currentStage 1000003
        // names.
        G::bossClearFlags[2] = r.clearedBefore;
        G::earnedReputation = r.earnedReputation;
        G::jewel = 5;
        G::reputation = 100;
        // The log is emptied for each row so that the count of one save below covers this payout
        // only.
        h.ClearLog();
        popups->ShowPopup(PopupType::BossClearPopup);
        h.Step(10);
        const nlohmann::json f = DumpPopup();
        EXPECT_EQ(f["descText"]["text"], "[" + Tx("REWARD") + "]");
        EXPECT_EQ(f["rewardText"]["text"], std::to_string(r.jewels));
        std::string rep = Tx("REPUTATION") + " " + r.reputationLine;
        if (r.earnedReputation > 0)
            rep += "\n" + L("EARNED_REPUTATION", std::to_string(r.earnedReputation));
        EXPECT_EQ(f["reputationText"]["text"], rep);
        Root().Find("BossClearPopup/Button")->GetComponent<Button>()->Click();
        h.Step(1);
        EXPECT_EQ(G::jewel, 5 + r.jewels);
        EXPECT_EQ(G::reputation, 100 + r.jewels);
        // Set after both rows: the first victory raises the flag and the second leaves it up.
        EXPECT_TRUE(G::bossClearFlags[2]);
        EXPECT_FALSE(popups->HasPopup());
        // The payout is saved at once.
        EXPECT_EQ(h.LogCount("!!!! Save_USER_INFO"), 1u);
        EXPECT_FALSE(h.LogContains("not loaded yet"));
    }
}

TEST_F(ResultPopupTest, TheQuitQuestionStopsTimeAndGivesBackOneOrTheBattleSpeed) {
    const struct {
        bool passing;
        bool yes;
        float after;
    } rows[] = {{false, false, 0.0f}, {true, false, 4.0f}, {false, true, 1.0f}, {true, true, 1.0f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.passing) + std::to_string(r.yes));
        const bool passing = r.passing;
        // The hook is a static that outlives this loop pass, so it captures a copy of the flag and
        // not a reference to the row. An empty optional means that no turn is being passed.
        ModelHooks::passTurnSpeed = [passing]() -> std::optional<float> {
            if (passing) return 4.0f;
            return std::nullopt;
        };
        Time::SetTimeScale(passing ? 4.0f : 1.0f);
        popups->ShowPopup(PopupType::QuitBattlePopup);
        h.Step(10);
        // Asserted, because the speed given back later proves nothing unless the popup had really
        // stopped the time.
        ASSERT_EQ(Time::timeScale(), 0.0f);
        Root()
            .Find(std::string("QuitBattlePopup/") + (r.yes ? "YesButton" : "NoButton"))
            ->GetComponent<Button>()
            ->Click();
        h.Step(1);
        // Yes leaves the battle and returns to scale 1 even from 4. No goes on with the battle at
        // the ball speed in force, which follows the passTurnSpeed hook.
        const float expected = r.yes ? 1.0f : static_cast<float>(SpecDataManager::GetBallSpeed());
        EXPECT_EQ(Time::timeScale(), expected);
        // Pins the number itself, since the check above only compares with what GetBallSpeed
        // returns.
        if (!r.yes && passing) {
            EXPECT_EQ(Time::timeScale(), 4.0f);
        }
    }
}

// A loss opens its result popup inside a fixed step, from a spare built at
// the stage start. Kept, the spare is out of the stack and sets no battle
// flag; shown, it is the popup a new one would be (texts, stack, order,
// flags), its buttons answer, and it is used once.
TEST_F(ResultPopupTest, ASpareShowsAsANewPopupWouldAndServesOnce) {
    G::currentStage = 12;
    const PopupType types[] = {PopupType::FailedPopup, PopupType::RetryPopup,
                               PopupType::BossClearPopup, PopupType::QuitBattlePopup};
    struct Seen {
        nlohmann::json popup, stack;
        std::vector<std::string> order;
        bool retrySelect = false;
    };
    // Opens a popup and takes everything a player or other code could notice about it, so a fresh
    // one and a spare can be compared field by field.
    auto show = [&](PopupType type) {
        popups->ShowPopup(type);
        h.Step(10);
        return Seen{DumpPopup(), DumpPopups(), Order(), GameManager::isDuringRetrySelect};
    };
    for (PopupType type : types) {
        SCOPED_TRACE(static_cast<int>(type));
        const Seen fresh = show(type);
        popups->HideAllPopups();
        h.Step(1);

        ASSERT_TRUE(popups->KeepSpare(type));
        EXPECT_TRUE(popups->KeepSpare(type)) << "a second keep keeps the one spare";
        // One frame in which the spare could wrongly join the stack or, for the retry popup, raise
        // its battle flag.
        h.Step(1);
        EXPECT_FALSE(popups->HasPopup());
        EXPECT_TRUE(Order().empty());
        EXPECT_FALSE(GameManager::isDuringRetrySelect);
        EXPECT_TRUE(popups->HasSpare(type));

        const Seen spared = show(type);
        EXPECT_FALSE(popups->HasSpare(type)) << "used once";
        EXPECT_EQ(spared.popup, fresh.popup);
        EXPECT_EQ(spared.stack, fresh.stack);
        EXPECT_EQ(spared.order, fresh.order);
        EXPECT_EQ(spared.retrySelect, fresh.retrySelect);
        // Its close or first button answers: the top popup goes.
        const std::string name = fresh.popup["type"].get<std::string>();
        // The popups name their closing button differently: the retry offer has CloseButton, the
        // boss clear Button and the quit question NoButton, so the names are tried in turn.
        GameObject* button = Root().Find(name + "/CloseButton");
        if (!button) button = Root().Find(name + "/Button");
        if (!button) button = Root().Find(name + "/NoButton");
        ASSERT_NE(button, nullptr);
        button->GetComponent<Button>()->Click();
        h.Step(1);
        // Compares types and does not ask for an empty stack, because closing the retry offer
        // opens the failed popup.
        EXPECT_NE(DumpPopup()["type"], fresh.popup["type"]);
        popups->HideAllPopups();
        h.Step(1);
        EXPECT_FALSE(GameManager::isDuringRetrySelect);
    }
}

}  // namespace
