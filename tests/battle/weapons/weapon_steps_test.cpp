// The battle manager's weapon steps: the air strike's seeded damage and its
// skipped blocks, the EMP's traits, and the sequences a game over ends.

#include "platform/core/random.h"
#include "weapons_fixture.h"

namespace {
using GDM = GameDataManager;

struct BlockBefore {
    Handle<Cell> cell;
    int count;
    int maxCount;
    bool boss;
};

std::vector<BlockBefore> Snapshot(GameManager& m) {
    std::vector<BlockBefore> out;
    for (Cell* c : m.LiveCells())
        out.push_back({Handle<Cell>(c), c->Count(), c->maxCount, c->blockType == BlockType::Boss});
    return out;
}
}  // namespace

TEST_F(WeaponsTest, AirStrikeDamageComesFromOneDrawPerLiveBlockInListOrder) {
    Enter(1000010);
    // Plain blocks: no shield halves the damage.
    for (Cell* c : gm().LiveCells()) c->SetBlockTrait(BlockTrait::None);
    const std::vector<BlockBefore> before = Snapshot(gm());
    ASSERT_GT(before.size(), 3u);
    const int destroyed = GDM::destroyedEnemyCount;
    Tap("BombButton");
    ASSERT_TRUE(GameManager::isDuringAirStrike);
    // Nothing else draws from the gameplay stream while nobody shoots.
    RandomStream expected = Random::Gameplay();
    // The third block falls to something else before the strike reaches it.
    ASSERT_TRUE(FramesUntil([&] { return before[0].cell.Get()->Count() != before[0].count; }, 400));
    Cell* third = before[2].cell.Live();
    ASSERT_NE(third, nullptr);
    third->DamageTank(third->Count());
    ASSERT_TRUE(third->IsDead());
    ASSERT_TRUE(FramesUntil([] { return !GameManager::isDuringAirStrike; }, 600));
    int killed = 1;
    bool bossSeen = false;
    for (size_t i = 0; i < before.size(); ++i) {
        if (i == 2) continue;  // no draw, no second payment
        const BlockBefore& b = before[i];
        const AirStrikeShare share = AirStrikeShareFor(b.boss);
        const int damage = AirStrikeDamage(expected.Range(share.lo, share.hi), b.maxCount);
        if (b.boss) {
            bossSeen = true;
            EXPECT_GE(damage, b.maxCount * 5 / 100);
            EXPECT_LE(damage, b.maxCount * 8 / 100);
        }
        Cell* c = b.cell.Live();
        if (b.count - damage <= 0) {
            ++killed;
            EXPECT_TRUE(!c || c->IsDead()) << "block " << i;
        } else {
            ASSERT_NE(c, nullptr) << "block " << i;
            EXPECT_EQ(c->Count(), b.count - damage) << "block " << i;
        }
    }
    EXPECT_TRUE(bossSeen);
    EXPECT_EQ(GDM::destroyedEnemyCount, destroyed + killed);
    // The same stream state as if exactly those draws were made.
    EXPECT_EQ(Random::Gameplay().NextU32(), expected.NextU32());
}

TEST_F(WeaponsTest, AirStrikeGivesABlockOfOneHitPointAtLeastOne) {
    Enter(1000010);
    for (Cell* c : gm().LiveCells()) {
        c->SetBlockTrait(BlockTrait::None);
        if (c->blockType != BlockType::Boss) c->SetCount(1);
    }
    const size_t blocks = gm().LiveCells().size();
    Tap("BombButton");
    ASSERT_TRUE(FramesUntil([] { return !GameManager::isDuringAirStrike; }, 600));
    // Only the boss is left, and the stage goes on.
    ASSERT_EQ(gm().LiveCells().size(), 1u);
    EXPECT_GT(blocks, 1u);
    EXPECT_EQ(gm().LiveCells()[0]->blockType, BlockType::Boss);
    EXPECT_FALSE(gm().success);
}

TEST_F(WeaponsTest, TheEmpLeavesOnlyExplosionsAndJewels) {
    GDM::stage = 500;
    Enter(1000010);
    std::vector<Cell*> blocks = gm().LiveCells();
    constexpr int kTraits = static_cast<int>(BlockTrait::MAX);
    ASSERT_GE(blocks.size(), static_cast<size_t>(kTraits));
    std::vector<std::pair<Handle<Cell>, BlockTrait>> set;
    for (int t = 0; t < kTraits; ++t) {
        const auto trait = static_cast<BlockTrait>(t);
        blocks[static_cast<size_t>(t)]->SetBlockTrait(trait);
        set.emplace_back(Handle<Cell>(blocks[static_cast<size_t>(t)]), trait);
    }
    Tap("EmpButton");
    EXPECT_EQ(LastBanner(), LocalizationText::GetText("EMP_BOMB"));
    RunOk("wait 4.7");
    EXPECT_TRUE(GameManager::isDuringAirStrike);
    EXPECT_EQ(set[0].first.Get()->blockTrait, BlockTrait::Shield) << "not before 4.8 s";
    ASSERT_TRUE(FramesUntil([] { return !GameManager::isDuringAirStrike; }, 30));
    for (const auto& [h, trait] : set) {
        const BlockTrait now = h.Get()->blockTrait;
        EXPECT_EQ(now, EmpKeepsTrait(trait) ? trait : BlockTrait::None) << ToString(trait);
    }
    // Gold goes, a jewel block stays.
    EXPECT_EQ(set[static_cast<size_t>(BlockTrait::Gold)].first.Get()->blockTrait, BlockTrait::None);
    EXPECT_EQ(set[static_cast<size_t>(BlockTrait::Jewel)].first.Get()->blockTrait,
              BlockTrait::Jewel);
}

// A game over ends each sequence: nothing of it reaches the next stage.
TEST_F(WeaponsTest, AGameOverEndsTheWeaponSequences) {
    struct Case {
        const char* cls;
        int jewel;
        double before;  // seconds into the sequence when the stage ends
    } cases[] = {
        {"BombButton", 100000, 3.0},
        {"BombButton", 100000, 3.4},
        {"EmpButton", 100000, 4.0},
        {"BombButton", 0, 0.3},  // the shortage routine
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.cls) + " " + std::to_string(k.before));
        SetUp();
        packageOffers = 0;
        GDM::stage = 500;
        Enter(1000010, k.jewel);
        for (Cell* c : gm().LiveCells()) c->SetBlockTrait(BlockTrait::Shield);
        Tap(k.cls);
        RunOk("wait " + std::to_string(k.before));
        gm().GameOver(false);
        EXPECT_FALSE(GameManager::isDuringAirStrike);
        EXPECT_FALSE(GameManager::isDuringNotEnoughJewel);
        PopupManager::Instance()->HideAllPopups();
        gm().Retry();
        ASSERT_TRUE(UntilReady());
        for (Cell* c : gm().LiveCells()) c->SetBlockTrait(BlockTrait::Shield);
        const std::vector<BlockBefore> next = Snapshot(gm());
        RunOk("wait 6");
        for (const BlockBefore& b : next) {
            Cell* c = b.cell.Live();
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->Count(), b.count);
            EXPECT_EQ(c->blockTrait, BlockTrait::Shield);
        }
        EXPECT_EQ(packageOffers, 0);
        EXPECT_FALSE(PopupManager::Instance()->HasPopup());
    }
}
