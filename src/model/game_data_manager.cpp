/*
 * Advances the two play-time counters and keeps the stored board ranks, the piece count and
 * several cached limits in step with their sources. Init starts a routine for the quest counter,
 * while Update adds to playTime; regaining focus arms a separate skip flag for each. The scene's
 * board is read through ModelHooks, and RefreshItemLevels turns it into itemLevels, which the
 * capacity count and GetItemLevelsList then work from.
 */
#include "model/game_data_manager.h"

#include <algorithm>
#include <functional>

#include "model/balance_tables.h"
#include "model/game_math.h"
#include "model/game_utils.h"
#include "model/model_hooks.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

#if __has_include("model/stage_layouts.h")
#include "model/stage_layouts.h"
// Without the layouts header the constructor does nothing, and the instance's layout lists stay
// empty.
#define TREVANTA_HAS_STAGE_LAYOUTS 1
#endif

GameDataManager::GameDataManager() {
#ifdef TREVANTA_HAS_STAGE_LAYOUTS
    BuildStageLayouts(*this);
#endif
}

void GameDataManager::Init() {
    MonoSingleton<GameDataManager>::Init();
    StartRoutine(processUpdateQuestPlayTime());
}

// Runs for as long as the routine is kept alive, adding one frame's time at each end of frame. The
// total goes straight into the PlayTimeQuest slot of questCompletion, apart from playTime.
Routine GameDataManager::processUpdateQuestPlayTime() {
    co_await EndOfFrame();
    while (true) {
        // A return to the app must not count as one long frame.
        if (skipFrameForQuestCompletion) {
            skipFrameForQuestCompletion = false;
        } else {
            questCompletion[QuestType::PlayTimeQuest] += Time::unscaledDeltaTime();
        }
        co_await EndOfFrame();
    }
}

void GameDataManager::Update() {
    // Clears its own flag, not the routine's. With one shared flag, whichever counter ran first
    // would clear it and the other would add the whole absence.
    if (skipFrameForPlayTime) {
        skipFrameForPlayTime = false;
        return;
    }
    playTime += Time::unscaledDeltaTime();
}

void GameDataManager::OnApplicationFocus(bool focused) {
    if (!focused) return;
    skipFrameForQuestCompletion = true;
    skipFrameForPlayTime = true;
}

// ---- Derived values

void GameDataManager::InitGameStartData() {
    // The fields hold copies, so a later change in what SpecDataManager returns stays unseen until
    // the matching setter runs again.
    SetEnlistTickGap();
    SetMaxEnlistCount();
    SetSupplyLiftTickGap();
    SetMobilizationCoolTimeTickGap();
    if (ModelHooks::setMobilizationOrderActiveGapTime)
        ModelHooks::setMobilizationOrderActiveGapTime();
}

void GameDataManager::SetEnlistTickGap() {
    enlistTickGap = SpecDataManager::GetEnlistTickGap();
}

void GameDataManager::SetMaxEnlistCount() {
    maxEnlistCount = SpecDataManager::GetMaxEnlistCount();
}

void GameDataManager::SetSupplyLiftTickGap() {
    supplyLiftTickGap = static_cast<float>(SpecDataManager::GetSupplyLiftTickGap());
}

void GameDataManager::SetMobilizationCoolTimeTickGap() {
    mobilizationOrderTickGap =
        static_cast<float>(SpecDataManager::GetMobilizationCoolTimeTickGap());
}

// ---- Board

void GameDataManager::CalculateCapacityCount() {
    // Zero marks an empty cell: ranks 3, 0, 5, 0 give a capacity of 2.
    capacity = static_cast<int>(
        std::count_if(itemLevels.begin(), itemLevels.end(), [](int rank) { return rank > 0; }));
}

