// The rank-unlock notice: looked at after each drag that ends on a cell, it
// announces the board's highest rank once, from rank 3; the popup shows the
// rank and its band; OK closes it and asks for the rating request.

#include <gtest/gtest.h>

#include "enlist_fixture.h"
#include "model/game_utils.h"

namespace {

RankUnlockPopup* TopRankUnlock(EnlistFixture& f) {
    return dynamic_cast<RankUnlockPopup*>(f.TopPopup());
}

// Rank 3 reached by a merge is announced once; a second piece of rank 3
// made later is not.
TEST(RankUnlockTest, RankThreeIsAnnouncedOnceAfterTheMerge) {
    EnlistFixture f;
    f.Show(Levels({{0, 2}, {1, 2}, {5, 2}, {6, 2}}));
    f.sound->ClearRecord();
    f.Drag(0, 1);
    f.h.Step(2);
    RankUnlockPopup* popup = TopRankUnlock(f);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GameDataManager::rankUnlockFlag[2], 1);
    EXPECT_EQ(popup->rankDesc.Get()->text, LocalizationText::GetRankText(3));
    EXPECT_EQ(popup->rankImage.Get()->sprite, GameUtils::GetRankImageNameByLang(3));
    EXPECT_EQ(f.sound->CountOf("sound_win"), 1);
    const nlohmann::json stack = DumpPopups();
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0]["type"], "RankUnlockPopup");
    EXPECT_EQ(stack[0]["texts"]["RankDesc"], LocalizationText::GetRankText(3));

    popup->OnClickOK();
    f.h.Step(2);
    EXPECT_EQ(f.TopPopup(), nullptr);
    f.Drag(5, 6);
    f.h.Step(2);
    EXPECT_EQ(f.TopPopup(), nullptr);
    EXPECT_EQ(f.sound->CountOf("sound_win"), 1);
    EXPECT_EQ(GameDataManager::itemLevels[6], 3);
}

struct AnnounceCase {
    const char* name;
    int highest;
    int flagSet;  // a rank whose flag is already 1, 0 for none
    bool announced;
};

class RankUnlockAnnounce : public ::testing::TestWithParam<AnnounceCase> {};

// Which highest ranks the check announces.
TEST_P(RankUnlockAnnounce, TheCheckAnnouncesNewRanksFromThree) {
    const AnnounceCase& c = GetParam();
    EnlistFixture f;
    f.Show(Levels({{0, 1}, {8, c.highest}}));
    if (c.flagSet) GameDataManager::rankUnlockFlag[static_cast<size_t>(c.flagSet - 1)] = 1;
    const auto before = GameDataManager::rankUnlockFlag;
    f.popups->CheckAndShowRankUnlockPopup();
    f.h.Step(1);
    EXPECT_EQ(TopRankUnlock(f) != nullptr, c.announced);
    auto expected = before;
    if (c.announced) expected[static_cast<size_t>(c.highest - 1)] = 1;
    EXPECT_EQ(GameDataManager::rankUnlockFlag, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ranks, RankUnlockAnnounce,
    ::testing::Values(AnnounceCase{"Rank1", 1, 0, false}, AnnounceCase{"Rank2", 2, 0, false},
                      AnnounceCase{"Rank3", 3, 0, true}, AnnounceCase{"Rank20", 20, 0, true},
                      AnnounceCase{"Rank40", 40, 0, true},
                      AnnounceCase{"AlreadyAnnounced", 12, 12, false},
                      AnnounceCase{"LowerFlagOnly", 12, 11, true}),
    [](const ::testing::TestParamInfo<AnnounceCase>& info) { return info.param.name; });

// A rank reached by enlisting waits for the next drag's end.
TEST(RankUnlockTest, AnEnlistedRankIsAnnouncedAtTheNextDragEnd) {
    EnlistFixture f;
    EnlistFixture::SetBoardCapacity(20);
    f.Show(Levels({{0, 1}, {1, 1}}));
    GameDataManager::academyToggleState = AcademyToggleStateType::NCO;
    GameDataManager::enlistCount = 2;
    f.StampEnlist(0.0);
    f.Tap();
    f.h.Step(3);
    EXPECT_EQ(GameUtils::GetHighestRank(), 5);
    EXPECT_EQ(f.TopPopup(), nullptr);
    EXPECT_EQ(GameDataManager::rankUnlockFlag[4], 0);
    f.Drag(0, 1);
    f.h.Step(2);
    RankUnlockPopup* popup = TopRankUnlock(f);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rankDesc.Get()->text, LocalizationText::GetRankText(5));
    EXPECT_EQ(GameDataManager::rankUnlockFlag[4], 1);
    EXPECT_EQ(GameDataManager::rankUnlockFlag[1], 0) << "only the highest rank";
}

// The popup's background and glow take the band of the rank.
TEST(RankUnlockTest, ThePopupShowsTheBandOfTheRank) {
    for (int rank : {3, 21, 27, 33, 38}) {
        SCOPED_TRACE(rank);
        EnlistFixture f;
        f.Show(Levels({{0, rank}}));
        f.popups->CheckAndShowRankUnlockPopup();
        RankUnlockPopup* popup = TopRankUnlock(f);
        ASSERT_NE(popup, nullptr);
        const size_t band = static_cast<size_t>(GameUtils::GetBgColorStep(rank));
        EXPECT_EQ(popup->bgImage.Get()->sprite, f.sprites->cellFullCommanderSprs[band]);
        ASSERT_FALSE(popup->radialImages.empty());
        for (const Handle<Image>& radial : popup->radialImages)
            EXPECT_EQ(radial.Get()->color, f.sprites->ridialCommanderColors[band]);
    }
}

// OK asks for the rating: from rank 8 with its timer over it restarts the
// timer and opens the rating popup (which has no template yet); below 8, or
// with the rating done, nothing.
TEST(RankUnlockTest, OkAsksForTheRatingFromRankEight) {
    struct Case {
        int rank;
        bool rated;
        bool asked;
    };
    for (const Case& c : {Case{7, false, false}, Case{8, false, true}, Case{8, true, false}}) {
        SCOPED_TRACE(c.rank);
        EnlistFixture f;
        f.Show(Levels({{0, c.rank}}));
        if (c.rated) PlayerPrefs::SetBool("IS_RATING", true);
        f.timers->lastRatingTick = RewardTimerStore::NowWhole() - f.timers->ratingGapTime;
        const int64_t stampBefore = f.timers->lastRatingTick;
        f.popups->CheckAndShowRankUnlockPopup();
        RankUnlockPopup* popup = TopRankUnlock(f);
        ASSERT_NE(popup, nullptr);
        f.h.ClearLog();
        popup->OnClickOK();
        f.h.Step(2);
        EXPECT_EQ(TopRankUnlock(f), nullptr);
        EXPECT_EQ(f.h.LogContains("no popup of type " +
                                  std::to_string(static_cast<int>(PopupType::RatingPopup))),
                  c.asked);
        EXPECT_EQ(f.timers->lastRatingTick != stampBefore, c.asked);
        if (c.asked) {
            EXPECT_GT(f.timers->GetRemainTimeSec(TimeType::Rating), 0);
        }
    }
}

}  // namespace
