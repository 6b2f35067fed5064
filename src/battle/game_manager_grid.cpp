// The enemy grid: lines, random and hand-made blocks, grid moves, the boss
// stage with its underlings, and the area operations of the block traits.

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/cell.h"
#include "battle/game_manager.h"
#include "battle/simple_tween.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_math.h"
#include "model/game_utils.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "platform/pool/object_pool.h"
#include "platform/tween/tween.h"

using GDM = GameDataManager;

namespace {
constexpr std::string_view kBlockPool = "Blocks";

bool IsOperation() {
    return GDM::isEndless;
}

// The trait a new normal block draws by the mode; killing-field cells that
// draw none are decided by the caller.
BlockTrait DrawTraitForMode() {
    // Blocks of a boss stage carry no trait, whatever the mode. Otherwise endless play picks the
    // table of its operation, and a normal stage uses the common one.
    if (GameUtils::IsBossStage()) return BlockTrait::None;
    if (IsOperation()) {
        switch (GDM::specialOperationType) {
            case SpecialOperationType::GoldSupply:
                return GameUtils::DrawBlockTraitForGoldSupplyOperation();
            case SpecialOperationType::BattleOfHonor:
                return GameUtils::DrawBlockTraitForBattleOfHonor();
            case SpecialOperationType::KillingField:
                return GameUtils::DrawBlockTraitForKillingField();
            default:
                return GDM::isJewelDungeon ? GameUtils::DrawBlockTraitForJewelDungeon()
                                           : GameUtils::DrawBlockTraitForFtx();
        }
    }
    return GameUtils::DrawBlockTrait();
}

int OperationBallCount(int type) {
    // In an operation the ball count comes from the block type alone; the stage's rising minimum
    // and maximum are not used.
    switch (GDM::specialOperationType) {
        case SpecialOperationType::BattleOfHonor:
            return GameUtils::GetBattleOfHonorBallCount(type);
        case SpecialOperationType::KillingField:
            return GameUtils::GetKillingFieldBallCount(type);
        default:
            return GameUtils::GetSpecialOperationBallCount(type);
    }
}
}  // namespace

// Skips handles whose block is gone as well as blocks that are dead but still listed. The pointers
// are for use right away: after a wait or a removal the list must be asked for again. Each call
// builds a new vector, so code inside fixed steps walks the handles instead.
std::vector<Cell*> GameManager::LiveCells() const {
    std::vector<Cell*> out;
    out.reserve(cells.size());
    for (const Handle<Cell>& h : cells) {
        Cell* c = h.Get();
        if (c && !c->IsDead()) out.push_back(c);
    }
    return out;
}

// ---- The new-line rule

float GameManager::FindLowestGridX() const {
    // Despite its name this compares gridY, the number of the line a block was created in, so the
    // result is the oldest line that still has a living block. With no such block the large start
    // value comes back.
    float lowest = 1000000.0f;
    for (const Handle<Cell>& h : cells) {
        Cell* c = h.Get();
        if (c && !c->IsDead()) lowest = std::min(lowest, static_cast<float>(c->gridY));
    }
    return lowest;
}

bool GameManager::CheckCreateNewLineCondition() const {
    return static_cast<float>(currentLine) - FindLowestGridX() < 7.0f && currentLine >= 5 &&
           extraLines > 0;
}

void GameManager::CheckAndCreateNewLine(bool isAfterTurnEnd) {
    // While a move runs, the request is dropped, as processMoveGrid asks again when the move ends.
    if (isDuringGameOver || isMoveGrid) return;
    if (CheckCreateNewLineCondition()) {
        // The new line is made at the top row first, so that the move then lowers it together with
        // the older blocks. The count range rises afterwards and first applies to the next line.
        CreateLine();
        // Starts a chain: when the move is over, processMoveGrid calls CheckAndCreateNewLine again
        // with the same argument, until no line is due. After a turn the traits are thus performed
        // once, at the end of the chain.
        MoveGrid(isAfterTurnEnd);
        UpgradeCellCount();
        extraLines -= 1;
        if (!GDM::isEndless) RefreshExtraLineText();
    } else if (isAfterTurnEnd) {
        PerformEnemyTrait();
    }
}

