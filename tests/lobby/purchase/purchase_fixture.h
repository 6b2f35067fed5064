/*
 * Builds a complete lobby for each test and gives the tests short ways to act on it as a player
 * would. SetUp installs the preference store, loads the player and then builds the scene from the
 * sprites up to the effects, and TearDown takes platform and store apart again. Tap sends a row's
 * own record into ListPurchase, and Confirm runs the action of the popup that results. OpenList,
 * ScrollTo and the row lookups serve tests that need real rows on screen. Game data is static and
 * shared with the tests, so they set balances and levels directly before they act.
 */
#pragma once
// The lobby for purchases on the headless engine: the platform stand-ins,
// the sprite registry, the HUD controller, sounds, effects, the popup stack,
// the reward timers, the board (shown and built) and the lists, with a
// loaded new player whose saves are allowed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lobby/buy_button.h"
#include "lobby/drag_and_drop_cell.h"
#include "lobby/game_board_panel.h"
#include "lobby/item.h"
#include "lobby/list_purchase.h"
#include "lobby/lists_scene.h"
#include "lobby/lobby_scene.h"
#include "lobby/map_manager.h"
#include "lobby/purchase_rules.h"
#include "lobby/scroll_item_setter.h"
#include "lobby/scroll_panel.h"
#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/item_display_data.h"
#include "model/local_data_manager.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/sdk/headless_platform.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"
#include "platform/ui/recycling_list_view.h"
#include "platform/ui/ui.h"
#include "services/admob_manager.h"
#include "shell/common_buy_confirm_popup.h"
#include "shell/common_unlock_popup.h"
#include "shell/effect_dump.h"
#include "shell/effect_manager.h"
#include "shell/effect_scene.h"
#include "shell/popup_manager.h"
#include "shell/screens_scene.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"
#include "shell/sprite_manager_scene.h"
#include "shell/ui_control_manager.h"

using GDM = GameDataManager;

