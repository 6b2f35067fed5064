/*
 * Runs the lobby's list panels as a set of tabs in which at most one list is open. Every opening
 * goes through Open, which returns the current list to the pool before it takes the next, and
 * every closing goes through DespawnCurrentScrollPanel. Both finish by recolouring the tabs from
 * currentScrollPanel, the one record of what is open. Showing the panel counts a lobby entry, and
 * hiding it closes the list.
 */
#include "lobby/game_board_panel.h"

#include <string>

#include "lobby/board_calls.h"
#include "lobby/map_manager.h"
#include "lobby/scroll_panel.h"
#include "model/game_data_manager.h"
#include "model/local_data_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/pool/object_pool.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "shell/ui_control_manager.h"

GameBoardPanel* GameBoardPanel::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().scene().FindObjectOfType<GameBoardPanel>(true);
}

void GameBoardPanel::Awake() {
    if (MapManager* map = MapManager::Instance()) map->RefreshItemSet();
}

void GameBoardPanel::OnEnable() {
    // The counts stop at the largest number a damaged store may hold.
    const int stored = PlayerPrefs::GetInt("TOTAL_PLAY_COUNT", 0);
    // Adding 1 at INT32_MAX would overflow a signed int, which is undefined, so the count stays
    // there.
    const int total = stored < INT32_MAX ? stored + 1 : stored;
    PlayerPrefs::SetInt("TOTAL_PLAY_COUNT", total);
    if (GameDataManager::playCountAfterPurchase < INT32_MAX)
        GameDataManager::playCountAfterPurchase += 1;
    // Judged after the increment: a counter going from 1 to 2 keeps the purchase flag, and one
    // going from 2 to 3 clears it.
    if (GameDataManager::playCountAfterPurchase > 2 && GameDataManager::isPlatinumPackPurchased)
        GameDataManager::isPlatinumPackPurchased = false;
    BoardCalls::RefreshLobbyMarks();
    // Receives the counts as just raised, so it must stay below both increments.
    BoardCalls::SendGameStart(total, GameDataManager::playCountAfterPurchase);
}

// A hidden panel keeps no list out of the pool, so the next showing starts with none open.
void GameBoardPanel::OnDisable() {
    DespawnCurrentScrollPanel();
}

bool GameBoardPanel::HasOpenList() const {
    return currentScrollPanel.Live() != nullptr;
}

// Answers TrainingScrollPanel when nothing is open, so ask HasOpenList first to tell the two cases
// apart.
ScrollPanelType GameBoardPanel::OpenListType() const {
    const ScrollPanel* open = currentScrollPanel.Live();
    return open ? open->scrollPanelType : ScrollPanelType::TrainingScrollPanel;
}

void GameBoardPanel::SpawnScrollPanel(ScrollPanelType type) {
    if (const ScrollPanel* open = currentScrollPanel.Live();
        open && open->scrollPanelType == type) {
        DespawnCurrentScrollPanel();
        // Only this closing by a second tap turns the battle button on; when one list replaces
        // another, Open turns on the close button instead.
        if (UIControlManager* ui = UIControlManager::Instance()) ui->ToggleBattleButtonOn();
        return;
    }
    Open(type);
}

void GameBoardPanel::OpenScrollPanel(ScrollPanelType type) {
    Open(type);
}

void GameBoardPanel::ReSpawnScrollPanel(ScrollPanelType type, int blinkIndex) {
    // Any open list will do, not just one of the requested type; with none open the call does
    // nothing.
    if (!HasOpenList()) return;
    Open(type);
    if (type != ScrollPanelType::MedalScrollPanel) return;
    // Read again because Open has replaced the panel, and a failed spawn leaves none to blink.
    if (ScrollPanel* open = currentScrollPanel.Live()) open->BlinkRows(0, blinkIndex);
}

void GameBoardPanel::Open(ScrollPanelType type) {
    LocalDataManager::Save_USER_INFO();
    if (UIControlManager* ui = UIControlManager::Instance()) ui->ToggleClosePopupButtonOn();
    // The old list goes before the pool is checked, so a failed opening leaves the board with no
    // list. It also means that asking for the type already open builds it afresh.
    DespawnCurrentScrollPanel();
    ObjectPool* listPool = pool.Live();
    GameObject* root = scrollPanelRoot.Live();
    if (!listPool || !root) {
        Debug::LogError("GameBoardPanel: no list pool or list root");
        return;
    }
    // The pool is keyed by the enum's name, so renaming a ScrollPanelType value means renaming its
    // pool entry.
    GameObject* spawned = listPool->Spawn(ToString(type), root);
    if (!spawned) return;
    if (auto* rt = spawned->GetComponent<RectTransform>()) {
        // A pooled panel may still carry the size and scale of its last use, so both are set again
        // on each opening.
        rt->StretchToParent();
        spawned->transform().localScale = {1.0f, 1.0f, 1.0f};
        rt->SyncTransform();
    }
    currentScrollPanel = spawned->GetComponent<ScrollPanel>();
    RefreshButtons();
}

void GameBoardPanel::DespawnCurrentScrollPanel() {
    if (ScrollPanel* open = currentScrollPanel.Live()) {
        // Emptied before the despawn, so code that runs during it already sees no open list and
        // cannot return the same panel twice.
        currentScrollPanel = {};
        if (ObjectPool* listPool = pool.Live()) listPool->Despawn(open->gameObject());
    }
    currentScrollPanel = {};
    RefreshButtons();
}

GameObject* GameBoardPanel::TabOf(ScrollPanelType type) const {
    switch (type) {
        case ScrollPanelType::TrainingScrollPanel:
            return trainingButton.Live();
        case ScrollPanelType::UpgradeScrollPanel:
            return upgradeButton.Live();
        case ScrollPanelType::ShopScrollPanel:
            return itemButton.Live();
        case ScrollPanelType::PresentScrollPanel:
            return presentButton.Live();
        case ScrollPanelType::QuestScrollPanel:
            return questButton.Live();
        case ScrollPanelType::InfoScrollPanel:
            return infoButton.Live();
        case ScrollPanelType::MedalScrollPanel:
            return medalButton.Live();
    }
    // Reached for a value outside the enum's cases; Tint accepts the null and colours nothing.
    return nullptr;
}

namespace {
// Every image of the tab but its attention mark, which keeps its own red.
void Tint(GameObject& object, Color color) {
    // Returning here also skips everything below the mark, not just its own image.
    if (object.name().find("Exclamation") != std::string::npos) return;
    if (Image* image = object.GetComponent<Image>()) image->color = color;
    for (const auto& child : object.children()) Tint(*child, color);
}

void Tint(GameObject* tab, Color color) {
    if (tab) Tint(*tab, color);
}
}  // namespace

void GameBoardPanel::RefreshButtons() {
    // All tabs are whitened first, so the tab that was grey before needs no remembering.
    for (GameObject* tab :
         {trainingButton.Live(), upgradeButton.Live(), itemButton.Live(), medalButton.Live(),
          questButton.Live(), presentButton.Live(), infoButton.Live()})
        Tint(tab, Color::white());
    // The open list's own tab goes grey, the present and information lists'
    // included (they used to leave the training tab grey).
    if (const ScrollPanel* open = currentScrollPanel.Live())
        Tint(TabOf(open->scrollPanelType), Color::gray());
}
