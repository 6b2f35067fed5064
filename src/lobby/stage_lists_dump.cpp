// The stage and boss lists in `dump popup`: their records, their scroll
// position and the cells in view with their fields.

#include <nlohmann/json.hpp>

#include "lobby/boss_select_popup.h"
#include "lobby/more_popup.h"
#include "lobby/stage_select_popup.h"
#include "platform/ui/graphic.h"
#include "shell/popup_fields.h"

using nlohmann::json;
using namespace popup_fields;

namespace {
// Collects one JSON object per cell the list has active now, not per data row. The fields function
// writes what is particular to the cell type; the name and data index are added here for both
// lists. A dead scroller gives an empty array.
template <class Cell>
json VisibleCells(const Handle<RecyclingListView>& scroller, json (*fields)(const Cell&)) {
    json cells = json::array();
    const RecyclingListView* list = scroller.Live();
    if (!list) return cells;
    for (const RecyclingCellView* view : list->activeCellViews()) {
        const auto* cell = dynamic_cast<const Cell*>(view);
        // The list hands out base views; one that is not a Cell is left out instead of failing the
        // dump.
        if (!cell) continue;
        json c = fields(*cell);
        c["name"] = cell->gameObject().name();
        c["dataIndex"] = cell->dataIndex;
        cells.push_back(std::move(c));
    }
    return cells;
}

// Null marks a list that is gone, which a reader can tell from position 0, the top of the list.
json Position(const Handle<RecyclingListView>& scroller) {
    const RecyclingListView* list = scroller.Live();
    return list ? json(list->NormalizedScrollPosition()) : json(nullptr);
}

// Reads the values the cell holds, as SetLevel last left them, rather than working them out again
// from the player state.
json StageCellFields(const StartStageButton& cell) {
    return json{{"level", cell.level},
                {"isOpened", cell.isOpened},
                {"stageText", TextField(cell.stageText)},
                {"lockImageObj", ShownField(cell.lockImageObj)},
                {"moreButtonObj", ShownField(cell.moreButtonObj)},
                {"image", ImageField(cell.buttonImage)}};
}

// The two Shown flags test the handle before the object, so a destroyed image reads as false. They
// report the object's own active flag and not that of its parents.
json BossCellFields(const BossItem& cell) {
    return json{{"index", cell.index},
                {"currentType", cell.currentType == BossButtonType::Active ? "Active" : "Inactive"},
                {"bossText", TextField(cell.bossText)},
                {"rewardText", TextField(cell.rewardText)},
                {"timerText", TextField(cell.timerText)},
                {"unlockConditionText", TextField(cell.unlockConditionText)},
                {"bossImage", ImageField(cell.bossImage)},
                {"lockImage", ImageField(cell.lockImage)},
                {"bossImageShown",
                 cell.bossImage.Live() && cell.bossImage.Live()->gameObject().activeSelf()},
                {"lockImageShown",
                 cell.lockImage.Live() && cell.lockImage.Live()->gameObject().activeSelf()},
                {"image", ImageField(cell.buttonImage)}};
}

// The bool turns into a JSON true or false; a dead handle also gives false.
json ShownImage(const Handle<Image>& image) {
    const Image* i = image.Live();
    return i && i->gameObject().activeSelf();
}

// Same rule as ShownImage, for texts.
json ShownText(const Handle<Text>& text) {
    const Text* t = text.Live();
    return t && t->gameObject().activeSelf();
}
}  // namespace

void StageSelectPopup::DumpFields(json& fields) const {
    fields["statText"] = TextField(statText);
    fields["position"] = Position(scroller);
    // The rows go out as a plain number array of first stages, such as 1, 11, 21.
    fields["data"] = _data;
    fields["cells"] = VisibleCells<StartStageButton>(scroller, StageCellFields);
}

void BossSelectPopup::DumpFields(json& fields) const {
    fields["statText"] = TextField(statText);
    fields["position"] = Position(scroller);
    // BossSelectData is a struct, so its rows are converted one by one, with the type as a word
    // instead of its enum number.
    json data = json::array();
    for (const BossSelectData& d : _data)
        data.push_back(json{{"index", d.index},
                            {"type", d.type == BossButtonType::Active ? "Active" : "Inactive"}});
    fields["data"] = std::move(data);
    fields["cells"] = VisibleCells<BossItem>(scroller, BossCellFields);
}

void MorePopup::DumpFields(json& fields) const {
    fields["level"] = level;
    fields["needDelay"] = needDelay;
    fields["stageVipRoot"] = ShownField(stageVipRoot);
    json buttons = json::array();
    for (const Handle<PartStageButton>& h : partStageButtons) {
        const PartStageButton* b = h.Live();
        if (!b) {
            // A null keeps the place of a dead button, so entry 4 of the array is still button 4.
            buttons.push_back(nullptr);
            continue;
        }
        // The jewel icon and price text are reported by visibility too, because an open button
        // without a price hides them.
        buttons.push_back(json{{"name", b->gameObject().name()},
                               {"level", b->level},
                               {"price", b->price},
                               {"isOpened", b->isOpened},
                               {"stageText", TextField(b->stageText)},
                               {"priceText", TextField(b->priceText)},
                               {"priceTextShown", ShownText(b->priceText)},
                               {"openRootObj", ShownField(b->openRootObj)},
                               {"lockImageObj", ShownField(b->lockImageObj)},
                               {"jewelImage", ShownImage(b->jewelImage)},
                               {"vipFreeIcon", ShownField(b->vipFreeIcon)},
                               {"image", ImageField(b->buttonImage)}});
    }
    fields["partStageButtons"] = std::move(buttons);
}