void GameDataManager::RefreshItemLevels() {
    Debug::Log("RefreshItemLevels");
    // One live cell is enough to make the scene the source. Without this test, a call before the
    // board exists would overwrite every stored rank with 0.
    const bool boardBuilt =
        ModelHooks::pieceRankInCell &&
        std::any_of(cells.begin(), cells.end(),
                    [](const Handle<GameObject>& cell) { return cell.Live() != nullptr; });
    if (!boardBuilt) {
        // Nothing on screen to read: the stored ranks stay the board.
        CalculateCapacityCount();
    } else {
        int count = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            const GameObject* cell = cells[i].Live();
            const std::optional<int> rank =
                cell ? ModelHooks::pieceRankInCell(*cell) : std::nullopt;
            // A dead cell and a live one without a piece are treated alike: the slot becomes 0 and
            // is not counted.
            if (!rank) {
                itemLevels[i] = 0;
            } else {
                itemLevels[i] = *rank;
                ++count;
            }
        }
        capacity = count;
    }
    ModelHooks::capacityRefreshRequested();
}

std::vector<int> GameDataManager::GetItemLevelsList() {
    const size_t most = GameDefine::maxBattleCount;
    std::vector<int> ranks;
    ranks.reserve(most);
    // Ranks are small: count them and read the counts from the top, which
    // costs far less than sorting the board (fire power asks for this often).
    std::array<int, kRanks + 1> counts{};
    bool outsideTable = false;
    for (int rank : itemLevels) {
        if (rank <= 0) continue;
        // The counts array ends at index kRanks, so a higher rank has to leave the loop before it
        // is used as an index. The partial counts are then dropped and the fallback below reads
        // the board afresh.
        if (rank > kRanks) {
            outsideTable = true;
            break;
        }
        ++counts[static_cast<size_t>(rank)];
    }
    if (!outsideTable) {
        // Both loops stop at the battle limit, so a fuller board loses its lowest ranks. Ranks 3,
        // 5, 0, 3 come out as 5, 3, 3.
        for (int rank = kRanks; rank >= 1 && ranks.size() < most; --rank) {
            for (int n = counts[static_cast<size_t>(rank)]; n > 0 && ranks.size() < most; --n)
                ranks.push_back(rank);
        }
        return ranks;
    }
    // A damaged board with ranks past the table: sort it as it is.
    for (int rank : itemLevels) {
        if (rank > 0) ranks.push_back(rank);
    }
    std::sort(ranks.begin(), ranks.end(), std::greater<int>());
    if (ranks.size() > most) ranks.resize(most);
    return ranks;
}

GameObject* GameDataManager::GetLowestRankCell() {
    const int index = GameUtils::GetLowestRankIndex();
    // The index comes from the stored ranks, while the cell may be gone from the scene; the result
    // can be null even when the index is in range.
    if (index < 0 || index >= static_cast<int>(cells.size())) return nullptr;
    return cells[static_cast<size_t>(index)].Live();
}

// ---- Start values

void GameDataManager::ResetForTests() {
    MonoSingleton<GameDataManager>::ResetForTests();
// The header's field list is expanded again, this time into assignments, so a field added to that
// list is reset without a change here. Handles have no start value and are emptied.
#define TREVANTA_GDM_FIELD_(type, name, start) name = start;
#define TREVANTA_GDM_ARRAY_(type, name, count, start) name.fill(start);
#define TREVANTA_GDM_ENUM_ARRAY_(type, name, Enum, start) name.fill(start);
#define TREVANTA_GDM_HANDLES_(type, name, count) name.fill({});
    TREVANTA_PLAYER_STATE_FIELDS(TREVANTA_GDM_FIELD_, TREVANTA_GDM_ARRAY_, TREVANTA_GDM_ENUM_ARRAY_,
                                 TREVANTA_GDM_HANDLES_)
#undef TREVANTA_GDM_FIELD_
#undef TREVANTA_GDM_ARRAY_
#undef TREVANTA_GDM_ENUM_ARRAY_
#undef TREVANTA_GDM_HANDLES_
}
