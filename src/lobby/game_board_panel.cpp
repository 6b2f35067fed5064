#include "lobby/game_board_panel.h"

#include "lobby/board_calls.h"
#include "lobby/map_manager.h"
#include "model/game_data_manager.h"
#include "platform/storage/preference_store.h"

void GameBoardPanel::Awake() {
    if (MapManager* map = MapManager::Instance()) map->RefreshItemSet();
}

void GameBoardPanel::OnEnable() {
    const int total = PlayerPrefs::GetInt("TOTAL_PLAY_COUNT", 0) + 1;
    PlayerPrefs::SetInt("TOTAL_PLAY_COUNT", total);
    GameDataManager::playCountAfterPurchase += 1;
    if (GameDataManager::playCountAfterPurchase > 2 && GameDataManager::isPlatinumPackPurchased)
        GameDataManager::isPlatinumPackPurchased = false;
    BoardCalls::RefreshLobbyMarks();
    BoardCalls::SendGameStart(total, GameDataManager::playCountAfterPurchase);
}
