// What starting each timer grants, the quests each way of earning a reward
// counts, the operation popup a request carries, and the save that follows a
// grant.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ad_test_support.h"
#include "model/game_utils.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/button.h"
#include "services/ad_button.h"
#include "services/ad_rules.h"
#include "services/services_seams.h"
#include "shell/popup.h"

namespace {

using G = GameDataManager;
using T_ = TimeType;

// Tables drive most of these tests: a row names a timer or a path together with the state to start
// from, and a parameterised test plays it against a freshly launched manager and compares the
// outcome. The first group calls StartTimeData directly and checks banner, popup, stamp and save
// without stepping a frame. The later groups go through ads and buttons, so they step frames to
// let the reward and its delayed grant arrive. Replaceable seams record which operations start and
// fix the lucky box amount. The last test swaps in a store on disk and reads the grant back
// through a second one.
struct GrantRow {
    const char* name;
    TimeType timer;
    bool owned;  // the remove-ads package
    bool on;     // its switch
    std::function<void()> setup;
    std::function<std::string()> banner;  // empty: no banner
    bool closesPopup;
    std::function<void()> check;
};

// Rows call this from inside lambdas, because the table is built when tests are registered, before
// any fixture has run SetUp.
std::string Tx(std::string_view k) {
    return LocalizationText::GetText(k);
}
std::string Free(const std::string& s) {
    return Tx("REWARD_ADS_FREE") + "\n" + s;
}
// Returns its argument unchanged; it only labels the banner column so that rows stay readable
// beside NoBanner.
std::function<std::string()> Banner(std::function<std::string()> f) {
    return f;
}
// Gives a callable that returns an empty string, not an empty std::function: the test calls
// banner() without a check, and calling an empty function would throw.
std::function<std::string()> NoBanner() {
    return [] { return std::string(); };
}

// Shared by the recording seam and the rows' check lambdas, which take no arguments. It outlives a
// single test, so each run must clear it before use.
std::vector<SpecialOperationType>& Operations() {
    static std::vector<SpecialOperationType> started;
    return started;
}

// A timer may have several rows, one per starting state. setup and check may be null, but banner
// must always be callable. Row names become test names, so they must be unique and made of
// letters, digits or underscores.
const std::vector<GrantRow>& Rows() {
    static const std::vector<GrantRow> rows = {
        {"DoubleGold", T_::DoubleGoldReward, false, false,
         [] { G::enableAdDoubleGoldPassCount = 3; },
         Banner([] { return Tx("TEXT_EFFECT_DOUGLE_GOLD"); }), true,
         [] {
             EXPECT_TRUE(G::isDoubleGold);
             // The setup put 3 here, so a 0 can only come from the grant resetting the count.
             EXPECT_EQ(G::enableAdDoubleGoldPassCount, 0);
         }},
        {"DoubleGoldFree", T_::DoubleGoldReward, true, true, nullptr,
         Banner([] { return Free(Tx("TEXT_EFFECT_DOUGLE_GOLD")); }), true,
         [] { EXPECT_TRUE(G::isDoubleGold); }},
        {"DoubleGoldOwnedSwitchedOff", T_::DoubleGoldReward, true, false, nullptr,
         Banner([] { return Tx("TEXT_EFFECT_DOUGLE_GOLD"); }), true, nullptr},
        {"RemoveAdsRewardNotOwned", T_::RemoveAdsReward, false, false,
         [] { G::enableAdRemoveAdsRewardPassCount = 2; }, NoBanner(), true,
         [] { EXPECT_EQ(G::enableAdRemoveAdsRewardPassCount, 0); }},
        {"RemoveAdsRewardOwned", T_::RemoveAdsReward, true, false, nullptr,
         Banner([] { return Tx("TEXT_EFFECT_REMOVE_AD"); }), true, nullptr},
        {"Rating", T_::Rating, false, false, nullptr, NoBanner(), false, nullptr},
        {"JewelReward", T_::JewelReward, false, false, [] { G::enableAdJewelRewardPassCount = 4; },
         Banner([] { return Tx("TEXT_EFFECT_JEWEL_REWARD"); }), true,
         [] {
             // Measured from the starting balance, so the row checks the 10 jewels granted and not
             // a fixed total.
             EXPECT_EQ(G::jewel, LocalDataManager::initJewel + 10);
             EXPECT_EQ(G::enableAdJewelRewardPassCount, 0);
         }},
        {"Retry", T_::Retry, false, false, [] { G::currentStage = 12; },
         Banner([] { return Tx("TEXT_EFFECT_RETRY"); }), true, nullptr},
        {"RetryBossFree", T_::Retry, true, true, [] { G::currentStage = 1000003; },
         Banner([] { return Free(Tx("TEXT_EFFECT_RETRY_BOSS")); }), true, nullptr},
        {"Boss1", T_::Boss1, false, false, nullptr, NoBanner(), false, nullptr},
        {"Boss18", T_::Boss18, false, false, nullptr, NoBanner(), false, nullptr},
        {"MobilizationOrder", T_::MobilizationOrderActive, false, false, nullptr, Banner([] {
             // The limit is joined on by hand: effect text, then the limit label, " : 30" and the
             // seconds label in brackets.
             return Tx("TEXT_EFFECT_MOBILIZATION_ORDER") + " (" + Tx("LIMIT_TIME") + " : 30" +
                    Tx("SECONDS") + ")";
         }),
         true, nullptr},
        {"GeneralMobilizationOrder", T_::MobilizationOrderActive, false, false,
         [] { G::generalMobilizationOn = true; }, Banner([] {
             // Only the leading text changes with generalMobilizationOn; the 30 stays the same as
             // in the row above.
             return Tx("TEXT_EFFECT_GENERAL_MOBILIZATION_ORDER") + " (" + Tx("LIMIT_TIME") +
                    " : 30" + Tx("SECONDS") + ")";
         }),
         true, nullptr},
        {"MobilizationReward", T_::MobilizationReward, false, false,
         [] { G::enableAdMobilizationRewardPassCount = 5; }, NoBanner(), false,
         [] { EXPECT_EQ(G::enableAdMobilizationRewardPassCount, 0); }},
        {"DisableCloudLoad", T_::DisableCloudLoad, false, false, nullptr, NoBanner(), false,
         nullptr},
        {"JewelDungeonFree", T_::JewelDungeon, true, true, nullptr,
         Banner([] { return Tx("REWARD_ADS_FREE"); }), false,
         [] {
             // Comparing the whole list means that a second start, or a start of another
             // operation, fails as well.
             EXPECT_EQ(Operations(),
                       std::vector<SpecialOperationType>{SpecialOperationType::DiamondSupply});
         }},
        {"Ftx", T_::Ftx, false, false, nullptr, NoBanner(), false,
         [] {
             EXPECT_EQ(Operations(), std::vector<SpecialOperationType>{SpecialOperationType::Ftx});
         }},
        {"MobilizationCoolTime", T_::MobilizationCoolTime, false, false, nullptr, NoBanner(), false,
         nullptr},
        {"Airdrop", T_::Airdrop, false, false, nullptr, NoBanner(), false, nullptr},
        {"Enlist", T_::Enlist, false, false, nullptr, NoBanner(), false, nullptr},
        {"GoldLuckyBox", T_::GoldLuckyBox, false, false, nullptr, NoBanner(), false, nullptr},
        {"GoldLuckyBoxClaim", T_::GoldLuckyBoxClaim, false, false, nullptr, Banner([] {
             std::string s = Tx("TEXT_EFFECT_GOLD_LUCKY_BOX_REWARD");
             // The 3 is the length of "{0}". If the text had no placeholder, find would return
             // npos and replace would throw, failing the test.
             return s.replace(s.find("{0}"), 3, "3,000");
         }),
         true, [] { EXPECT_EQ(G::coin, 3000); }},
        {"GoldLuckyBoxClaimOwnedSwitchedOff", T_::GoldLuckyBoxClaim, true, false, nullptr,
         Banner([] {
             std::string s = Tx("TEXT_EFFECT_GOLD_LUCKY_BOX_REWARD");
             // Owning the package is enough for the free line here even with the switch off,
             // unlike DoubleGoldOwnedSwitchedOff, whose banner has no such line.
             return Free(s.replace(s.find("{0}"), 3, "3,000"));
         }),
         true, nullptr},
    };
    return rows;
}

// The parameter is an index into Rows(), so a test instance looks its row up and carries no copy
// of the callables.
class GrantRowTest : public AdServiceTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(GrantRowTest, EachTimerGrantsItsRowThenSavesTheStampAndThePlayer) {
    const GrantRow& row = Rows()[GetParam()];
    Launch();
    Operations().clear();
    ServicesSeams::startOperation = [](Popup*, SpecialOperationType op) {
        Operations().push_back(op);
    };
    // With coin starting at 0, this 1500 leads to the 3000 that the claim rows expect, both in the
    // balance and in the banner text.
    ServicesSeams::goldLuckyBoxAddGold = [] { return std::optional<int64_t>(1500); };
    G::coin = 0;
    G::isRemoveAdsForeverPurchased = row.owned;
    G::removeAdOn = row.on;
    // Runs after the shared defaults, so a row can override them.
    if (row.setup) row.setup();
    // Opened so that closesPopup has something to act on; without it HasPopup would be false for
    // every row.
    popups->ShowPopup(PopupType::QuitPopup);
    h.Step(10);
    // Drops what launch and the popup logged, so the save count below covers the grant alone.
    h.ClearLog();
    // The half second tells the two stamp kinds apart: a whole stamp must read 1767300000, a
    // fractional one 1767300000.5.
    h.SetUtc(1767300000.5);
    // No frame is stepped after this call, so everything checked below has to happen inside it.
    admob->StartTimeData(row.timer);
    const std::string banner = row.banner();
    if (banner.empty()) {
        EXPECT_TRUE(Banners().empty()) << Banners().dump();
    } else {
        ASSERT_FALSE(Banners().empty());
        // Banners are listed oldest first, so back() is the newest.
        EXPECT_EQ(Banners().back()["text"], banner);
        EXPECT_EQ(Banners().back()["color"][1], 1.0) << "green";
    }
    EXPECT_EQ(popups->HasPopup(), !row.closesPopup);
    if (row.check) row.check();
    // The stamp is stored, and a grant is followed by the player's save.
    const RewardTimerInfo& info = RewardTimerStore::Info(row.timer);
    if (info.kind == TimerStampKind::Whole) {
        // The -1 default makes a missing key fail instead of passing for a stored value.
        EXPECT_EQ(PlayerPrefs::GetInt(info.key, -1), 1767300000);
    }
    if (info.kind == TimerStampKind::Fractional) {
        EXPECT_EQ(PlayerPrefs::GetDouble(info.key, -1), 1767300000.5);
    }
    // Exactly one save for a timer with a grant and none for a bare stamp, so a duplicate save
    // fails too.
    EXPECT_EQ(h.LogCount("!!!! Save_USER_INFO"), ad_rules::HasGrant(row.timer) ? 1u : 0u);
    EXPECT_FALSE(h.LogContains("is not loaded yet"));
    if (ad_rules::HasGrant(row.timer)) {
        ASSERT_EQ(admob->grants().size(), 1u);
        EXPECT_EQ(admob->grants().back(), row.timer);
    } else {
        EXPECT_TRUE(admob->grants().empty()) << "a stamp alone is no grant";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GrantRowTest, ::testing::Range<size_t>(0, Rows().size()),
                         [](const auto& info) { return std::string(Rows()[info.param].name); });

// Guards the table: a new non-boss timer without a row fails here. It relies on the timer values
// running from 0 to kTimerCount - 1.
TEST(AdRulesTest, EveryTimerIsCoveredByTheGrantRows) {
    std::vector<bool> seen(RewardTimerStore::kTimerCount, false);
    for (const GrantRow& row : Rows()) seen[static_cast<size_t>(row.timer)] = true;
    for (int t = 0; t < RewardTimerStore::kTimerCount; ++t) {
        const auto timer = static_cast<TimeType>(t);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        const bool boss = std::string(ToString(timer)).rfind("Boss", 0) == 0;
        if (boss) continue;  // Boss1 and Boss18 stand for the boss timers
        EXPECT_TRUE(seen[static_cast<size_t>(t)]) << ToString(timer);
    }
}

TEST(AdRulesTest, TheRewardAdEventGoesWithTheAdGrantsOnly) {
    const std::set<TimeType> sending = {TimeType::DoubleGoldReward,
                                        TimeType::RemoveAdsReward,
                                        TimeType::JewelReward,
                                        TimeType::Retry,
                                        TimeType::MobilizationReward,
                                        TimeType::JewelDungeon,
                                        TimeType::Ftx,
                                        TimeType::GoldLuckyBoxClaim};
    for (int t = 0; t < RewardTimerStore::kTimerCount; ++t) {
        const auto timer = static_cast<TimeType>(t);
        // Compared for every timer, so an event that is missing and one that is sent needlessly
        // both fail.
        EXPECT_EQ(ad_rules::SendsRewardAdEvent(timer), sending.count(timer) == 1)
            << ToString(timer);
    }
    // This timer is absent from the set above, which shows that having a grant does not imply
    // sending the event.
    EXPECT_TRUE(ad_rules::HasGrant(TimeType::MobilizationOrderActive));
}

// ---- Quest counts per path

enum class Path {
    AdWatched,
    AdClosed,
    ButtonFree,
    // The switch is read again when the grant runs: turned off by then, the reward counts as 1 for
    // ShowRewardAd, where ButtonFree counts 0.
    ButtonFreeSwitchedOffMeanwhile,
    ButtonAd,
    Direct
};

struct QuestRow {
    const char* name;
    Path path;
    TimeType timer;
    // Expected completion of ShowRewardAd, Ftx and DiamondSupplyOperation, in that order.
    float ad, ftx, dungeon;
};

class QuestCountTest : public AdServiceTest, public ::testing::WithParamInterface<QuestRow> {
  protected:
    // Button and AdButton sit on one object, so the tests can click the Button and reach the
    // AdButton's behaviour. The timer is set while the construction scope is still open.
    AdButton& MakeButton(TimeType timer) {
        ConstructionScope scope(h.scene());
        GameObject& go = h.scene().CreateGameObject("AdButton", popups->popupRoot.Get());
        go.AddComponent<RectTransform>();
        go.AddComponent<Button>();
        auto& b = go.AddComponent<AdButton>();
        b.timeType = timer;
        return b;
    }
};

TEST_P(QuestCountTest, EachPathCountsItsQuests) {
    const QuestRow row = GetParam();
    Launch();
    ads().ScriptShows(AdFormat::Rewarded, {row.path == Path::AdClosed ? AdShowScript::CloseEarly
                                                                      : AdShowScript::WatchToEnd});
    const bool free =
        row.path == Path::ButtonFree || row.path == Path::ButtonFreeSwitchedOffMeanwhile;
    // The free path needs both the package and its switch, so the two are set together.
    G::isRemoveAdsForeverPurchased = free;
    G::removeAdOn = free;
    switch (row.path) {
        case Path::AdWatched:
        case Path::AdClosed:
            admob->ShowRewardAds(row.timer);
            break;
        case Path::ButtonFree:
        case Path::ButtonAd:
            MakeButton(row.timer).gameObject().GetComponent<Button>()->Click();
            break;
        case Path::ButtonFreeSwitchedOffMeanwhile:
            MakeButton(row.timer).gameObject().GetComponent<Button>()->Click();
            G::removeAdOn = false;  // before the frame the grant waits
            break;
        case Path::Direct:
            admob->StartTimeData(row.timer);
            break;
    }
    // Enough frames for the ad's reward and for the grant that follows a frame later.
    h.Step(4);
    EXPECT_EQ(G::questCompletion[QuestType::ShowRewardAd], row.ad);
    EXPECT_EQ(G::questCompletion[QuestType::Ftx], row.ftx);
    EXPECT_EQ(G::questCompletion[QuestType::DiamondSupplyOperation], row.dungeon);
    // Free and direct paths still grant once, so their zero quest counts mean an uncounted grant
    // and not a missing one.
    const bool granted = row.path != Path::AdClosed;
    EXPECT_EQ(admob->grants().size(), granted ? 1u : 0u);
}

// The Ftx timer shows the contrast: watched as an ad it counts 1, 1, 0, but closed early, taken
// free or started directly it counts 0, 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Paths, QuestCountTest,
    ::testing::Values(QuestRow{"AdFtx", Path::AdWatched, T_::Ftx, 1, 1, 0},
                      QuestRow{"AdJewelDungeon", Path::AdWatched, T_::JewelDungeon, 1, 0, 1},
                      QuestRow{"AdDoubleGold", Path::AdWatched, T_::DoubleGoldReward, 1, 0, 0},
                      QuestRow{"AdClosedEarly", Path::AdClosed, T_::Ftx, 0, 0, 0},
                      QuestRow{"ButtonFreeFtx", Path::ButtonFree, T_::Ftx, 0, 0, 0},
                      QuestRow{"ButtonFreeSwitchedOff", Path::ButtonFreeSwitchedOffMeanwhile,
                               T_::JewelReward, 1, 0, 0},
                      QuestRow{"ButtonAdJewelDungeon", Path::ButtonAd, T_::JewelDungeon, 1, 0, 1},
                      QuestRow{"DirectFtx", Path::Direct, T_::Ftx, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using AdButtonTest = QuestCountTest;

// Run with TEST_F on a parameterised fixture, so GetParam must not be called here.
TEST_F(AdButtonTest, AButtonWhoseTimerRunsDoesNothing) {
    Launch();
    admob->StartTimeData(TimeType::JewelReward);
    // The direct start has already been recorded as a grant, so the later check compares against
    // this baseline and not against zero.
    const size_t grants = admob->grants().size();
    h.ClearLog();
    MakeButton(TimeType::JewelReward).gameObject().GetComponent<Button>()->Click();
    h.Step(4);
    EXPECT_TRUE(h.LogContains("Now waiting"));
    // The argument false selects the rewarded unit; true would ask about interstitials.
    EXPECT_EQ(admob->shows(false), 0);
    EXPECT_EQ(admob->grants().size(), grants);
}

TEST_F(AdButtonTest, AMobilizationRewardAlsoStartsTheOrder) {
    Launch();
    MakeButton(TimeType::MobilizationReward).gameObject().GetComponent<Button>()->Click();
    h.Step(4);
    // The comparison includes order: the reward comes first, then the order it starts.
    EXPECT_EQ(admob->grants(),
              (std::vector<TimeType>{T_::MobilizationReward, T_::MobilizationOrderActive}));
}

// ---- The operation travels with its request

using OperationGrantTest = AdServiceTest;

TEST_F(OperationGrantTest, TheOperationPopupIsClosedByIdentityAndItsOperationStarts) {
    Launch();
    std::vector<std::pair<Popup*, SpecialOperationType>> started;
    ServicesSeams::startOperation = [&started](Popup* p, SpecialOperationType op) {
        started.emplace_back(p, op);
    };
    Popup* origin = popups->ShowPopup(PopupType::CommonPopup);
    ASSERT_NE(origin, nullptr);
    admob->ShowRewardAds(TimeType::JewelDungeon, Handle<Popup>(origin));
    // Another popup opens above it before the reward arrives.
    Popup* above = popups->ShowPopup(PopupType::QuitPopup);
    h.Step(4);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, origin);
    EXPECT_EQ(started[0].second, SpecialOperationType::DiamondSupply);
    EXPECT_EQ(popups->currentPopup.Live(), above) << "the popup on top stays";
    // Two popups were opened, so a single entry means that origin was removed.
    EXPECT_EQ(popups->reservedPopups.size(), 1u);
    EXPECT_EQ(G::questCompletion[QuestType::DiamondSupplyOperation], 1.0f);
}

// ---- Saved at once

using GrantSaveTest = AdServiceTest;

TEST_F(GrantSaveTest, AWatchedRewardIsReadBackByAFreshStore) {
    PreferenceStore store(h.dataDir());
    store.AttachTo(h.engine());
    // Installed before Launch, so the reward's writes go to the data directory that the fresh
    // store opens later.
    PlayerPrefs::Install(&store);
    Launch();
    h.SetUtc(1767400000.0);
    admob->ShowRewardAds(TimeType::JewelReward);
    h.Step(3);  // the reward, then the grant a frame later
    ASSERT_EQ(admob->grants().size(), 1u);
    EXPECT_EQ(G::jewel, LocalDataManager::initJewel + 10);
    h.Step(1);
    // Were the process killed now, nothing would be lost: all is committed.
    EXPECT_FALSE(store.hasPending());
    PreferenceStore fresh(h.dataDir());
    PlayerPrefs::Install(&fresh);
    // Clears the balance held in memory, so the jewels checked below have to come from the load.
    G::ResetForTests();
    LocalDataManager::Load_USER_INFO();
    EXPECT_EQ(G::jewel, LocalDataManager::initJewel + 10);
    // The timer's stamp must survive along with the balance; it is the whole second set before the
    // ad was shown.
    EXPECT_EQ(fresh.GetInt("LastJewelRewardTick", -1), 1767400000);
}

}  // namespace
