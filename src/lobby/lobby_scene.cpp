/*
 * Builds the lobby's merge board and gives scripts a way to inspect and reset it. Scene building
 * puts a MapManager on its own object, hands it the cell and piece templates and the empty sheet,
 * and returns the sleeping panel; MapManager::RefreshItemSet fills the sheet later. Board state is
 * shared through GameDataManager's static arrays, which the dump walks slot by slot. The command
 * wrapper finds `set` by name, so that command has to be registered first.
 */
#include "lobby/lobby_scene.h"

#include <string>

#include "lobby/drag_and_drop_cell.h"
#include "lobby/drag_and_drop_item.h"
#include "lobby/game_board_panel.h"
#include "lobby/map_manager.h"
#include "model/game_data_manager.h"
#include "platform/automation/script_commands.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "shell/screen_fit.h"
#include "shell/sprite_manager.h"

namespace {
constexpr float kSheetSize = 1080.0f;
constexpr int kColumns = 7;
constexpr float kSpacing = 6.0f;
// Seven cells and the six gaps between them fill the sheet's width: (1080 - 6 * 6) / 7 is about
// 149.14, which makes a piece about 128.26.
constexpr float kCellSize = (kSheetSize - kSpacing * (kColumns - 1)) / kColumns;
constexpr float kPieceSize = kCellSize * 0.86f;
}  // namespace

GameObject& BuildBoardCell(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("Cell", parent);
    auto& rect = go.AddComponent<RectTransform>();
    rect.sizeDelta = {kCellSize, kCellSize};
    auto& image = go.AddComponent<Image>();
    // Without a SpriteManager the cell is still built, just with no sprite assigned.
    if (SpriteManager::HasInstance()) image.sprite = SpriteManager::Instance()->cellEmptySpr;
    go.AddComponent<DragAndDropCell>().cellType = CellType::Swap;
    return go;
}

GameObject& BuildBoardItem(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("Item", parent);
    auto& rect = go.AddComponent<RectTransform>();
    rect.sizeDelta = {kPieceSize, kPieceSize};
    auto& image = go.AddComponent<Image>();
    image.preserveAspect = true;
    auto& item = go.AddComponent<DragAndDropItem>();
    item.image = Handle<Image>(&image);
    return go;
}

GameBoardPanel& BuildLobbyBoard(Scene& scene, GameObject& canvas) {
    ConstructionScope scope(scene);
    // The builder sits on an object that is never deactivated.
    GameObject& managerObj = scene.CreateGameObject("MapManager");
    auto& map = managerObj.AddComponent<MapManager>();
    map.cellPrefab = BuildBoardCell;
    map.itemPrefab = BuildBoardItem;

    GameObject& panel = scene.CreateGameObject("GameBoardPanel", &canvas);
    // Switched off before its components and sheet are added, so the whole subtree is built under
    // an inactive parent.
    panel.SetActive(false);  // wakes after the load
    panel.AddComponent<RectTransform>().StretchToParent();
    auto& boardPanel = panel.AddComponent<GameBoardPanel>();

    GameObject& sheet = scene.CreateGameObject("Sheet", &panel);
    auto& rect = sheet.AddComponent<RectTransform>();
    rect.sizeDelta = {kSheetSize, kSheetSize};
    auto& grid = sheet.AddComponent<GridLayoutGroup>();
    grid.cellSize = {kCellSize, kCellSize};
    grid.spacing = {kSpacing, kSpacing};
    grid.startCorner = GridLayoutGroup::Corner::UpperLeft;
    grid.startAxis = GridLayoutGroup::Axis::Horizontal;
    grid.childAlignment = TextAnchor::MiddleCenter;
    // With seven fixed columns filled row by row from the upper left, child i lands in column i %
    // 7 and row i / 7. Child 9, for example, sits in column 2 of row 1, counting from zero.
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = kColumns;
    sheet.AddComponent<SwapBoardScaler>();
    // RefreshItemSet returns early without a live sheet, so no board can be built until this
    // handle is set.
    map.sheet = sheet.handle();
    return boardPanel;
}

void RebuildBoardIfBuilt() {
    // With no live cell there is nothing to redraw; the stored levels are read when the board is
    // built.
    if (!MapManager::IsBuilt() || !MapManager::HasInstance()) return;
    MapManager::Instance()->RefreshItemSet();
}

// The three arrays line up by slot. A null rank means the cell is missing and 0 that it is empty;
// ranks come from the live pieces while itemLevels are the stored values, so the two can differ
// just after a drop.
nlohmann::json DumpBoard() {
    const bool built = MapManager::IsBuilt();
    const SpriteManager* sprites =
        SpriteManager::HasInstance() ? SpriteManager::Instance() : nullptr;
    nlohmann::json ranks = nlohmann::json::array();
    nlohmann::json backgrounds = nlohmann::json::array();
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json drag = nullptr;
    const DragAndDropCell* source = DragAndDropItem::sourceCell.Live();
    if (const DragAndDropItem* dragged = DragAndDropItem::draggedItem.Live())
        drag = {{"source", nullptr}, {"rank", dragged->rank}};
    for (size_t i = 0; i < GameDataManager::cells.size(); ++i) {
        GameObject* cellObj = GameDataManager::cells[i].Live();
        const DragAndDropCell* cell = cellObj ? cellObj->GetComponent<DragAndDropCell>() : nullptr;
        const DragAndDropItem* item = cell ? cell->GetItem() : nullptr;
        ranks.push_back(cell ? nlohmann::json(item ? item->rank : 0) : nlohmann::json(nullptr));
        // Stays null when the background matches no known sprite; -1 is the empty sprite,
        // otherwise the index of the matching commander sprite.
        nlohmann::json band = nullptr;
        if (const Image* bg = cellObj ? cellObj->GetComponent<Image>() : nullptr; bg && sprites) {
            if (bg->sprite == sprites->cellEmptySpr) band = -1;
            for (size_t b = 0; b < sprites->cellFullCommanderSprs.size(); ++b) {
                if (bg->sprite == sprites->cellFullCommanderSprs[b]) band = static_cast<int>(b);
            }
        }
        backgrounds.push_back(band);
        levels.push_back(GameDataManager::itemLevels[i]);
        // Testing cell first keeps a missing cell from matching a null source.
        if (cell && cell == source && !drag.is_null()) drag["source"] = static_cast<int>(i);
    }
    return {{"built", built},
            {"ranks", ranks},
            {"backgrounds", backgrounds},
            {"itemLevels", levels},
            {"capacity", GameDataManager::capacity},
            {"drag", drag}};
}

void RegisterLobbyCommands(ScriptCommands& commands) {
    commands.AddDump("board", [] { return DumpBoard(); });
    // A set of itemLevels rebuilds a built board, so the pieces follow.
    if (const ScriptCommands::Command* set = commands.Find("set")) {
        // Copied into the wrapper, which outlives this call and must not depend on the table entry
        // found here.
        ScriptCommands::Handler inner = set->handler;
        commands.Add(set->name, set->usage, set->argCount,
                     [inner](const ScriptCommands::Args& args, std::string& error) {
                         if (!inner(args, error)) return false;
                         // A prefix test, so an argument that goes on after the name, such as an
                         // index, also triggers the rebuild.
                         if (!args.empty() && args[0].rfind("itemLevels", 0) == 0) {
                             RebuildBoardIfBuilt();
                             // The piece count follows, as after any change of the board.
                             GameDataManager::RefreshItemLevels();
                         }
                         return true;
                     });
    }
}
