#include "lobby/game_board_panel.h"

#include "lobby/board_calls.h"
#include "lobby/map_manager.h"
#include "model/game_data_manager.h"
#include "platform/storage/preference_store.h"

void GameBoardPanel::Awake() {
    if (MapManager* map = MapManager::Instance()) map->RefreshItemSet();
}

void GameBoardPanel::OnEnable() {
    // The counts stop at the largest number a damaged store may hold.
    const int stored = PlayerPrefs::GetInt("TOTAL_PLAY_COUNT", 0);
    const int total = stored < INT32_MAX ? stored + 1 : stored;
    PlayerPrefs::SetInt("TOTAL_PLAY_COUNT", total);
    if (GameDataManager::playCountAfterPurchase < INT32_MAX)
        GameDataManager::playCountAfterPurchase += 1;
    if (GameDataManager::playCountAfterPurchase > 2 && GameDataManager::isPlatinumPackPurchased)
        GameDataManager::isPlatinumPackPurchased = false;
    BoardCalls::RefreshLobbyMarks();
    BoardCalls::SendGameStart(total, GameDataManager::playCountAfterPurchase);
}
