// The enlist button on the headless engine: the refill read from the Enlist
// timer frame by frame, the catch-up after an absence, the 0.2 s gap of a
// mobilization order, the refusals, the academy ranks and the general
// mobilization's merge.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enlist_fixture.h"

namespace {

void SetBoardCapacityTo(EnlistFixture&, int capacity) {
    EnlistFixture::SetBoardCapacity(capacity);
}

struct RefillCase {
    const char* name;
    bool mobilizationOrder;
    float enlistTickGap;
    std::vector<int> chargeFrames;  // at 60 frames a second, from a stamp 5 ms old
};

class EnlistRefill : public ::testing::TestWithParam<RefillCase> {};

// Below the maximum a charge comes when the gap has gone by, the stamp moves
// on by exactly one gap (never to the present), and the ring fills as the
// time left shrinks.
TEST_P(EnlistRefill, ChargesComeOneGapApartAndTheRingFollowsTheTimer) {
    const RefillCase& c = GetParam();
    EnlistFixture f;
    f.Show(Levels({{0, 1}}));
    GameDataManager::isMobilizationOrder = c.mobilizationOrder;
    GameDataManager::enlistTickGap = c.enlistTickGap;
    GameDataManager::enlistCount = 1;
    GameDataManager::maxEnlistCount = 4;
    f.StampEnlist(0.005);
    const double start = f.Stamp();
    const float gap = c.mobilizationOrder ? 0.2f : c.enlistTickGap;
    std::vector<int> chargeFrames;
    float lastFill = -1.0f;
    for (int frame = 1; frame <= c.chargeFrames.back() + 5; ++frame) {
        const int before = GameDataManager::enlistCount;
        f.h.Step(1);
        if (GameDataManager::enlistCount != before) {
            EXPECT_EQ(GameDataManager::enlistCount, before + 1) << "one charge a frame";
            chargeFrames.push_back(frame);
            double stamp = start;
            for (size_t k = 0; k < chargeFrames.size(); ++k) stamp += static_cast<double>(gap);
            EXPECT_NEAR(f.Stamp(), stamp, 1e-9);
            EXPECT_NEAR(PlayerPrefs::GetDouble(RewardTimerStore::KEY_Enlist, 0.0), stamp, 1e-9);
        } else if (GameDataManager::enlistCount < GameDataManager::maxEnlistCount) {
            // Fill = (gap - r) / gap with r the timer's time left this frame.
            const float r = f.timers->GetRemainTimeSecFloat(TimeType::Enlist);
            EXPECT_NEAR(f.Fill(), (gap - r) / gap, 1e-4f) << "frame " << frame;
            EXPECT_GT(f.Fill(), lastFill) << "frame " << frame;
            lastFill = f.Fill();
        }
        if (!chargeFrames.empty() && chargeFrames.back() == frame) lastFill = -1.0f;
    }
    EXPECT_EQ(chargeFrames, c.chargeFrames);
    EXPECT_EQ(GameDataManager::enlistCount, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, EnlistRefill,
    // 2.01 s: the fractions are kept, so the charges do not drift.
    ::testing::Values(RefillCase{"Normal", false, 2.0f, {120, 240, 360}},
                      RefillCase{"FractionalGap", false, 2.01f, {121, 241, 362}},
                      RefillCase{"MobilizationOrder", true, 7.0f, {12, 24, 36}}),
    [](const ::testing::TestParamInfo<RefillCase>& info) { return info.param.name; });

// At the maximum the timer is started anew every frame, so the charge spent
// comes back a whole interval after the tap, not sooner.
TEST(EnlistButtonTest, AtTheMaximumTheTimerRestartsEveryFrame) {
    EnlistFixture f;
    SetBoardCapacityTo(f, 10);
    f.Show(Levels({{0, 1}}));
    GameDataManager::enlistTickGap = 1.99f;
    GameDataManager::enlistCount = GameDataManager::maxEnlistCount = 5;
    f.StampEnlist(100.0);
    for (int i = 0; i < 30; ++i) {
        f.h.Step(1);
        EXPECT_DOUBLE_EQ(f.Stamp(), f.Now());
        EXPECT_FLOAT_EQ(f.Fill(), 1.0f);
        EXPECT_EQ(GameDataManager::enlistCount, 5);
    }
    f.Tap();
    EXPECT_EQ(GameDataManager::enlistCount, 4);
    EXPECT_EQ(f.Pieces(), 2);
    int frames = 0;
    while (GameDataManager::enlistCount == 4 && frames < 1000) {
        f.h.Step(1);
        ++frames;
    }
    // Stamped in the last frame before the tap: 1.99 s is 119.4 frames.
    EXPECT_EQ(frames, 120);
}

struct AbsenceCase {
    const char* name;
    int count;
    double secondsAway;
    int expectedAfterCatchUp;
    int catchUpFrames;  // frames that add a charge, one each
};

class EnlistCatchUp : public ::testing::TestWithParam<AbsenceCase> {};

// After an absence below the maximum the charges return one per frame until
// the stamp has caught up or the maximum is reached; none lost, none twice.
TEST_P(EnlistCatchUp, ChargesReturnOnePerFrame) {
    const AbsenceCase& c = GetParam();
    EnlistFixture f;
    f.Show(Levels({{0, 1}}));
    GameDataManager::enlistTickGap = 2.0f;
    GameDataManager::maxEnlistCount = 6;
    GameDataManager::enlistCount = c.count;
    f.StampEnlist(c.secondsAway);
    const double stamp = f.Stamp();
    std::vector<int> counts;
    for (int i = 0; i < c.catchUpFrames + 3; ++i) {
        f.h.Step(1);
        counts.push_back(GameDataManager::enlistCount);
    }
    for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
        const int expected = std::min(c.count + i + 1, c.expectedAfterCatchUp);
        EXPECT_EQ(counts[static_cast<size_t>(i)], expected) << "frame " << i + 1;
    }
    if (c.expectedAfterCatchUp < GameDataManager::maxEnlistCount) {
        // Caught up: the stamp moved by whole gaps and keeps the remainder.
        EXPECT_NEAR(f.Stamp(), stamp + 2.0 * c.catchUpFrames, 1e-9);
        EXPECT_GT(f.timers->GetRemainTimeSecFloat(TimeType::Enlist), 0.0f);
    } else {
        EXPECT_DOUBLE_EQ(f.Stamp(), f.Now());  // full: restarted
    }
}

INSTANTIATE_TEST_SUITE_P(
    Absences, EnlistCatchUp,
    ::testing::Values(AbsenceCase{"ThreeGaps", 0, 7.0, 3, 3},
                      AbsenceCase{"LongAbsenceStopsAtTheMaximum", 1, 3600.0, 6, 5},
                      AbsenceCase{"JustUnderOneGap", 2, 1.9, 2, 0}),
    [](const ::testing::TestParamInfo<AbsenceCase>& info) { return info.param.name; });

// A mobilization order switches the gap to 0.2 s at once, for the ring too.
TEST(EnlistButtonTest, AMobilizationOrderShortensTheRunningInterval) {
    EnlistFixture f;
    f.Show(Levels({{0, 1}}));
    GameDataManager::enlistTickGap = 7.0f;
    GameDataManager::enlistCount = 0;
    GameDataManager::maxEnlistCount = 5;
    f.StampEnlist(0.11);
    f.h.Step(1);
    EXPECT_EQ(GameDataManager::enlistCount, 0);
    EXPECT_NEAR(f.Fill(), (0.11f + 1.0f / 60.0f) / 7.0f, 1e-4f);
    GameDataManager::isMobilizationOrder = true;
    f.h.Step(1);
    // 0.143 s of 0.2 s.
    EXPECT_NEAR(f.Fill(), (0.11f + 2.0f / 60.0f) / 0.2f, 1e-4f);
    f.h.Step(3);  // 0.193 s
    EXPECT_EQ(GameDataManager::enlistCount, 0);
    f.h.Step(1);  // 0.21 s
    EXPECT_EQ(GameDataManager::enlistCount, 1);
}

// The label: the key's text and the charges; "MERGE" only during a general
// mobilization order on a full board with a pair.
TEST(EnlistButtonTest, LabelAndLookFollowTheOrders) {
    EnlistFixture f;
    SetBoardCapacityTo(f, 10);
    std::array<int, 49> full{};
    for (int i = 0; i < 10; ++i) full[static_cast<size_t>(i)] = i + 1;
    full[9] = 1;  // a pair of rank 1
    f.Show(full);
    GameDataManager::enlistCount = 3;
    GameDataManager::maxEnlistCount = 5;
    struct Case {
        bool order, general;
        const char* key;
        const char* look;
    };
    const Case cases[] = {{false, false, "ENLIST", "enlistGreenSpr"},
                          {true, false, "ENLIST", "enlistRedSpr"},
                          {false, true, "ENLIST", "enlistGreenSpr"},
                          {true, true, "MERGE", "enlistBlueSpr"}};
    for (const Case& c : cases) {
        GameDataManager::isMobilizationOrder = c.order;
        GameDataManager::generalMobilizationOn = c.general;
        f.h.Step(1);
        const nlohmann::json dump = DumpEnlist();
        EXPECT_EQ(dump["label"], LocalizationText::GetText(c.key) + "\n(3 / 5)") << c.key;
        EXPECT_EQ(dump["look"], c.look);
        EXPECT_EQ(dump["count"], 3);
        EXPECT_EQ(dump["max"], 5);
    }
    EXPECT_FALSE(LocalizationText::GetText("MERGE").empty());
}

// No charge: the red "ENLIST_EMPTY" for 0.2 s and the label's pulse; a full
// board: the red "CAPACITY_FULL" for 0.2 s and the supply counter's pulse.
// Neither spends a charge or places a piece.
TEST(EnlistButtonTest, RefusalsSpendNothing) {
    struct Case {
        const char* name;
        int count;
        int pieces;
        bool order, general;
        const char* banner;
    };
    const Case cases[] = {
        {"no charge", 0, 3, false, false, "ENLIST_EMPTY"},
        {"no charge on a full board", 0, 10, true, true, "ENLIST_EMPTY"},
        {"full board", 4, 10, false, false, "CAPACITY_FULL"},
        {"full board, order without general mobilization", 4, 10, true, false, "CAPACITY_FULL"},
        {"full board, general mobilization, no pair", 4, 10, true, true, "CAPACITY_FULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnlistFixture f;
        SetBoardCapacityTo(f, 10);
        std::array<int, 49> levels{};
        for (int i = 0; i < c.pieces; ++i) levels[static_cast<size_t>(i)] = i + 1;
        f.Show(levels);
        GameDataManager::enlistCount = c.count;
        GameDataManager::maxEnlistCount = 5;
        GameDataManager::isMobilizationOrder = c.order;
        GameDataManager::generalMobilizationOn = c.general;
        f.StampEnlist(0.0);
        f.h.Step(1);
        const std::array<int, 49> before = GameDataManager::itemLevels;
        f.Tap();
        f.h.Step(6);
        EXPECT_EQ(GameDataManager::enlistCount, c.count);
        EXPECT_EQ(GameDataManager::itemLevels, before);
        EXPECT_EQ(f.Pieces(), c.pieces);
        EXPECT_EQ(GameDataManager::questCompletion[QuestType::Enlist], 0.0f);
        const nlohmann::json banner = f.NewestBanner();
        ASSERT_FALSE(banner.is_null());
        EXPECT_EQ(banner["text"], LocalizationText::GetText(c.banner));
        EXPECT_EQ(banner["color"], "red");
        EXPECT_FLOAT_EQ(banner["duration"].get<float>(), 0.2f);
        // The pulse is under way 0.1 s after the tap.
        const bool empty = std::string(c.banner) == "ENLIST_EMPTY";
        const Text* pulsed = empty ? f.Button().enlistText.Get() : f.ui->supplyText.Get();
        ASSERT_NE(pulsed, nullptr);
        EXPECT_GT(pulsed->transform().localScale.x, 1.1f);
    }
}

struct AcademyCase {
    AcademyToggleStateType toggle;
    UpgradeLevelType raised;  // set to 2 (OfficerAcademyLevel: to `officerLevel`)
    int officerLevel;
    int rank;
};

class EnlistAcademy : public ::testing::TestWithParam<AcademyCase> {};

// The new piece's rank by the academy toggle and the academy step; one
// charge spent, the enlist quest counted, the voice heard.
TEST_P(EnlistAcademy, TheNewPieceHasTheAcademyRank) {
    const AcademyCase& c = GetParam();
    EnlistFixture f;
    SetBoardCapacityTo(f, 20);
    f.Show(Levels({{0, 1}}));
    GameDataManager::upgradeLevels[UpgradeLevelType::OfficerAcademyLevel] = c.officerLevel;
    if (c.raised != UpgradeLevelType::OfficerAcademyLevel)
        GameDataManager::upgradeLevels[c.raised] = 2;
    GameDataManager::academyToggleState = c.toggle;
    GameDataManager::enlistCount = 2;
    GameDataManager::maxEnlistCount = 5;
    f.StampEnlist(0.0);
    f.sound->ClearRecord();
    f.Tap();
    EXPECT_EQ(GameDataManager::enlistCount, 1);
    EXPECT_EQ(GameDataManager::questCompletion[QuestType::Enlist], 1.0f);
    EXPECT_EQ(GameDataManager::capacity, 2);  // stored at once
    int found = 0;
    for (int i = 1; i < 49; ++i) {
        if (GameDataManager::itemLevels[static_cast<size_t>(i)] == 0) continue;
        EXPECT_EQ(GameDataManager::itemLevels[static_cast<size_t>(i)], c.rank);
        EXPECT_EQ(f.RankAt(i), c.rank);
        ++found;
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(f.sound->CountOf("yes_sir"), 1);
}

using U = UpgradeLevelType;
using A = AcademyToggleStateType;
INSTANTIATE_TEST_SUITE_P(Ranks, EnlistAcademy,
                         ::testing::Values(AcademyCase{A::AllTurnOff, U::OfficerAcademyLevel, 0, 1},
                                           AcademyCase{A::AllTurnOff, U::BattalionCommander, 1, 1},
                                           AcademyCase{A::NCO, U::OfficerAcademyLevel, 0, 5},
                                           AcademyCase{A::NCO, U::BattalionCommander, 1, 5},
                                           AcademyCase{A::Military, U::OfficerAcademyLevel, 1, 10},
                                           AcademyCase{A::Military, U::OfficerAcademyLevel, 2, 10},
                                           AcademyCase{A::Military, U::OBCLevel, 1, 11},
                                           AcademyCase{A::Military, U::OACLevel, 1, 12},
                                           AcademyCase{A::Military, U::CSCLevel, 1, 13},
                                           AcademyCase{A::Military, U::BattalionCommander, 1, 14}));

// The cell is the seeded gameplay stream's pick among the empty cells, in
// cell order: the same seed gives the same cell.
TEST(EnlistButtonTest, TheCellIsADrawFromTheGameplayStream) {
    std::vector<int> cells;
    for (uint64_t seed : {1u, 2u, 3u, 1u}) {
        EnlistFixture f;
        SetBoardCapacityTo(f, 49);
        f.Show(Levels({{0, 1}, {3, 1}, {10, 2}}));
        GameDataManager::enlistCount = 1;
        f.StampEnlist(0.0);
        Random::InitState(seed);
        std::vector<int> empty;
        for (int i = 0; i < 49; ++i)
            if (GameDataManager::itemLevels[static_cast<size_t>(i)] == 0) empty.push_back(i);
        Random::InitState(seed);
        const int expected =
            empty[static_cast<size_t>(Random::Range(0, static_cast<int>(empty.size())))];
        Random::InitState(seed);
        f.Tap();
        EXPECT_EQ(f.RankAt(expected), 1) << "seed " << seed;
        cells.push_back(expected);
    }
    EXPECT_EQ(cells[0], cells[3]);
}

// A full board during a general mobilization order with a pair: the tap
// merges the lowest pair and spends a charge; neither quest counts it, and
// the label follows in the next frame.
TEST(EnlistButtonTest, GeneralMobilizationMergesTheLowestPairOnAFullBoard) {
    EnlistFixture f;
    SetBoardCapacityTo(f, 10);
    std::array<int, 49> levels{};
    const int ranks[10] = {7, 3, 9, 3, 5, 5, 8, 2, 6, 4};
    for (int i = 0; i < 10; ++i) levels[static_cast<size_t>(i)] = ranks[i];
    f.Show(levels);
    GameDataManager::isMobilizationOrder = true;
    GameDataManager::generalMobilizationOn = true;
    GameDataManager::enlistCount = 3;
    GameDataManager::maxEnlistCount = 5;
    f.StampEnlist(0.0);
    f.h.Step(1);
    EXPECT_EQ(f.Label(), LocalizationText::GetText("MERGE") + "\n(3 / 5)");
    f.Tap();
    EXPECT_EQ(GameDataManager::enlistCount, 2);
    EXPECT_EQ(f.Label(), LocalizationText::GetText("MERGE") + "\n(3 / 5)") << "not at once";
    f.h.Step(2);
    // The lowest pair (3 in cells 1 and 3) became one 4 in cell 3.
    EXPECT_EQ(f.RankAt(1), 0);
    EXPECT_EQ(f.RankAt(3), 4);
    EXPECT_EQ(GameDataManager::itemLevels[1], 0);
    EXPECT_EQ(GameDataManager::itemLevels[3], 4);
    EXPECT_EQ(GameDataManager::capacity, 9);
    EXPECT_EQ(GameDataManager::questCompletion[QuestType::Enlist], 0.0f);
    EXPECT_EQ(GameDataManager::questCompletion[QuestType::MergeRankQuest], 0.0f);
    // The board is no longer full: the label says "ENLIST" and a tap enlists.
    EXPECT_EQ(f.Label(), LocalizationText::GetText("ENLIST") + "\n(2 / 5)");
    f.Tap();
    EXPECT_EQ(GameDataManager::capacity, 10);
    EXPECT_EQ(GameDataManager::enlistCount, 1);
}

}  // namespace

namespace {

// On a 9:19.5 screen the ring and the label move in when the button starts;
// on 9:16 they stay where the template put them.
TEST(EnlistButtonLayoutTest, NarrowScreensMoveTheRingAndLabelIn) {
    struct Case {
        int width, height;
        float ringX, labelX, labelWidth;
    };
    const float ratio = 1920.0f * 1080.0f / 2340.0f / 1080.0f;
    const float c = (1.0f - ratio) / 0.18f;
    for (const Case& k : {Case{1080, 1920, -125.0f, 47.0f, 300.0f},
                          Case{1080, 2340, std::min(53.0f, 53.0f * c) - 125.0f,
                               47.0f - std::min(8.0f, 8.0f * c), ratio * 300.0f * 0.6f}}) {
        SCOPED_TRACE(k.height);
        EnlistFixture f;  // (its harness starts from the default screen)
        ASSERT_TRUE(Screen::SetResolution(k.width, k.height));
        f.Show(Levels({{0, 1}}));
        EnlistButton& b = f.Button();
        const auto at = [](const auto& handle) {
            return handle.Get()->template GetComponent<RectTransform>();
        };
        EXPECT_NEAR(at(b.progress)->anchoredPosition.x, k.ringX, 1e-3f);
        EXPECT_NEAR(at(b.progressShadow)->anchoredPosition.x, k.ringX, 1e-3f);
        EXPECT_NEAR(at(b.enlistText)->anchoredPosition.x, k.labelX, 1e-3f);
        EXPECT_NEAR(at(b.enlistText)->sizeDelta.x, k.labelWidth, 1e-3f);
    }
}

}  // namespace

namespace {

// While the shutter moves, a tap on the enlist or removal button does
// nothing; once it has opened, taps are taken again.
TEST(EnlistButtonShutterTest, NoTapsWhileTheShutterMoves) {
    EnlistFixture f;
    EnlistFixture::SetBoardCapacity(20);
    f.Show(Levels({{0, 1}, {1, 2}}));
    for (int k = 0; k < 4; ++k) {
        GameObject& piece = f.h.scene().CreateGameObject("Area" + std::to_string(k), f.canvas);
        piece.AddComponent<RectTransform>();
        f.ui->area[k] = piece.handle();
    }
    GameDataManager::enlistCount = 3;
    f.StampEnlist(0.0);
    ASSERT_TRUE(f.ui->ChangePanel(PanelType::GAME));
    f.h.Step(2);
    ASSERT_TRUE(f.ui->IsChanging());
    ASSERT_TRUE(f.input->Tap("Canvas/GameBoardPanel/EnlistButton"));
    ASSERT_TRUE(f.input->Tap("Canvas/GameBoardPanel/RemoveInsigniaButton"));
    EXPECT_EQ(GameDataManager::enlistCount, 3);
    EXPECT_EQ(f.Pieces(), 2);
    EXPECT_EQ(f.TopPopup(), nullptr);
    f.h.Advance(1.2);
    ASSERT_FALSE(f.ui->IsChanging());
    ASSERT_TRUE(f.input->Tap("Canvas/GameBoardPanel/EnlistButton"));
    EXPECT_EQ(GameDataManager::enlistCount, 2);
    EXPECT_EQ(f.Pieces(), 3);
    ASSERT_TRUE(f.input->Tap("Canvas/GameBoardPanel/RemoveInsigniaButton"));
    f.h.Step(1);
    EXPECT_NE(dynamic_cast<RemoveInsigniaPopup*>(f.TopPopup()), nullptr);
}

}  // namespace