// Tests derive from this class and use its members directly. The raw pointers are filled in by
// SetUp and refer to objects built in the harness scene.
class PurchaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store is installed before Init_USER_INFO, which loads the player from it.
        store = std::make_unique<PreferenceStore>(h.dataDir());
        PlayerPrefs::Install(store.get());
        platform = std::make_unique<HeadlessPlatform>(h.engine(), h.dataDir());
        LocalDataManager::appLaunchCompleted = [] { return true; };
        LocalDataManager::Init_USER_INFO();
        // The model reaches the board and the reward timers only through these hooks, so they are
        // set before the scene is built.
        ModelHooks::pieceRankInCell = PieceRankInCell;
        ModelHooks::remainTimeSec = [](TimeType type) {
            // The timer hook can be called before the ad manager exists or after it is gone, and
            // then answers 0, as if nothing were running.
            return AdmobManager::HasInstance() ? AdmobManager::Instance()->GetRemainTimeSec(type)
                                               : 0;
        };
        Scene& scene = h.scene();
        sprites = &BuildSpriteManager(scene);
        {
            // The block ends the construction scope as soon as the ad manager has been added, so
            // the builders that follow run outside it.
            ConstructionScope scope(scene);
            admob = &scene.CreateGameObject("AdmobManager").AddComponent<AdmobManager>();
        }
        sound = &BuildSoundEffectManager(scene);
        shell = BuildShellCanvas(scene);
        ui = shell.ui;
        canvas = &shell.canvas->gameObject();
        // The screens, lists and tabs come after the board, and the last two take the panel as an
        // argument, so this order has to stay.
        panel = &BuildLobbyBoard(scene, *canvas);
        BuildScreens(scene, shell);
        BuildLobbyLists(scene, *panel);
        BuildLobbyTabs(scene, *shell.ui, *panel);
        popups = &BuildPopupManager(scene, *canvas);
        effects = &BuildEffectManager(scene, ui);
        // One frame runs on the freshly built scene before the game UI is switched on. Two more
        // follow once the board is active, so a test starts on a settled lobby.
        h.Step(1);
        ui->gameUIPanel.Get()->SetActive(true);
        ui->SetGameBoardUI();
        ui->TurnOffAllAreaImages();  // the shutter open
        panel->gameObject().SetActive(true);
        h.Step(2);
    }
    void TearDown() override {
        // The order matters: the platform goes first, then PlayerPrefs lets go of the store, and
        // only then is the store destroyed.
        platform.reset();
        PlayerPrefs::Install(nullptr);
        store.reset();
    }

    // Null when no list is open. ListView, RowOfIndex and ButtonOfIndex build on it and pass the
    // null on, so a test can ask for a row that is not there.
    ScrollItemSetter* Setter() const {
        ScrollPanel* open = panel->currentScrollPanel.Live();
        return open ? open->scrollItemSetter.Live() : nullptr;
    }
    RecyclingListView* ListView() const {
        ScrollItemSetter* s = Setter();
        return s ? s->listView.Live() : nullptr;
    }
    // The row in view bound to that index, or null.
    Item* RowOfIndex(int index) const {
        ScrollItemSetter* s = Setter();
        return s ? s->VisibleItemOfIndex(index) : nullptr;
    }
    BuyButton* ButtonOfIndex(int index) const {
        Item* row = RowOfIndex(index);
        return row ? row->buyButton.Live() : nullptr;
    }
    // Scrolls the open list to a normalised position (0 first row, 1 end).
    void ScrollTo(float position) {
        if (RecyclingListView* list = ListView()) list->SetNormalizedScrollPosition(position);
        // The frame lets the list bind its rows to the new position. A row pointer taken before
        // this call may show another index afterwards.
        h.Step(1);
    }

    // A tap on row (list, index) at the price and buy type its record shows.
    ItemDisplayData Tap(ScrollPanelType list, int index) {
        // The record is taken before the purchase and returned, so its price is the one paid and
        // not that of the next level. No list has to be open.
        const ItemDisplayData d = SpecDataManager::GetItemDisplayData(list, index);
        ListPurchase::OnClickBuy(list, index, d.price, d.buyType);
        return d;
    }
    // The action button of the top popup.
    void Confirm() {
        // The assertions end only this function and not the calling test, which goes on with its
        // own checks after a failure here.
        Popup* top = popups->currentPopup.Live();
        ASSERT_NE(top, nullptr) << "no popup to confirm";
        auto* confirm = dynamic_cast<CommonBuyConfirmPopup*>(top);
        ASSERT_NE(confirm, nullptr) << "the top popup is no buy confirmation";
        ASSERT_TRUE(confirm->data.buttonAction);
        // Runs the action directly and steps no frame, so callers see the balance and the popup
        // stack as the action left them.
        confirm->data.buttonAction();
    }
    PopupType TopPopup() const { return popups->TopType(); }
    bool HasPopup() const { return popups->HasPopup(); }

    // The banners showing, newest last: text and colour.
    nlohmann::json Banners() const { return DumpBanners(); }
    bool ShowsBanner(const std::string& key) const {
        // Banners hold the translated text, so the key is looked up in the current language before
        // comparing.
        const std::string text = LocalizationText::GetText(key);
        for (const auto& banner : DumpBanners())
            if (banner["text"] == text) return true;
        return false;
    }
    void OpenList(ScrollPanelType type) {
        panel->SpawnScrollPanel(type);
        // Two frames give the list time to appear and bind its rows before a test asks for one.
        h.Step(2);
    }
    bool ShopOpen() const {
        return panel->HasOpenList() && panel->OpenListType() == ScrollPanelType::ShopScrollPanel;
    }
    void EmptyBoard() {
        // Zero marks an empty cell. The ranks are written directly, so the pieces are refreshed
        // and the capacity counted again before the frame is stepped.
        GDM::itemLevels.fill(0);
        MapManager::Instance()->RefreshItemSet();
        GDM::CalculateCapacityCount();
        h.Step(1);
    }

    // Declared first and so destroyed last: the store and platform are made from its data
    // directory and engine, and the pointers below lead into its scene.
    Harness h;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<HeadlessPlatform> platform;
    SpriteManager* sprites = nullptr;
    UIControlManager* ui = nullptr;
    SoundEffectManager* sound = nullptr;
    EffectManager* effects = nullptr;
    AdmobManager* admob = nullptr;
    ShellCanvas shell;
    GameObject* canvas = nullptr;
    PopupManager* popups = nullptr;
    GameBoardPanel* panel = nullptr;
};