void GameManager::UpgradeCellCount() {
    // The counts start at the stage number, which may sit at the int limit.
    if (nTurnToUpgradeMinCellCount > 0 && nTurn % nTurnToUpgradeMinCellCount == 0)
        currentMinCellCount = GameMath::SaturateToInt32(static_cast<int64_t>(currentMinCellCount) +
                                                        upgradeMinCellCount);
    if (nTurnToUpgradeMaxCellCount > 0 && nTurn % nTurnToUpgradeMaxCellCount == 0)
        currentMaxCellCount = GameMath::SaturateToInt32(static_cast<int64_t>(currentMaxCellCount) +
                                                        upgradeMaxCellCount);
}

// ---- Lines and blocks

void GameManager::CreateLine() {
    const int s = GDM::currentStage;
    if (GDM::isEndless && GDM::specialOperationType == SpecialOperationType::BattleOfHonor) {
        if (currentLine % 2 != 0) {
            for (int c : {2, 4, 6, 8}) CreateBrick(c, 0);
        }
        currentLine += 1;
        return;
    }
    std::array<int, 9> columns{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Only the order in which columns are filled is random; each column is still visited exactly
    // once.
    GameUtils::reshuffle(columns);
    GameDataManager* data = GameDataManager::Instance();
    // A lasting empty list lets the reference below bind without a copy when there is no data
    // manager.
    static const std::vector<ManualBlockData> kNone;
    const std::vector<ManualBlockData>& layout = data ? data->GetManualBlockData(s) : kNone;
    const bool totalManual = data && data->IsTotalManualStage(s);
    for (int c : columns) {
        const ManualBlockData* entry = nullptr;
        for (const ManualBlockData& m : layout) {
            // Layout rows count from 1 and currentLine from 0, so the first line reads the entries
            // with y 1. If two entries name the same cell, the first one wins.
            if (m.x == c && m.y == currentLine + 1) {
                entry = &m;
                break;
            }
        }
        if (entry) {
            // A hand-made entry takes precedence over a random block. On a fully hand-made stage
            // the columns without an entry stay empty.
            CreateManualBrick(c, 0, GameUtils::GetEnemyTypeByManualType(entry->type, s));
        } else if (!totalManual) {
            CreateBrick(c, 0);
        }
    }
    // Raised only after the whole line is made, because MakeBlock stores currentLine as the gridY
    // of each block.
    currentLine += 1;
}

void GameManager::CreateBrick(int x, int y) {
    const int type = GameUtils::DrawBrickType(brickProbabilities, maxCellProbability);
    if (type < 0 || type >= kBrickTypes) return;  // the empty weight: no block here
    BlockTrait trait = BlockTrait::None;
    if (!GameUtils::IsBossStage()) {
        if (IsOperation() && GDM::specialOperationType == SpecialOperationType::KillingField) {
            if (x % 2 != 0 && currentLine % 2 == 0)
                trait = GameUtils::DrawBlockTraitForKillingField();
        } else {
            trait = DrawTraitForMode();
        }
    }
    int count = 0;
    if (IsOperation()) {
        count = OperationBallCount(type);
    } else if (GameUtils::IsBossStage()) {
        count = GameUtils::GetBossUnderingBallCount();
    } else {
        const int d = Random::Range(currentMinCellCount, currentMaxCellCount + 1);
        count = GameUtils::GetBallCountWithBrickMultiply(d, type);
    }
    if (static_cast<size_t>(type) >= brickPrefabs.size()) return;
    MakeBlock(brickPrefabs[static_cast<size_t>(type)], x, y, BlockType::Normal, trait, count, type);
}

void GameManager::CreateManualBrick(int x, int y, int type) {
    // Types below kBrickTypes are normal blocks and those from there up to kEnemyTypes are bosses.
    // This one test later decides the trait, the count, the template list and the block type.
    const bool bossType = type >= kBrickTypes && type < kEnemyTypes;
    if (type < 0 || type >= kEnemyTypes) {
        Debug::LogWarning("GameManager: no block template for enemy type " + std::to_string(type));
        return;
    }
    BlockTrait trait = BlockTrait::None;
    if (!bossType && !GameUtils::IsBossStage()) {
        if (IsOperation() && GDM::specialOperationType == SpecialOperationType::KillingField) {
            if ((x + currentLine) % 2 != 0) trait = GameUtils::DrawBlockTraitForKillingField();
        } else {
            trait = DrawTraitForMode();
        }
    }
    int count = 0;
    if (IsOperation()) {
        count = OperationBallCount(type);
    } else if (GameUtils::IsBossStage()) {
        count =
            bossType ? GameUtils::GetBossBallCount(type) : GameUtils::GetBossUnderingBallCount();
    } else {
        const int d = Random::Range(currentMinCellCount, currentMaxCellCount + 1);
        count = GameUtils::GetBallCountWithBrickMultiply(d, type);
    }
    const std::vector<std::string>& prefabs = bossType ? bossPrefabs : brickPrefabs;
    // Boss templates have their own list starting at 0, so the type is shifted down: the first
    // boss type, kBrickTypes, uses entry 0.
    const size_t index = static_cast<size_t>(bossType ? type - kBrickTypes : type);
    if (index >= prefabs.size()) return;
    MakeBlock(prefabs[index], x, y, bossType ? BlockType::Boss : BlockType::Normal, trait, count,
              type);
}

// Takes a block from the pool, sets it up and lists it. Returns null without listing anything if
// the container, the object or its Cell is missing.
Cell* GameManager::MakeBlock(const std::string& prefab, int x, int y, BlockType blockType,
                             BlockTrait trait, int count, int enemyType) {
    GameObject* container = gridContainer.Get();
    if (!container) return nullptr;
    GameObject* go = PoolManager::Spawn(kBlockPool, prefab, container);
    if (!go) return nullptr;
    Cell* cell = go->GetComponent<Cell>();
    if (!cell) {
        Debug::LogError("GameManager: the template " + prefab + " has no block");
        // The object was already taken from the pool, so it goes back before the call gives up.
        PoolManager::Despawn(*go);
        return nullptr;
    }
    go->SetName(prefab + "_" + std::to_string(x));
    go->transform().localScale = Vector3{stepX, stepX, stepX};
    // Rows grow downwards, hence the minus sign: column 3, row 1 lies 4 steps to the right and 1
    // step down from the container's origin.
    go->transform().localPosition =
        Vector3{static_cast<float>(x + 1) * stepX, -static_cast<float>(y) * stepX, 0.0f};
    cell->gridX = x;
    // The line number is stored, not the row y, and it does not change as the block moves down.
    // Blocks one line apart always differ by 1, which the area operations and FindLowestGridX rely
    // on.
    cell->gridY = currentLine;
    cell->blockType = blockType;
    cell->SetBlockTrait(trait);
    cell->AddOnDestroyedByBall(*this, [this](IHitableByBall* sender) {
        // The sender comes as the general interface; the cast gives null for anything that is not
        // a Cell, and the handler returns on null.
        Cell_OnDestroyedByBall(dynamic_cast<Cell*>(sender));
    });
    cells.push_back(Handle<Cell>(cell));
    cell->SetCount(count);
    cell->SetColors(cellColors,
                    GameUtils::GetColorStep(count, enemyType, static_cast<int>(cellColors.size())));
    return cell;
}

void GameManager::Cell_OnDestroyedByBall(Cell* sender) {
    if (!sender) return;
    const Handle<Cell> h(sender);
    // Only the list entry goes. This can happen in the middle of an area operation, which is why
    // WalkCells reads a copy of the list.
    std::erase(cells, h);
}

void GameManager::RemoveCellObject(Cell& cell) {
    GameObject& go = cell.gameObject();
    // The running move is finished first, so that it does not go on shifting an object that has
    // returned to the pool and may be in use again.
    SimpleTween::CompleteMove(go);
    // Objects that belong to no pool are destroyed through their scene instead.
    if (PoolManager::PoolOf(go)) {
        PoolManager::Despawn(go);
    } else {
        go.scene().Destroy(&go);
    }
}

void GameManager::RemoveAllCells() {
    std::vector<Handle<Cell>> listed;
    // The member list is empty before the first block is removed, so code that runs during a
    // removal finds no half-cleared list.
    listed.swap(cells);
    for (size_t i = listed.size(); i-- > 0;) {
        if (Cell* c = listed[i].Get()) RemoveCellObject(*c);
    }
}

void GameManager::RefreshCells() {
    // Only clears the field; no block is made here.
    RemoveAllCells();
}

// ---- Grid moves

void GameManager::MoveGrid(bool isAfterTurnEnd) {
    for (Cell* c : LiveCells()) {
        GameObject& go = c->gameObject();
        // A move still under way jumps to its end, so the next one starts from an exact row. With
        // a step of 1, a block caught at 4.6 on its way from 5 to 4 then goes to 3, not to 3.6.
        SimpleTween::CompleteMove(go);
        const Vector3 from = go.transform().position();
        SimpleTween::DOMove(go.transform(), from, Vector3{from.x, from.y - stepX, from.z},
                            moveGridTime, 0.0f);
    }
    // The slot is thrown away; the routine stays in the field list, and that is enough for
    // GameOver to stop it.
    RoutineHandle slot{};
    StartFieldRoutine(processMoveGrid(isAfterTurnEnd), slot);
}

Routine GameManager::processMoveGrid(bool isAfterTurnEnd) {
    isMoveGrid = true;
    co_await WaitSeconds(moveGridTime);
    isMoveGrid = false;
    // The flag must be down before this call, or the check would return at once and the chain of
    // due lines would break off.
    CheckAndCreateNewLine(isAfterTurnEnd);
}

Routine GameManager::NextTurnCoroutine() {
    // Opening lines are made directly, without the new-line rule, so they do not use up
    // extraLines.
    CreateLine();
    MoveGrid(false);
    UpgradeCellCount();
    co_await WaitSeconds(0.2f);
}

Routine GameManager::BossCreateCoroutine() {
    // Same steps as NextTurnCoroutine, but the line holds hand-made blocks only.
    CreateLineForBoss();
    MoveGrid(false);
    UpgradeCellCount();
    co_await WaitSeconds(0.2f);
}

// ---- The boss stage

void GameManager::CreateLineForBoss() {
    const int s = GDM::currentStage;
    std::array<int, 9> columns{1, 2, 3, 4, 5, 6, 7, 8, 9};
    GameUtils::reshuffle(columns);
    GameDataManager* data = GameDataManager::Instance();
    if (data) {
        const std::vector<ManualBlockData>& layout = data->GetManualBlockData(s);
        for (int c : columns) {
            for (const ManualBlockData& m : layout) {
                if (m.x == c && m.y == currentLine + 1) {
                    // Blocks enter at row 1 and sink one row with their own move and each later
                    // one. With seven lines and no further move, an entry with y 1 ends at row 8,
                    // one with y 3 at row 6. A column without an entry stays empty.
                    CreateManualBrick(c, 1, GameUtils::GetEnemyTypeByManualType(m.type, s));
                    break;
                }
            }
        }
    }
    currentLine += 1;
}

void GameManager::MoveBoss() {
    for (Cell* c : LiveCells()) {
        if (c->blockType != BlockType::Boss) continue;
        GameObject& go = c->gameObject();
        SimpleTween::CompleteMove(go);
        const Vector3 from = go.transform().position();
        // Lifts the boss by four rows, so parts at rows 6 to 8 come to rest at rows 2 to 4, the
        // rows that CreateLineForBossUndering leaves free.
        SimpleTween::DOMove(go.transform(), from, Vector3{from.x, from.y + 4.0f * stepX, from.z},
                            0.8f, 0.0f);
    }
}

Routine GameManager::BossUnderingCreateCoroutine() {
    CreateLineForBossUndering();
    ShowBossUnderingCreateEffect();
    co_await WaitSeconds(0.1f);
}

void GameManager::CreateLineForBossUndering() {
    for (int i = 1; i <= 9; ++i) {
        // The last two rows get no underlings: with a numberOfRow of 10 the rows run from 1 to 8.
        for (int j = 1; j <= numberOfRow - 2; ++j) {
            if (i >= 4 && i <= 6 && j >= 2 && j <= 4) continue;  // the boss's own cells
            // Two filters apply: this draw first, and then CreateBrick may still draw the empty
            // weight, so a cell that passes here can stay empty.
            if (Random::Range(0, 3) == 0) CreateBrick(i, j);
        }
    }
}

namespace {
GameObject& BodyOf(Cell& c) {
    // A block without a separate body is scaled as a whole.
    GameObject* body = c.body.Get();
    return body ? *body : c.gameObject();
}
}  // namespace

void GameManager::ShowBossUnderingCreateEffect() {
    for (Cell* c : LiveCells()) {
        if (c->blockType == BlockType::Boss) continue;
        GameObject& body = BodyOf(*c);
        const Vector3 rest = Vector3::one();  // the body rests at scale 1 under the root
        // A shrink left from HideBossUnderingCreateEffect would work against the growth, so it is
        // ended before the scale is set.
        Tween::KillTarget(body);
        body.transform().localScale = Vector3{0.0f, 0.0f, 0.0f};
        Tween::Scale(body.transform(), rest, 0.2f);
    }
}

void GameManager::HideBossUnderingCreateEffect() {
    for (Cell* c : LiveCells()) {
        if (c->blockType == BlockType::Boss) continue;
        GameObject& body = BodyOf(*c);
        Tween::KillTarget(body);
        Tween::Scale(body.transform(), 0.0f, 0.2f);
    }
}

void GameManager::RemoveBossUndering() {
    // Walks from the end so that erasing an entry does not shift those still to be visited.
    // Entries whose block is already gone are erased too; only bosses stay.
    for (size_t i = cells.size(); i-- > 0;) {
        Cell* c = cells[i].Get();
        if (c && c->blockType == BlockType::Boss) continue;
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
        if (c) RemoveCellObject(*c);
    }
}

void GameManager::CreateNewBossUnderings() {
    if (isDuringGameOver) return;
    // Kept as a field routine, so a game over during the swap stops it before new underlings are
    // placed.
    StartFieldRoutine(processCreateNewBossUnderings(), bossUnderingRoutine_);
}

Routine GameManager::processCreateNewBossUnderings() {
    isDuringCreateBossUndering = true;
    HideBossUnderingCreateEffect();
    // Lasts as long as the shrink, so the old underlings have vanished from view before they are
    // removed.
    co_await WaitSeconds(0.2f);
    RemoveBossUndering();
    CreateLineForBossUndering();
    ShowBossUnderingCreateEffect();
    co_await WaitSeconds(0.2f);
    isDuringCreateBossUndering = false;
    bossUnderingRoutine_ = {};
    // Comes after the flag is lowered, so the buttons are refreshed once the swap is over.
    RefreshButtonColors();
}

// ---- Traits and area operations

void GameManager::PerformEnemyTrait() {
    // A trait may change the list while it is performed, so the loop goes over a copy and looks at
    // each block again before its turn.
    std::vector<Handle<Cell>> snapshot = cells;
    for (const Handle<Cell>& h : snapshot) {
        Cell* c = h.Get();
        if (c && !c->IsDead()) c->PerformTrait();
    }
}

// Each block in range takes the damage once, whatever the death chain does
// to the list meanwhile: the walk goes over the blocks listed when it began,
// last to first, skipping those that died on the way. Death chains nest
// walks, so each depth keeps its own reused list (no allocation once warm).
template <class InRange, class Act>
void GameManager::WalkCells(InRange inRange, Act act) {
    if (walkDepth_ >= walkScratch_.size()) walkScratch_.emplace_back();
    std::vector<Handle<Cell>>& snapshot = walkScratch_[walkDepth_];
    // A walk that act sets off finds the depth one higher and fills the next list, leaving the one
    // read here as it is.
    ++walkDepth_;
    snapshot.assign(cells.begin(), cells.end());
    for (size_t i = snapshot.size(); i-- > 0;) {
        Cell* c = snapshot[i].Get();
        if (!c || c->IsDead()) continue;
        if (inRange(*c)) act(*c);
    }
    --walkDepth_;
}

void GameManager::DamageByExplosion(int gx, int gy, int damage) {
    WalkCells(
        [&](Cell& c) {
            return !(c.gridX == gx && c.gridY == gy) && std::abs(c.gridX - gx) <= 1 &&
                   std::abs(c.gridY - gy) <= 1;
        },
        [&](Cell& c) { c.DamageTank(damage); });
}

void GameManager::DamageByExplosionHorizontal(int gx, int gy, int damage) {
    // With the centre excluded, this leaves the other blocks of the same line, however far away
    // they are.
    WalkCells([&](Cell& c) { return !(c.gridX == gx && c.gridY == gy) && c.gridY == gy; },
              [&](Cell& c) { c.DamageTank(damage); });
}

void GameManager::DamageByExplosionVertical(int gx, int gy, int damage) {
    // The same for a column: every line is reached, whatever the distance.
    WalkCells([&](Cell& c) { return !(c.gridX == gx && c.gridY == gy) && c.gridX == gx; },
              [&](Cell& c) { c.DamageTank(damage); });
}

void GameManager::DamageByExplosionCross(int gx, int gy, int damage) {
    WalkCells(
        [&](Cell& c) {
            // One test covers both the line and the column, so no block is damaged twice by a
            // single cross.
            return !(c.gridX == gx && c.gridY == gy) && (c.gridY == gy || c.gridX == gx);
        },
        [&](Cell& c) { c.DamageTank(damage); });
}

void GameManager::HealMultiple(int gx, int gy) {
    // Unlike the explosions, the healing includes the block at the centre.
    WalkCells([&](Cell& c) { return std::abs(c.gridX - gx) <= 1 && std::abs(c.gridY - gy) <= 1; },
              [](Cell& c) { c.HealingTank(); });
}

void GameManager::DamageByPenetration(float px, float py, int gx, int gy, int damage) {
    WalkCells(
        [&](Cell& c) {
            // The block at the given cell is left out; the others are judged by their real
            // position, not by grid cell.
            if (c.gridX == gx && c.gridY == gy) return false;
            const Vector3 p = c.Position();
            const float dx = p.x - px;
            const float dy = p.y - py;
            // Measured from the block's position, not its edge, and the limit itself counts:
            // offsets of 3 and 4 make a distance of 5, which is hit from a width of 5 upwards.
            return std::sqrt(dx * dx + dy * dy) <= penetraitWidth;
        },
        [&](Cell& c) { c.DamageTank(damage); });
}

// ---- Wall positions

float GameManager::GetRightEndPosX() const {
    // A missing wall gives 0, which callers cannot tell from a wall that really stands at 0. The
    // three methods below follow the same rule.
    GameObject* w = rightWall.Get();
    return w ? w->transform().position().x : 0.0f;
}
float GameManager::GetLeftEndPosX() const {
    GameObject* w = leftWall.Get();
    return w ? w->transform().position().x : 0.0f;
}
float GameManager::GetTopEndPosY() const {
    GameObject* w = topWall.Get();
    return w ? w->transform().position().y : 0.0f;
}
float GameManager::GetBottomEndPosY() const {
    GameObject* w = bottomWall.Get();
    return w ? w->transform().position().y : 0.0f;
}
