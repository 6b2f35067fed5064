#include "lobby/map_manager.h"

void MapManager::RefreshItemSet() {}
void MapManager::CreateItem(int) {}
bool MapManager::CheckAndUniteItem() {
    return false;
}
bool MapManager::IsBuilt() {
    return false;
}
Routine MapManager::processRefreshNextFrame() {
    co_return;
}
