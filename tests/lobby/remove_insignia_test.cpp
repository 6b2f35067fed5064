// Removing the board's lowest piece through its popup: the first piece of
// that rank in cell order goes, never the last piece on the board, one
// removal per popup, and the stored ranks follow even when the popup is
// closed before its routine ends.

#include <gtest/gtest.h>

#include "enlist_fixture.h"
#include "lobby/remove_insignia_button.h"
#include "model/game_utils.h"
#include "model/item_display_text.h"

namespace {

std::string Formatted(const char* key, int rank) {
    std::string out;
    ItemDisplayText::AppendFormatted(out, LocalizationText::GetText(key),
                                     LocalizationText::GetRankText(rank));
    return out;
}

class RemoveInsigniaTest : public ::testing::Test {
  protected:
    // Opens the popup through the lobby's button, as a tap does.
    RemoveInsigniaPopup* Open() {
        f.h.scene().FindObjectOfType<RemoveInsigniaButton>()->OnClick();
        f.h.Step(1);  // Start
        return dynamic_cast<RemoveInsigniaPopup*>(f.TopPopup());
    }
    EnlistFixture f;
};

TEST_F(RemoveInsigniaTest, ThePopupNamesTheLowestRank) {
    f.Show(Levels({{4, 9}, {12, 6}, {30, 6}, {40, 22}}));
    RemoveInsigniaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->lowestRank, 6);
    EXPECT_EQ(popup->descText.Get()->text, Formatted("POPUP_REMOVE_INSIGNIA_DESC", 6));
    EXPECT_NE(popup->descText.Get()->text.find(LocalizationText::GetRankText(6)),
              std::string::npos);
    EXPECT_EQ(popup->insigniaImage.Get()->sprite, GameUtils::GetRankImageNameByLang(6));
    const nlohmann::json stack = DumpPopups();
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0]["type"], "RemoveInsigniaPopup");
    EXPECT_EQ(stack[0]["texts"]["DescText"], Formatted("POPUP_REMOVE_INSIGNIA_DESC", 6));
}

TEST_F(RemoveInsigniaTest, AnEmptyBoardKeepsTheTemplateTexts) {
    f.Show(Levels({}));
    RemoveInsigniaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->lowestRank, 0);
    EXPECT_TRUE(f.h.LogContains("insignia empty"));
    EXPECT_EQ(popup->descText.Get()->text, "");
    EXPECT_EQ(popup->insigniaImage.Get()->sprite, "");
}

// Of two pieces of the lowest rank the one in the lower-numbered cell goes;
// the banner names the rank, the voice plays, the stored ranks follow one
// frame later and the popup closes then.
TEST_F(RemoveInsigniaTest, YesRemovesTheFirstPieceOfTheLowestRank) {
    f.Show(Levels({{4, 9}, {30, 6}, {12, 6}, {40, 22}}));
    RemoveInsigniaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    f.sound->ClearRecord();
    popup->OnClickYes();
    EXPECT_EQ(f.RankAt(12), 0);
    EXPECT_EQ(f.RankAt(30), 6);
    EXPECT_EQ(f.BandAt(12), -1);
    EXPECT_EQ(f.sound->CountOf("yes_sir"), 1);
    const nlohmann::json banner = f.NewestBanner();
    EXPECT_EQ(banner["text"], Formatted("REMOVE_INSIGNIA_COMPLETE", 6));
    EXPECT_EQ(banner["color"], "red");
    EXPECT_FLOAT_EQ(banner["duration"].get<float>(), 0.7f);
    EXPECT_EQ(GameDataManager::itemLevels[12], 6) << "not before the piece is gone";
    EXPECT_NE(f.TopPopup(), nullptr);
    f.h.Step(2);
    EXPECT_EQ(GameDataManager::itemLevels[12], 0);
    EXPECT_EQ(GameDataManager::itemLevels[30], 6);
    EXPECT_EQ(GameDataManager::capacity, 3);
    EXPECT_EQ(f.TopPopup(), nullptr);
    EXPECT_TRUE(DumpPopups().empty());
}

// The last piece stays: a red banner for 0.7 s and the popup stays open.
TEST_F(RemoveInsigniaTest, TheLastPieceIsNeverRemoved) {
    f.Show(Levels({{20, 3}}));
    RemoveInsigniaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->OnClickYes();
    f.h.Step(3);
    EXPECT_EQ(f.RankAt(20), 3);
    EXPECT_EQ(GameDataManager::capacity, 1);
    EXPECT_EQ(f.TopPopup(), popup);
    const nlohmann::json banner = f.NewestBanner();
    EXPECT_EQ(banner["text"], LocalizationText::GetText("JUST_ONE_LEFT_INSIGNIA"));
    EXPECT_EQ(banner["color"], "red");
    EXPECT_FLOAT_EQ(banner["duration"].get<float>(), 0.7f);
}

TEST_F(RemoveInsigniaTest, NoClosesAndRemovesNothing) {
    f.Show(Levels({{4, 9}, {12, 6}}));
    RemoveInsigniaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->OnClickNo();
    f.h.Step(2);
    EXPECT_EQ(f.TopPopup(), nullptr);
    EXPECT_EQ(f.Pieces(), 2);
    EXPECT_EQ(GameDataManager::capacity, 2);
}

// A second Yes while the removal runs (the same frame or the next) removes
// nothing more.
// A second Yes before the removal's routine has closed the popup (input
// comes before the routines in a frame) removes nothing more.
TEST_F(RemoveInsigniaTest, ASecondYesWhileOneRunsIsIgnored) {
    f.Show(Levels({{4, 9}, {12, 6}, {30, 6}, {40, 22}}));
    RemoveInsigniaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->OnClickYes();
    EXPECT_TRUE(popup->removing());
    popup->OnClickYes();
    popup->OnClickYes();
    f.h.Step(3);
    EXPECT_EQ(f.Pieces(), 3);
    EXPECT_EQ(GameDataManager::capacity, 3);
    EXPECT_EQ(f.RankAt(30), 6);
    EXPECT_EQ(f.TopPopup(), nullptr);
    EXPECT_EQ(f.sound->CountOf("yes_sir"), 1);
}

// The popup closed in the frame after Yes, before its routine resumes (the
// back key does so): the stored ranks still lose the removed piece.
TEST_F(RemoveInsigniaTest, ClosingThePopupAfterYesStillRefreshesTheStoredRanks) {
    f.Show(Levels({{4, 9}, {12, 6}, {40, 22}}));
    RemoveInsigniaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->OnClickYes();
    f.popups->HideCurrentPopup();
    f.h.Step(2);
    EXPECT_EQ(f.TopPopup(), nullptr);
    EXPECT_EQ(GameDataManager::itemLevels[12], 0);
    EXPECT_EQ(GameDataManager::capacity, 2);
}

TEST_F(RemoveInsigniaTest, TheBackKeyInTheFrameAfterYesKeepsTheRanksRight) {
    f.Show(Levels({{4, 9}, {12, 6}, {40, 22}}));
    RemoveInsigniaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->OnClickYes();
    f.input->KeyBack();
    f.h.Step(2);
    EXPECT_EQ(f.TopPopup(), nullptr);
    EXPECT_EQ(f.Pieces(), 2);
    EXPECT_EQ(GameDataManager::itemLevels[12], 0);
    EXPECT_EQ(GameDataManager::capacity, 2);
}

}  // namespace
