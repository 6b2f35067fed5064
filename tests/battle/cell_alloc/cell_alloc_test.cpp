// Counts heap allocations on the block's hit path: its texts are written
// into the strings they already hold and one routine per block plays its
// overlapping hit pulses, so hits on a warm block allocate nothing.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/cell.h"
#include "battle/game_manager.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_utils.h"
#include "platform/core/random.h"
#include "platform/testing/harness.h"
#include "platform/ui/text_mesh.h"
#include "shell/effect_scene.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager_scene.h"
#include "shell/ui_control_manager.h"
#include "support/counting_new.h"

namespace {

using G = GameDataManager;

// Allocations made while fn runs.
template <class Fn>
int AllocationsOf(Fn fn) {
    // Counting lasts as long as this object, so it is made right before fn runs and its count is
    // read before it goes.
    const Counting counting;
    fn();
    return static_cast<int>(counting.count());
}

class CellAllocTest : public ::testing::Test {
  protected:
    // Statics are reset before the harness and the scene objects are built, so nothing from an
    // earlier test leaks into them. The HUD has to exist before the effect manager, which is
    // handed a pointer to it.
    void SetUp() override {
        G::ResetForTests();
        GameManager::ResetStatics();
        UIControlManager::ResetStatics();
        GameDefine::ResetForTests();
        Random::ResetForTests(1, 2);
        h = std::make_unique<Harness>();
        BuildSpriteManager(h->scene());
        UIControlManager& hud = BuildUIControlManager(h->scene());
        BuildSoundEffectManager(h->scene());
        BuildEffectManager(h->scene(), &hud);
        h->Step();
    }
    void TearDown() override {
        // The scene goes first, while the statics its objects may use are still in place.
        h.reset();
        G::ResetForTests();
        GameManager::ResetStatics();
        UIControlManager::ResetStatics();
    }

    // The block is coloured by its count over the four colours, as the step is computed from their
    // number.
    Cell& Make(EnemyType type, int count) {
        Cell& cell = *BuildBlock(h->scene(), nullptr, type).GetComponent<Cell>();
        cell.SetCount(count);
        cell.SetColors(colors, GameUtils::GetColorStep(count, 0, static_cast<int>(colors.size())));
        return cell;
    }

    std::unique_ptr<Harness> h;
    std::vector<Color> colors = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}};
};

TEST_F(CellAllocTest, TextsBarAndColourAllocateNothing) {
    Cell& block = Make(EnemyType::Tank3, 1000);
    Cell& boss = Make(EnemyType::Boss18, 37900800);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int.
    const int values[] = {999, 5, 0, -1, 1234567, 2147483647, -2147483647 - 1, 37900800, 1};
    for (Cell* cell : {&block, &boss}) {
        // The warm-up writes only three digits, so even the 14 characters of "-2,147,483,648" must
        // later fit without an allocation.
        cell->Count(999);
        cell->CaculateAndRefreshHPBar();  // the bar's background shows once
    }
    const int allocs = AllocationsOf([&] {
        for (Cell* cell : {&block, &boss}) {
            for (int v : values) {
                cell->Count(v);
                cell->CaculateAndRefreshHPBar();
            }
        }
    });
    EXPECT_EQ(allocs, 0);
    // 1 is the last of the values. The boss's text groups its digits by thousands, while the plain
    // block's number below does not.
    EXPECT_EQ(boss.gageText->text, "1");
    boss.Count(-2147483647 - 1);
    EXPECT_EQ(boss.gageText->text, "-2,147,483,648");
    block.Count(2147483647);
    EXPECT_EQ(block.number->text, "2147483647");
}

TEST_F(CellAllocTest, HitsOnAPulsingBlockAllocateNothing) {
    // Without critical hits each hit takes exactly 3, which the final count relies on.
    G::criticalRatio = 0;
    Cell& cell = Make(EnemyType::Tank1, 1000000);
    cell.HitByBall(3, cell.Position());
    h->Step(2);
    // Every hit joins the pulse still running from the one before.
    int allocs = 0;
    for (int frame = 0; frame < 30; ++frame) {
        // Only the hits are counted; whatever the engine allocates in Step stays outside.
        allocs += AllocationsOf([&] {
            cell.HitByBall(3, cell.Position());
            cell.HitByBall(3, cell.Position());
        });
        h->Step();
    }
    // One warm-up hit and 30 frames of two make 61 hits, so 1000000 - 183 = 999817 is left.
    EXPECT_EQ(cell.Count(), 1000000 - 3 * 61);
    EXPECT_EQ(allocs, 0);
}

}  // namespace
