#pragma once
// The lobby lists on the headless engine: the sprite registry, the shell's
// canvas and HUD, the lobby board panel with its lists and tabs, the reward
// timers and the pointer driver. The harness starts from a new process's
// state; the texts are the game's own tables.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lobby/buy_button.h"
#include "lobby/drag_and_drop_cell.h"
#include "lobby/game_board_panel.h"
#include "lobby/item.h"
#include "lobby/lists_scene.h"
#include "lobby/lobby_scene.h"
#include "lobby/scroll_item_setter.h"
#include "lobby/scroll_panel.h"
#include "model/game_data_manager.h"
#include "model/local_data_manager.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"
#include "platform/automation/input_driver.h"
#include "platform/core/scene.h"
#include "platform/pool/object_pool.h"
#include "platform/sdk/headless_platform.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/recycling_list_view.h"
#include "services/admob_manager.h"
#include "shell/screens_scene.h"
#include "shell/sprite_manager.h"
#include "shell/sprite_manager_scene.h"
#include "shell/ui_control_manager.h"

class ListsFixture : public ::testing::Test {
  protected:
    ListsFixture() {
        store = std::make_unique<PreferenceStore>(h.dataDir());
        PlayerPrefs::Install(store.get());
        platform = std::make_unique<HeadlessPlatform>(h.engine(), h.dataDir());
        ModelHooks::pieceRankInCell = PieceRankInCell;
        ModelHooks::remainTimeSec = [](TimeType type) {
            return AdmobManager::HasInstance() ? AdmobManager::Instance()->GetRemainTimeSec(type)
                                               : 0;
        };
        // The local save runs as after the launch and the load.
        LocalDataManager::appLaunchCompleted = [] { return true; };
        LocalDataManager::Load_USER_INFO();
        Scene& scene = h.scene();
        sprites = &BuildSpriteManager(scene);
        {
            ConstructionScope scope(scene);
            scene.CreateGameObject("AdmobManager").AddComponent<AdmobManager>();
        }
        shell = BuildShellCanvas(scene);
        panel = &BuildLobbyBoard(scene, shell.canvas->gameObject());
        BuildScreens(scene, shell);
        BuildLobbyLists(scene, *panel);
        BuildLobbyTabs(scene, *shell.ui, *panel);
        input = std::make_unique<InputDriver>(h.engine(), [this](int n) { h.Step(n); });
        h.Step(1);
    }
    ~ListsFixture() override {
        input.reset();
        platform.reset();
        PlayerPrefs::Install(nullptr);
        store.reset();
    }

    // Shows the lobby (the board builds, the entry counts) and its HUD.
    void ShowLobby() {
        shell.ui->gameUIPanel.Get()->SetActive(true);
        shell.ui->SetGameBoardUI();
        shell.ui->TurnOffAllAreaImages();  // the shutter open
        panel->gameObject().SetActive(true);
        h.Step(2);
    }

    ScrollPanel* Open() const { return panel->currentScrollPanel.Live(); }
    ScrollItemSetter* Setter() const {
        ScrollPanel* open = Open();
        return open ? open->scrollItemSetter.Live() : nullptr;
    }
    RecyclingListView* List() const {
        ScrollItemSetter* s = Setter();
        return s ? s->listView.Live() : nullptr;
    }
    // Opens a list as its tab would and lets it build its rows.
    void OpenList(ScrollPanelType type) {
        panel->SpawnScrollPanel(type);
        h.Step(2);
    }
    std::vector<int> Indices() const {
        std::vector<int> out;
        if (ScrollItemSetter* s = Setter())
            for (const ScrollItemData& d : s->data().scrollItemList) out.push_back(d.index);
        return out;
    }
    // The rows in view, by list position.
    std::vector<Item*> Rows() const {
        std::vector<Item*> out;
        if (ScrollItemSetter* s = Setter())
            for (const Handle<Item>& item : s->items)
                if (Item* row = item.Live()) out.push_back(row);
        return out;
    }
    Item* RowOfIndex(int index) const {
        ScrollItemSetter* s = Setter();
        return s ? s->VisibleItemOfIndex(index) : nullptr;
    }
    static std::string Label(const Handle<Text>& t) {
        const Text* text = t.Get();
        return text && text->gameObject().activeInHierarchy() ? text->text : "(hidden)";
    }
    // The rows the pool "GamePlay" has out.
    static size_t RowsOut() {
        ObjectPool* pool = PoolManager::GetPool("GamePlay");
        return pool ? pool->spawnedCount() : 0;
    }

    Harness h;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<HeadlessPlatform> platform;
    SpriteManager* sprites = nullptr;
    ShellCanvas shell;
    GameBoardPanel* panel = nullptr;
    std::unique_ptr<InputDriver> input;
};
