/*
 * Shows a merge board holding chosen ranks, moves pieces by simulated touches, and compares the
 * pieces and background bands in the cells with the ranks and counters kept in static game data.
 * Cells are numbered 0 to 48 and rank 0 means empty. Static flags are mostly set before the board
 * is shown, then a drag or a direct board call runs, and a frame step may be needed before stored
 * values are read. Parameterised tests send one drag through a table of cases, while the others
 * cover interrupted drags, lobby entries, automation commands and calls to other services.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string_view>
#include <vector>

#include "board_fixture.h"
#include "platform/automation/script_commands.h"
#include "platform/sdk/reachability.h"
#include "platform/ui/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_mesh.h"
#include "services/game_service_manager.h"
#include "shell/effect_scene.h"
#include "shell/tutorial_manager.h"

namespace {

// GoogleTest constructs a new object of this class for each test, so f is built before the body
// runs and destroyed after it. Tests that need static flags set them in the body, before f.Show.
class MergeBoardTest : public ::testing::Test {
  protected:
    BoardFixture f;
};

TEST_F(MergeBoardTest, WakeBuildsFortyNineCellsRowMajorFromTheTopLeft) {
    EXPECT_FALSE(MapManager::IsBuilt());
    // The three ranks sit at the corners of the index range that matter: the first cell, the end
    // of the first row and the last cell. The remaining 46 cells must exist without an Item child.
    f.Show(Levels({{0, 3}, {6, 21}, {48, 40}}));
    ASSERT_TRUE(MapManager::IsBuilt());
    for (int i = 0; i < 49; ++i) ASSERT_NE(f.h.Find(BoardFixture::CellPath(i)), nullptr) << i;
    EXPECT_NE(f.h.Find(BoardFixture::CellPath(0) + "/Item"), nullptr);
    EXPECT_EQ(f.h.Find(BoardFixture::CellPath(1) + "/Item"), nullptr);
    EXPECT_EQ(f.RankAt(0), 3);
    EXPECT_EQ(f.RankAt(6), 21);
    EXPECT_EQ(f.RankAt(48), 40);
    // The band follows from the rank. The cases here put 3 and 12 in band 0, 21 to 25 in band 1,
    // 26 in band 2, 31 in band 3, and 36 and 40 in band 4. An empty cell reports -1.
    EXPECT_EQ(f.BandAt(0), 0);
    EXPECT_EQ(f.BandAt(6), 1);
    EXPECT_EQ(f.BandAt(48), 4);
    EXPECT_EQ(f.BandAt(1), -1);
    // Row-major from the top left: cell 6 ends the first row at the right,
    // cell 7 starts the second one below cell 0.
    const Vector2 p0 = f.PointOf(0), p6 = f.PointOf(6), p7 = f.PointOf(7);
    // Screen y grows upwards in these checks, so the second row has the smaller y. The equal x of
    // cells 0 and 7 fixes the row length at seven.
    EXPECT_GT(p6.x, p0.x);
    EXPECT_FLOAT_EQ(p6.y, p0.y);
    EXPECT_FLOAT_EQ(p7.x, p0.x);
    EXPECT_LT(p7.y, p0.y);
}

// One drag from cell 10 to cell 12. The "after" fields are ranks, with 0 for a cell left empty,
// and such a cell needs band -1. questGain is the expected increase, not the total.
struct DropCase {
    const char* name;
    int sourceRank;
    int destinationRank;
    int destinationAfter;
    int sourceAfter;
    int destinationBand;
    int sourceBand;
    float questGain;
};

class DropTableTest : public ::testing::TestWithParam<DropCase> {
  protected:
    BoardFixture f;
};

// Stored ranks and capacity are read straight after Drag with no further Step, so they must have
// caught up with the board by the time Drag returns.
TEST_P(DropTableTest, ByRankAndBand) {
    const DropCase& c = GetParam();
    // The rank-1 piece in cell 30 takes no part in the drag. It is the leading 1 in the capacity
    // sum: a merge leaves 1 + 1 + 0 = 2 pieces, a swap 1 + 1 + 1 = 3.
    f.Show(Levels({{10, c.sourceRank}, {12, c.destinationRank}, {30, 1}}));
    // Taken after Show, so that the comparison below measures what the drag alone added.
    const float quest = GameDataManager::questCompletion[QuestType::MergeRankQuest];
    f.Drag(10, 12);
    EXPECT_EQ(f.RankAt(12), c.destinationAfter);
    EXPECT_EQ(f.RankAt(10), c.sourceAfter);
    // Counting piece objects catches a leftover or doubled piece that a correct rank would hide.
    EXPECT_EQ(f.PiecesIn(12), c.destinationAfter ? 1 : 0);
    EXPECT_EQ(f.PiecesIn(10), c.sourceAfter ? 1 : 0);
    EXPECT_EQ(f.BandAt(12), c.destinationBand);
    EXPECT_EQ(f.BandAt(10), c.sourceBand);
    EXPECT_EQ(GameDataManager::itemLevels[12], c.destinationAfter);
    EXPECT_EQ(GameDataManager::itemLevels[10], c.sourceAfter);
    EXPECT_EQ(GameDataManager::capacity,
              1 + (c.destinationAfter ? 1 : 0) + (c.sourceAfter ? 1 : 0));
    EXPECT_FLOAT_EQ(GameDataManager::questCompletion[QuestType::MergeRankQuest],
                    quest + c.questGain);
    EXPECT_FALSE(DragAndDropItem::draggedItem.Get());
    EXPECT_EQ(f.h.Find("Canvas/Icon"), nullptr);
}

// Equal ranks below 40 merge into the next rank, which may cross a band: 20 and 20 give 21 in band
// 1. Two 40s have no higher rank to become, so they swap like unequal ranks do. A swap or a move
// to an empty cell adds nothing to the quest.
INSTANTIATE_TEST_SUITE_P(Board, DropTableTest,
                         ::testing::Values(DropCase{"merge_low", 1, 1, 2, 0, 0, -1, 1},
                                           DropCase{"merge_into_band_1", 20, 20, 21, 0, 1, -1, 1},
                                           DropCase{"merge_to_top", 39, 39, 40, 0, 4, -1, 1},
                                           DropCase{"top_pair_swaps", 40, 40, 40, 40, 4, 4, 0},
                                           DropCase{"swap_across_bands", 25, 26, 25, 26, 1, 2, 0},
                                           DropCase{"swap_band_0_and_4", 3, 36, 3, 36, 0, 4, 0},
                                           DropCase{"move_to_empty", 31, 0, 31, 0, 3, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The merge itself still goes through, 4 and 4 giving 5. The quest value alone shows the effect of
// the two order flags, which are set before the board is shown.
TEST_F(MergeBoardTest, MergesDuringAGeneralOrderDoNotCountForTheQuest) {
    GameDataManager::isMobilizationOrder = true;
    GameDataManager::generalMobilizationOn = true;
    f.Show(Levels({{0, 4}, {1, 4}}));
    f.Drag(0, 1);
    EXPECT_EQ(f.RankAt(1), 5);
    EXPECT_FLOAT_EQ(GameDataManager::questCompletion[QuestType::MergeRankQuest], 0.0f);
}

TEST_F(MergeBoardTest, PromotionOwnedButOffNeverGivesTwoRanks) {
    GameDataManager::specialPromotionPurchased = true;
    GameDataManager::specialPromotionOn = false;
    // The two-rank step depends on a random draw, so a single merge would prove little. Thirty
    // merges of 2 and 2 must each give 3, where a double step would give 4.
    for (int round = 0; round < 30; ++round) {
        // The ranks are stored before the rebuild because the board is filled from them. In round
        // 0 there is no board yet and Show builds it; later rounds put the merged pair back on the
        // existing board.
        GameDataManager::itemLevels = Levels({{0, 2}, {1, 2}});
        RebuildBoardIfBuilt();
        if (!MapManager::IsBuilt()) f.Show(Levels({{0, 2}, {1, 2}}));
        f.Drag(0, 1);
        ASSERT_EQ(f.RankAt(1), 3) << round;
    }
}

TEST_F(MergeBoardTest, PromotionOwnedAndOnGivesTwoRanksWhenTheDrawIsZero) {
    GameDataManager::specialPromotionPurchased = true;
    GameDataManager::specialPromotionOn = true;
    // A seed whose first draw from 0 to 49 is 0.
    uint64_t seed = 1;
    // Trying seeds in turn keeps the test free of a fixed seed that would depend on the
    // generator's inner workings. The loop ends at the first seed whose draw is 0.
    for (;; ++seed) {
        Random::ResetForTests(seed);
        if (Random::Range(0, 50) == 0) break;
    }
    f.Show(Levels({{0, 39}, {1, 39}, {2, 7}, {3, 7}}));
    // The search has used up the wanted draw and showing the board may use more, so the generator
    // is reset right before the drag. The merge then draws 0 and 7 and 7 give 9 instead of 8.
    Random::ResetForTests(seed);
    f.Drag(2, 3);
    EXPECT_EQ(f.RankAt(3), 9);
    // The next merge draws again; a rank-39 pair tops out at 40 either way.
    f.Drag(0, 1);
    EXPECT_EQ(f.RankAt(1), 40);
}

TEST_F(MergeBoardTest, ReleaseOutsideChangesNothing) {
    f.Show(Levels({{8, 12}}));
    // BeginDrag leaves the finger down, which lets the test look at the state in mid-drag before
    // choosing where to release.
    f.BeginDrag(8, 9);
    ASSERT_TRUE(DragAndDropItem::draggedItem.Get());
    EXPECT_NE(f.h.Find("Canvas/Icon"), nullptr);
    EXPECT_EQ(f.BandAt(8), -1);  // the source shows empty while dragging
    f.input->ReleaseAt(2.0f, 2.0f);
    f.h.Step(1);
    EXPECT_EQ(f.RankAt(8), 12);
    EXPECT_EQ(f.BandAt(8), 0);
    // The piece must be visible and hit by raycasts again, or the player could neither see it nor
    // pick it up a second time.
    EXPECT_TRUE(f.Cell(8)->GetItem()->GetComponent<Image>()->enabled());
    EXPECT_TRUE(f.Cell(8)->GetItem()->GetComponent<Image>()->raycastTarget);
    EXPECT_EQ(f.h.Find("Canvas/Icon"), nullptr);
    EXPECT_FALSE(DragAndDropItem::draggedItem.Get());
    EXPECT_FALSE(DragAndDropItem::sourceCell.Get());
    EXPECT_EQ(GameDataManager::itemLevels[8], 12);
}

// Counts the "OnItemPlace" messages that reach the panel.
class PlaceCounter : public Behaviour, public MessageReceiver {
  public:
    int count = 0;
    // Returns false for other messages, so they count as unhandled here. The pointer form of
    // any_cast gives null instead of throwing when the payload has another type, and such a
    // message adds nothing to count.
    bool OnMessage(std::string_view message, const std::any& payload) override {
        if (message != "OnItemPlace") return false;
        count += std::any_cast<DropDescriptor>(&payload) ? 1 : 0;
        return true;
    }
};

TEST_F(MergeBoardTest, DropOnItsOwnCellSendsNoNotification) {
    // Added to the panel before Show, so it is in place for every drop of this test.
    auto& counter = f.panel->gameObject().AddComponent<PlaceCounter>();
    f.Show(Levels({{8, 12}, {9, 12}}));
    f.BeginDrag(8, 8);
    const Vector2 p = f.PointOf(8);
    f.input->ReleaseAt(p.x, p.y);
    f.h.Step(2);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(f.RankAt(8), 12);
    EXPECT_EQ(f.RankAt(9), 12);
    // A merge onto an occupied cell notifies twice; a move once.
    f.Drag(8, 9);
    f.h.Step(1);
    // The counter is not reset between drops: 0 after the drop on its own cell, 2 after the merge,
    // then 3 after the rank-13 piece moves to empty cell 20.
    EXPECT_EQ(counter.count, 2);
    f.Drag(9, 20);
    f.h.Step(1);
    EXPECT_EQ(counter.count, 3);
}

TEST_F(MergeBoardTest, FocusLostMidDragPutsThePieceBack) {
    // Both pieces have rank 12, so if losing focus were taken as a drop on cell 9, the pair would
    // merge into 13 and the rank checks would show it.
    f.Show(Levels({{8, 12}, {9, 12}}));
    f.BeginDrag(8, 9);
    f.input->LoseFocus();
    f.h.Step(2);
    EXPECT_FALSE(DragAndDropItem::draggedItem.Get());
    EXPECT_EQ(f.h.Find("Canvas/Icon"), nullptr);
    EXPECT_EQ(f.RankAt(8), 12);
    EXPECT_EQ(f.RankAt(9), 12);
    EXPECT_EQ(f.BandAt(8), 0);
    EXPECT_EQ(GameDataManager::itemLevels[8], 12);
}

TEST_F(MergeBoardTest, RebuildMidDragEndsTheDragAndLosesNoPiece) {
    f.Show(Levels({{8, 12}, {9, 12}, {10, 5}}));
    f.BeginDrag(8, 9);
    ASSERT_TRUE(DragAndDropItem::draggedItem.Get());
    // The rebuild is called directly while the finger is still down. The three static drag handles
    // must be empty as soon as it returns; the icon object is looked up one frame later.
    MapManager::Instance()->RefreshItemSet();
    EXPECT_FALSE(DragAndDropItem::draggedItem.Get());
    EXPECT_FALSE(DragAndDropItem::icon.Get());
    EXPECT_FALSE(DragAndDropItem::sourceCell.Get());
    f.h.Step(1);
    EXPECT_EQ(f.h.Find("Canvas/Icon"), nullptr);
    // The finger goes on and lets go over the other rank-12 piece.
    const Vector2 p = f.PointOf(9);
    f.input->MoveTo(p.x, p.y);
    // This release belongs to a drag that has already ended. Treated as a drop, it would merge
    // cells 8 and 9 into a 13 and leave two pieces instead of three.
    f.input->ReleaseAt(p.x, p.y);
    f.h.Step(2);
    EXPECT_EQ(f.RankAt(8), 12);
    EXPECT_EQ(f.RankAt(9), 12);
    EXPECT_EQ(f.RankAt(10), 5);
    for (int i = 0; i < 49; ++i) ASSERT_LE(f.PiecesIn(i), 1) << i;
    EXPECT_EQ(GameDataManager::capacity, 3);
    EXPECT_TRUE(f.Cell(8)->GetItem()->GetComponent<Image>()->enabled());
}

// Calls CreateItem in the LateUpdate of the frame a drag ends, before the
// stored ranks catch up.
class CreateInDropFrame : public Behaviour {
  public:
    bool armed = false;
    int created = 0;
    // Works as a one-shot: the flag is cleared before CreateItem is called, so one drag end leads
    // to one call, and created lets the test confirm that it happened.
    void LateUpdate() override {
        if (!armed) return;
        armed = false;
        ++created;
        MapManager::Instance()->CreateItem(3);
    }
};

// Describes a board of rank-30 pieces with chosen gaps. When a new piece is expected, expectedNew
// has to be one of emptyCells, since cell 0 is not free in the stored ranks and cell 1 is not free
// on the board.
struct DropFrameCase {
    const char* name;
    std::vector<int> emptyCells;  // besides the drop's destination, cell 1
    int expectedNew;              // cell of the new piece, -1 for none
};

class CreateInDropFrameTest : public ::testing::TestWithParam<DropFrameCase> {
  protected:
    BoardFixture f;
};

TEST_P(CreateInDropFrameTest, TakesOnlyCellsEmptyOnTheBoardToo) {
    const DropFrameCase& c = GetParam();
    std::array<int, 49> levels{};
    levels.fill(30);
    levels[1] = 0;
    for (int i : c.emptyCells) levels[static_cast<size_t>(i)] = 0;
    auto& creator = f.panel->gameObject().AddComponent<CreateInDropFrame>();
    f.Show(levels);
    // The handler sets a flag instead of creating the piece itself, which delays CreateItem to
    // LateUpdate, when board and stored ranks disagree. It holds a reference to creator and is
    // disconnected once the drop is over.
    Connection armed = DragAndDropItem::OnItemDragEndEvent().Connect(
        [&creator](DragAndDropItem*) { creator.armed = true; });
    // The piece of cell 0 moves to cell 1; the stored ranks still say 0
    // full and 1 empty until the frame ends.
    f.Drag(0, 1);
    f.h.Step(1);
    armed.Disconnect();
    ASSERT_EQ(creator.created, 1);
    for (int i = 0; i < 49; ++i) ASSERT_LE(f.PiecesIn(i), 1) << i;
    EXPECT_EQ(f.RankAt(1), 30);
    EXPECT_EQ(f.RankAt(0), 0);
    // Starts from 49 cells, takes off cell 1 and the other gaps, and adds the new piece if there
    // is one. With no other gap that is 49 - 1 - 0 + 0 = 48; with one gap, 49 - 1 - 1 + 1 = 48.
    const int pieces = 49 - 1 - static_cast<int>(c.emptyCells.size()) + (c.expectedNew >= 0);
    EXPECT_EQ(GameDataManager::capacity, pieces);
    if (c.expectedNew >= 0) {
        EXPECT_EQ(f.RankAt(c.expectedNew), 3);
        EXPECT_EQ(GameDataManager::itemLevels[static_cast<size_t>(c.expectedNew)], 3);
    }
    EXPECT_EQ(GameDataManager::itemLevels[1], 30);
    EXPECT_EQ(GameDataManager::itemLevels[0], 0);
}

// The first case has no cell that is empty in both views, so nothing may be created. The other two
// leave exactly one such cell, which makes the result certain however the cell is picked.
INSTANTIATE_TEST_SUITE_P(Board, CreateInDropFrameTest,
                         ::testing::Values(DropFrameCase{"only_the_filled_cell", {}, -1},
                                           DropFrameCase{"one_more_empty", {2}, 2},
                                           DropFrameCase{"far_empty", {48}, 48}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MergeBoardTest, CreateItemOnAFullBoardOnlyRefreshes) {
    std::array<int, 49> levels{};
    levels.fill(2);
    f.Show(levels);
    // With no free cell the new rank 5 is dropped: no piece is replaced or stacked, and the count
    // stays at 49.
    MapManager::Instance()->CreateItem(5);
    for (int i = 0; i < 49; ++i) ASSERT_EQ(f.PiecesIn(i), 1) << i;
    EXPECT_EQ(GameDataManager::capacity, 49);
}

TEST_F(MergeBoardTest, CreateItemPlacesANewPieceAndRefreshesAtOnce) {
    f.Show(Levels({{0, 1}}));
    MapManager::Instance()->CreateItem(4);
    EXPECT_EQ(GameDataManager::capacity, 2);
    // The test does not assume which empty cell is picked, so it searches for the stored rank 4.
    // Cell 0 is skipped because it holds the first piece.
    int found = -1;
    for (int i = 1; i < 49; ++i)
        if (GameDataManager::itemLevels[static_cast<size_t>(i)] == 4) found = i;
    ASSERT_GE(found, 1);
    // Read without a Step in between, so the board must already show the new piece when CreateItem
    // returns.
    EXPECT_EQ(f.RankAt(found), 4);
    EXPECT_EQ(f.BandAt(found), 0);
}

TEST_F(MergeBoardTest, AutomaticMergeTakesTheLowestPairInCellOrder) {
    // The pair of 9s comes first in cell order, but the 4s have the lower rank and win. Of the
    // three 4s, the first two in cell order are used, and the piece in cell 5 goes into cell 20.
    f.Show(Levels({{3, 9}, {5, 4}, {7, 9}, {20, 4}, {40, 4}}));
    EXPECT_TRUE(MapManager::Instance()->CheckAndUniteItem());
    EXPECT_EQ(f.RankAt(5), 0);
    EXPECT_EQ(f.RankAt(20), 5);
    EXPECT_EQ(f.RankAt(40), 4);
    EXPECT_EQ(f.BandAt(5), -1);
    // The board changes within the call, while the stored ranks and the capacity are read after a
    // frame. Five pieces less one merged away leaves 4.
    f.h.Step(1);
    EXPECT_EQ(GameDataManager::itemLevels[20], 5);
    EXPECT_EQ(GameDataManager::itemLevels[5], 0);
    EXPECT_EQ(GameDataManager::capacity, 4);
}

TEST_F(MergeBoardTest, AutomaticMergeRefusesAPairOfForty) {
    // The single 7 has no partner, so the two 40s are the only equal pair and the call has to
    // report that it merged nothing.
    f.Show(Levels({{0, 40}, {1, 40}, {2, 7}}));
    EXPECT_FALSE(MapManager::Instance()->CheckAndUniteItem());
    EXPECT_EQ(f.RankAt(0), 40);
    EXPECT_EQ(f.RankAt(1), 40);
}

TEST_F(MergeBoardTest, LobbyEntryCountsStopAtTheLargestStoredNumber) {
    // A damaged store may hold the largest integer: the next entry keeps it.
    PlayerPrefs::SetInt("TOTAL_PLAY_COUNT", INT32_MAX);
    GameDataManager::playCountAfterPurchase = INT32_MAX;
    f.Show(Levels({{0, 1}}));
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_PLAY_COUNT"), INT32_MAX);
    EXPECT_EQ(GameDataManager::playCountAfterPurchase, INT32_MAX);
    EXPECT_EQ(f.RankAt(0), 1);
}

TEST_F(MergeBoardTest, EachShowCountsALobbyEntryAndTheBoardIsBuiltOnce) {
    GameDataManager::isPlatinumPackPurchased = true;
    f.Show(Levels({{0, 1}}));
    const Handle<GameObject> firstCell = GameDataManager::cells[0];
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_PLAY_COUNT"), 1);
    EXPECT_EQ(GameDataManager::playCountAfterPurchase, 1);
    EXPECT_TRUE(GameDataManager::isPlatinumPackPurchased);
    // Hiding and showing the panel again makes a new lobby entry. A frame runs after each switch,
    // giving entries 2 and 3 after the first Show.
    for (int entry = 2; entry <= 3; ++entry) {
        f.panel->gameObject().SetActive(false);
        f.h.Step(1);
        f.panel->gameObject().SetActive(true);
        f.h.Step(1);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_PLAY_COUNT"), 3);
    EXPECT_EQ(GameDataManager::playCountAfterPurchase, 3);
    // The pack flag is still set after the first entry and must be cleared by the time the third
    // one has been counted.
    EXPECT_FALSE(GameDataManager::isPlatinumPackPurchased);
    EXPECT_TRUE(firstCell == GameDataManager::cells[0]);  // not rebuilt
    const auto events = f.platform->analyticsLog().Of(AnalyticsSdk::Engine, "GAME_START");
    ASSERT_EQ(events.size(), 3u);
    // The third event carries the value 3, so the counters are raised before the event is logged.
    // std::get throws if the parameter was stored as another type than int32_t.
    EXPECT_EQ(std::get<int32_t>(*events[2].params.Find("total_play_count")), 3);
    EXPECT_EQ(std::get<int32_t>(*events[2].params.Find("play_count_after_purchase")), 3);
}

TEST_F(MergeBoardTest, DumpShowsTheBoardAndARunningDrag) {
    nlohmann::json before = DumpBoard();
    EXPECT_FALSE(before["built"].get<bool>());
    f.Show(Levels({{4, 22}}));
    f.BeginDrag(4, 5);
    nlohmann::json d = DumpBoard();
    EXPECT_TRUE(d["built"].get<bool>());
    EXPECT_EQ(d["ranks"].size(), 49u);
    // The rank stays with the source cell during a drag although its background reports empty, so
    // a reader of the dump can still account for every piece.
    EXPECT_EQ(d["ranks"][4], 22);
    EXPECT_EQ(d["ranks"][5], 0);
    EXPECT_EQ(d["backgrounds"][4], -1);  // shown empty while its piece is dragged
    EXPECT_EQ(d["itemLevels"][4], 22);
    EXPECT_EQ(d["capacity"], 1);
    EXPECT_EQ(d["drag"]["source"], 4);
    EXPECT_EQ(d["drag"]["rank"], 22);
    const Vector2 p = f.PointOf(5);
    f.input->ReleaseAt(p.x, p.y);
    f.h.Step(1);
    d = DumpBoard();
    EXPECT_TRUE(d["drag"].is_null());
    EXPECT_EQ(d["ranks"][5], 22);
    EXPECT_EQ(d["backgrounds"][5], 1);
    EXPECT_EQ(d["backgrounds"][4], -1);
    EXPECT_EQ(d["itemLevels"][5], 22);
}

TEST_F(MergeBoardTest, SetOfItemLevelsRebuildsABuiltBoard) {
    ScriptCommands commands;
    // This small "set" command writes the value to cell 3 whatever field is named, and does not
    // touch the board itself. It is added before RegisterLobbyCommands, and the rebuild checked
    // below has to come from the lobby's side.
    commands.Add("set", "a field and a value", 2, [](const ScriptCommands::Args& a, std::string&) {
        GameDataManager::itemLevels[3] = std::stoi(a[1]);
        return true;
    });
    RegisterLobbyCommands(commands);
    std::string error;
    ASSERT_TRUE(commands.Run({"set", "itemLevels[3]", "17"}, error));
    EXPECT_FALSE(MapManager::IsBuilt());  // nothing built yet, nothing to rebuild
    f.Show(GameDataManager::itemLevels);
    EXPECT_EQ(f.RankAt(3), 17);
    f.BeginDrag(3, 4);
    // Run while the piece of cell 3 is being dragged: the rebuild has to end the drag first and
    // then show the new rank, 26 in band 2.
    ASSERT_TRUE(commands.Run({"set", "itemLevels[3]", "26"}, error));
    EXPECT_FALSE(DragAndDropItem::draggedItem.Get());
    EXPECT_EQ(f.RankAt(3), 26);
    EXPECT_EQ(f.BandAt(3), 2);
    EXPECT_TRUE(commands.FindDump("board"));
}

}  // namespace

namespace {

struct AchievementCase {
    const char* name;
    NetStatus status;
    int pairRank;
    int flag;  // the flag of the merged rank before the merge
    bool reported;
};

class AchievementRequestTest : public ::testing::TestWithParam<AchievementCase> {
  protected:
    BoardFixture f;
};

TEST_P(AchievementRequestTest, AskedOnlineForNewRanksThreeToTwentyNotYetFlagged) {
    const AchievementCase& c = GetParam();
    // The status is set and a frame is run before the merge, so the request is decided on the new
    // network state.
    f.platform->manualReachability().SetStatus(c.status);
    f.h.Step(1);
    const size_t flag = static_cast<size_t>(c.pairRank);  // entry of rank pairRank + 1
    // The flag of rank r is at index r - 1, so merging two 2s looks at entry 2 for rank 3. The
    // bounds check covers high ranks that may have no entry.
    if (flag < GameDataManager::rankAchievementFlag.size())
        GameDataManager::rankAchievementFlag[flag] = c.flag;
    f.Show(Levels({{0, c.pairRank}, {1, c.pairRank}}));
    f.Drag(0, 1);
    ASSERT_EQ(f.RankAt(1), c.pairRank + 1);
    const std::vector<int>& reported = GameServiceManager::reportedAchievements();
    if (c.reported) {
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], c.pairRank + 1);
    } else {
        EXPECT_TRUE(reported.empty());
    }
}

// The range is tested on both sides of its ends: merged ranks 3 and 20 are reported, 2 and 21 are
// not. A network still waiting for verification counts the same as being offline.
INSTANTIATE_TEST_SUITE_P(
    Board, AchievementRequestTest,
    ::testing::Values(AchievementCase{"rank_3_online", NetStatus::NetVerified, 2, 0, true},
                      AchievementCase{"rank_20_online", NetStatus::NetVerified, 19, 0, true},
                      AchievementCase{"rank_2_too_low", NetStatus::NetVerified, 1, 0, false},
                      AchievementCase{"rank_21_too_high", NetStatus::NetVerified, 20, 0, false},
                      AchievementCase{"already_flagged", NetStatus::NetVerified, 9, 1, false},
                      AchievementCase{"offline", NetStatus::Offline, 9, 0, false},
                      AchievementCase{"not_verified", NetStatus::PendingVerification, 9, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct CellTypeCase {
    const char* name;
    CellType source;
    CellType destination;
    int sourceAfter;       // rank left in the source (the dragged piece is 9)
    int destinationAfter;  // the destination held a 4
};

class CellTypeTest : public ::testing::TestWithParam<CellTypeCase> {
  protected:
    BoardFixture f;
};

TEST_P(CellTypeTest, DropsFollowTheCellTypes) {
    const CellTypeCase& c = GetParam();
    f.Show(Levels({{0, 9}, {1, 4}}));
    // The types are set after Show because the cells do not exist before it, and before the drag
    // so that the drop follows them.
    f.Cell(0)->cellType = c.source;
    f.Cell(1)->cellType = c.destination;
    f.Drag(0, 1);
    EXPECT_EQ(f.RankAt(0), c.sourceAfter);
    EXPECT_EQ(f.RankAt(1), c.destinationAfter);
    EXPECT_LE(f.PiecesIn(0), 1);
    EXPECT_LE(f.PiecesIn(1), 1);
    EXPECT_EQ(f.h.Find("Canvas/Icon"), nullptr);
    EXPECT_FALSE(DragAndDropItem::draggedItem.Get());
}

// Two Swap cells exchange 9 and 4. If either side cannot take part in an exchange, the 9 replaces
// the 4 and nothing comes back. An unlimited source keeps its 9 as well. A DragOnly target refuses
// the drop, and a DropOnly source gives up no piece.
INSTANTIATE_TEST_SUITE_P(
    Board, CellTypeTest,
    ::testing::Values(
        CellTypeCase{"swap_to_swap", CellType::Swap, CellType::Swap, 4, 9},
        CellTypeCase{"swap_to_drop_only", CellType::Swap, CellType::DropOnly, 0, 9},
        CellTypeCase{"drag_only_to_swap", CellType::DragOnly, CellType::Swap, 0, 9},
        CellTypeCase{"swap_to_drag_only", CellType::Swap, CellType::DragOnly, 9, 4},
        CellTypeCase{"unlimited_source_copies", CellType::UnlimitedSource, CellType::Swap, 9, 9},
        CellTypeCase{"unlimited_to_unlimited", CellType::UnlimitedSource, CellType::UnlimitedSource,
                     9, 4},
        CellTypeCase{"from_drop_only_nothing_moves", CellType::DropOnly, CellType::Swap, 9, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(DragIconTest, FollowsThePointerThroughTheMainCameraAndIsDrawnLast) {
    BoardFixture f;
    GameObject& camObj = f.h.scene().CreateGameObject("Main Camera");
    camObj.tag = "MainCamera";
    Camera& cam = camObj.AddComponent<Camera>();
    // This sibling joins the canvas before the drag begins. The icon must still come after it,
    // because later siblings are drawn on top.
    GameObject& later = f.h.scene().CreateGameObject("Later", f.canvas);
    later.AddComponent<RectTransform>();
    f.Show(Levels({{16, 8}}));
    f.BeginDrag(16, 30);
    GameObject* icon = f.h.Find("Canvas/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->parent(), f.canvas);
    EXPECT_EQ(icon->GetSiblingIndex(), static_cast<int>(f.canvas->childCount()) - 1);
    // An icon that took raycasts would sit under the pointer and hide the cell below it from the
    // drop.
    EXPECT_FALSE(icon->GetComponent<Image>()->raycastTarget);
    const Vector2 pointer = f.PointOf(30);
    // Projects the icon's world position back to the screen, so the check covers the whole way
    // from pointer to camera to icon, with half a pixel allowed for rounding.
    const Vector2 shown = cam.WorldToScreen(icon->transform().position());
    EXPECT_NEAR(shown.x, pointer.x, 0.5f);
    EXPECT_NEAR(shown.y, pointer.y, 0.5f);
    EXPECT_FLOAT_EQ(icon->transform().position().z, 0.0f);
    f.input->ReleaseAt(pointer.x, pointer.y);
    f.h.Step(1);
    EXPECT_EQ(f.RankAt(30), 8);
    EXPECT_EQ(f.h.Find("Canvas/Icon"), nullptr);
}

}  // namespace

namespace {

TEST(BoardCallsTest, ADoubleStepShowsTheRedPromotionText) {
    BoardFixture f;
    // The effect manager is set up before the merge, since the text it shows is what this test
    // looks for.
    BuildEffectManager(f.h.scene(), nullptr);
    GameDataManager::specialPromotionPurchased = true;
    GameDataManager::specialPromotionOn = true;
    uint64_t seed = 1;
    for (;; ++seed) {
        Random::ResetForTests(seed);
        if (Random::Range(0, 50) == 0) break;
    }
    f.Show(Levels({{2, 7}, {3, 7}}));
    Random::ResetForTests(seed);
    f.Drag(2, 3);
    ASSERT_EQ(f.RankAt(3), 9);
    const std::string wanted = LocalizationText::GetText("SPECIAL_PROMOTION");
    // An empty text would match any blank mesh in the scene and make the count below meaningless.
    ASSERT_FALSE(wanted.empty());
    int shown = 0;
    for (const TextMesh* mesh : f.h.scene().FindObjectsOfType<TextMesh>()) {
        if (mesh->text != wanted) continue;
        ++shown;
        EXPECT_EQ(mesh->color.r, 1.0f);
        EXPECT_EQ(mesh->color.g, 0.0f);
        EXPECT_EQ(mesh->color.b, 0.0f);
    }
    EXPECT_EQ(shown, 1);
}

TEST(BoardCallsTest, EveryDragEndDuringTheMergeStepCompletesIt) {
    BoardFixture f;
    auto& tutorial =
        f.h.scene().CreateGameObject("TutorialManager").AddComponent<TutorialManager>();
    f.Show(Levels({{0, 3}, {1, 5}}));
    tutorial.currentTutorialType = TutorialType::Enlist_1;
    // Moves the 3 to empty cell 2, which also prepares the next drag: there the 3 meets the 5 in
    // cell 1, and unequal ranks swap.
    f.Drag(0, 2);  // another step showing: nothing stored
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_2", 0), 0);
    tutorial.currentTutorialType = TutorialType::MergeInsignia_2;
    f.Drag(2, 1);  // a swap, no merge: the step is done all the same
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_2", 0), 1);
    EXPECT_NE(tutorial.currentTutorialType, TutorialType::MergeInsignia_2);
}

}  // namespace
