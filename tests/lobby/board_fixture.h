#pragma once
// A lobby board on the headless engine (whose harness starts from a new
// process's state): the sprite registry, a canvas, the
// board panel shown (so the board is built) and the pointer driver.

#include <memory>
#include <string>

#include "lobby/drag_and_drop_cell.h"
#include "lobby/drag_and_drop_item.h"
#include "lobby/game_board_panel.h"
#include "lobby/lobby_scene.h"
#include "lobby/map_manager.h"
#include "model/game_data_manager.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"
#include "platform/automation/input_driver.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/sdk/headless_platform.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "shell/screen_fit.h"
#include "shell/sprite_manager.h"
#include "shell/sprite_manager_scene.h"

class BoardFixture {
  public:
    BoardFixture() {
        store = std::make_unique<PreferenceStore>(h.dataDir());
        PlayerPrefs::Install(store.get());
        platform = std::make_unique<HeadlessPlatform>(h.engine(), h.dataDir());
        ModelHooks::pieceRankInCell = PieceRankInCell;
        sprites = &BuildSpriteManager(h.scene());
        canvas = &Canvas::Create(h.scene(), "Canvas").gameObject();
        panel = &BuildLobbyBoard(h.scene(), *canvas);
        input = std::make_unique<InputDriver>(h.engine(), [this](int n) { h.Step(n); });
    }
    ~BoardFixture() {
        input.reset();
        platform.reset();
        PlayerPrefs::Install(nullptr);
        store.reset();
    }

    // Sets the stored ranks and shows the panel, which builds the board.
    void Show(const std::array<int, 49>& levels) {
        GameDataManager::itemLevels = levels;
        GameDataManager::CalculateCapacityCount();
        panel->gameObject().SetActive(true);
        h.Step(2);
    }
    static std::string CellPath(int i) {
        return "Canvas/GameBoardPanel/Sheet/Cell" + std::to_string(i);
    }
    DragAndDropCell* Cell(int i) const {
        GameObject* go = GameDataManager::cells[static_cast<size_t>(i)].Get();
        return go ? go->GetComponent<DragAndDropCell>() : nullptr;
    }
    // The rank shown in a cell, 0 when empty.
    int RankAt(int i) const {
        const DragAndDropItem* item = Cell(i) ? Cell(i)->GetItem() : nullptr;
        return item ? item->rank : 0;
    }
    int PiecesIn(int i) const {
        int n = 0;
        for (const auto& child : Cell(i)->gameObject().children())
            n += child->GetComponent<DragAndDropItem>() ? 1 : 0;
        return n;
    }
    // The band shown by a cell's background, -1 for the empty background.
    int BandAt(int i) const {
        const std::string& sprite = Cell(i)->GetComponent<Image>()->sprite;
        if (sprite == sprites->cellEmptySpr) return -1;
        for (size_t b = 0; b < sprites->cellFullCommanderSprs.size(); ++b)
            if (sprite == sprites->cellFullCommanderSprs[b]) return static_cast<int>(b);
        return -2;
    }
    Vector2 PointOf(int i) { return *input->ScreenPointOf(CellPath(i)); }
    // Press on a cell and move a few frames toward another, without release.
    void BeginDrag(int from, int to) {
        const Vector2 a = PointOf(from);
        const Vector2 b = PointOf(to);
        input->PressAt(a.x, a.y);
        for (int k = 1; k <= 5; ++k)
            input->MoveTo(a.x + (b.x - a.x) * k / 5.0f, a.y + (b.y - a.y) * k / 5.0f);
    }
    void Drag(int from, int to) {
        ASSERT_TRUE(input->Drag(CellPath(from), CellPath(to)));
        h.Step(1);
    }

    Harness h;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<HeadlessPlatform> platform;
    SpriteManager* sprites = nullptr;
    GameObject* canvas = nullptr;
    GameBoardPanel* panel = nullptr;
    std::unique_ptr<InputDriver> input;
};

inline std::array<int, 49> Levels(std::initializer_list<std::pair<int, int>> cells) {
    std::array<int, 49> levels{};
    for (auto [i, r] : cells) levels[static_cast<size_t>(i)] = r;
    return levels;
}
