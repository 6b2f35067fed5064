/*
 * Runs the stage list. Start loads one row per episode cell into _data and reloads the recycling
 * list, which calls back for the count, size and contents of its cells. SetLevel redraws a cell
 * from its level and the player's highest stage. A tap on an open cell goes back through the
 * popup, which sets the stage, closes the list and changes to the battle panel.
 */
#include "lobby/stage_select_popup.h"

#include "lobby/more_popup.h"
#include "lobby/stage_list_look.h"
#include "lobby/stage_select_rules.h"
#include "lobby/stage_select_scene.h"
#include "lobby/stage_start.h"
#include "model/game_data_manager.h"
#include "model/game_math.h"
#include "platform/ui/graphic.h"
#include "shell/popup_manager.h"
#include "shell/sound_effect_manager.h"

// ---- StartStageButton

void StartStageButton::SetLevel(int32_t newLevel, StageSelectPopup& popup) {
    // Set on each draw, as one cell can serve different rows over time.
    stageSelectPopup = Handle<StageSelectPopup>(&popup);
    level = newLevel;
    const StageCellLook look = DrawStageCell(level, GameDataManager::stage);
    isOpened = look.isOpened;
    if (Text* t = stageText.Live()) {
        t->color = look.labelWhite ? Color::white() : Color::black();
        t->text = look.label;
    }
    SetShown(lockImageObj, look.lockShown);
    if (Image* image = buttonImage.Live()) image->sprite = StageButtonSprite(look.background);
    SetShown(moreButtonObj, look.moreShown);
}

void StartStageButton::OnClickStartStage() {
    // A closed episode ignores the tap without a sound.
    if (!isOpened) return;
    StageSelectPopup* popup = stageSelectPopup.Live();
    if (!popup) return;
    popup->OnClickStartStage(level);
}

void StartStageButton::OnClickMore() {
    if (SoundEffectManager* s = SoundEffectManager::Instance()) s->PlayButtonClick();
    PopupManager* popups = PopupManager::Instance();
    if (!popups) return;
    // Copied before ShowPopup, so the argument no longer depends on this cell.
    const int32_t first = level;
    if (auto* more = dynamic_cast<MorePopup*>(popups->ShowPopup(PopupType::MorePopup)))
        more->SetPopup(first);
}

// ---- StageSelectPopup

void StageSelectPopup::Start() {
    LoadLargeData();
    Refresh();
}

void StageSelectPopup::LoadLargeData() {
    RecyclingListView* list = scroller.Live();
    if (!list) return;
    // Rows and delegate must be in place before ReloadData, since the list reads its rows through
    // them.
    _data = BuildStageListData(GameDataManager::stage);
    list->SetDelegate(this);
    list->ReloadData(StageListScrollPosition(GameDataManager::stage));
}

void StageSelectPopup::Refresh() {
    if (Text* t = statText.Live()) t->text = StageListStatText();
}

void StageSelectPopup::OnClickStartStage(int32_t level) {
    // The stage is set before the panel changes to battle.
    SetNormalStageStart(level);
    if (PopupManager* popups = PopupManager::Instance()) popups->HideCurrentPopup();
    ChangePanelToBattle();
    PlayForBattleStartSound();
    RequestInterstitialAfterStart();
}

void StageSelectPopup::OnClickClose() {
    Popup::OnClickClose();
}

int StageSelectPopup::GetNumberOfCells(RecyclingListView&) {
    return static_cast<int>(_data.size());
}

float StageSelectPopup::GetCellViewSize(RecyclingListView&, int) {
    return kStageCellSize;
}

RecyclingCellView* StageSelectPopup::GetCellView(RecyclingListView& list, int dataIndex, int) {
    auto* cell =
        dynamic_cast<StartStageButton*>(list.GetCellView(cellViewPrefab, BuildStartStageButton));
    if (!cell) return nullptr;
    cell->gameObject().SetName("Cell " + GameMath::IntText(dataIndex));
    // Row 2 of _data holds 21, so that cell becomes episode 3.
    cell->SetLevel(_data[static_cast<size_t>(dataIndex)], *this);
    return cell;
}
