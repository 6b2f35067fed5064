/*
 * Shows which piece would go, then on Yes takes it off the board and closes. Start fixes the rank
 * named in both the question and the completion banner. OnClickYes checks that a removal is
 * allowed and starts processRemove, which finds the cell, empties it, has the stored ranks rebuilt
 * and waits a frame before closing. The removing_ flag keeps a second Yes from starting the
 * routine again.
 */
#include "lobby/remove_insignia_popup.h"

#include <string>

#include "lobby/drag_and_drop_cell.h"
#include "lobby/enlist_rules.h"
#include "lobby/map_manager.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/item_display_text.h"
#include "model/localization_text.h"
#include "platform/core/debug.h"
#include "platform/ui/graphic.h"
#include "shell/effect_manager.h"
#include "shell/optional_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"

namespace {
std::string Formatted(std::string_view key, int rank) {
    std::string out;
    ItemDisplayText::AppendFormatted(out, LocalizationText::GetText(key),
                                     LocalizationText::GetRankText(rank));
    return out;
}
}  // namespace

void RemoveInsigniaPopup::Start() {
    lowestRank = GameUtils::GetLowestRank();
    // With no removable rank the text and image stay as they were, and the popup remains open.
    if (!IsRemovableRank(lowestRank)) {
        Debug::Log("insignia empty");
        return;
    }
    if (Text* desc = descText.Live())
        desc->text = Formatted("POPUP_REMOVE_INSIGNIA_DESC", lowestRank);
    if (Image* image = insigniaImage.Live()) {
        const std::string name = GameUtils::GetRankImageNameByLang(lowestRank);
        SpriteManager* sprites = OptionalManager<SpriteManager>();
        image->sprite = sprites ? sprites->CheckAndLoadSprite(name) : name;
    }
}

void RemoveInsigniaPopup::OnClickYes() {
    Debug::Log("OnClickYes");
    // One removal per popup: a second Yes while it runs would take another piece.
    if (removing_) return;
    // A refusal leaves removing_ false and the popup open, so the player can still answer No.
    if (!CanRemoveInsignia(GameDataManager::capacity)) {
        if (EffectManager* effects = OptionalManager<EffectManager>())
            effects->ShowTextEffect(LocalizationText::GetText("JUST_ONE_LEFT_INSIGNIA"),
                                    Color::red(), 0.7f);
        return;
    }
    removing_ = true;
    StartRoutine(processRemove());
}

void RemoveInsigniaPopup::OnClickNo() {
    Debug::Log("OnClickNo");
    OnClickClose();
}

Routine RemoveInsigniaPopup::processRemove() {
    if (EffectManager* effects = OptionalManager<EffectManager>())
        effects->ShowTextEffect(Formatted("REMOVE_INSIGNIA_COMPLETE", lowestRank), Color::red(),
                                0.7f);
    if (SoundEffectManager* sound = OptionalManager<SoundEffectManager>()) sound->PlayForEnlist();
    // The cell is looked up at removal time, not when the popup started. With no cell, or no piece
    // in it, the popup closes and the stored ranks are left alone.
    GameObject* cellObj = GameDataManager::GetLowestRankCell();
    DragAndDropCell* cell = cellObj ? cellObj->GetComponent<DragAndDropCell>() : nullptr;
    if (!cell || !cell->GetItem()) {
        OnClickClose();
        co_return;
    }
    cell->RemoveItem();
    // The stored ranks are rewritten by the board's builder, which outlives
    // this popup: a back key closing it in the next frame cannot skip it.
    if (MapManager* map = OptionalManager<MapManager>())
        map->RefreshItemLevelsNextFrame();
    else
        GameDataManager::RefreshItemLevels();
    co_await NextFrame();
    OnClickClose();
}
