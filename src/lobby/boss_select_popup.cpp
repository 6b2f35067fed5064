/*
 * Fills the boss list and starts a boss battle from a tap. BossSelectPopup builds _data from the
 * player's stage and, as the list's delegate, supplies a BossItem for each row asked for. SetData
 * draws a cell's fixed parts through RefreshItem; after that Update runs RefreshTimer, which
 * follows the cool-down and colours the button. OnClick reads the same cool-down, sets the
 * battle's globals, closes the popup and starts the timer.
 */
#include "lobby/boss_select_popup.h"

#include <cstring>

#include "lobby/stage_list_look.h"
#include "lobby/stage_select_scene.h"
#include "lobby/stage_start.h"
#include "model/game_data_manager.h"
#include "model/game_math.h"
#include "platform/core/debug.h"
#include "platform/ui/graphic.h"
#include "services/admob_manager.h"
#include "shell/popup_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"

namespace {
// Returns a reference, so the empty fallback has to be static. It serves a missing SpriteManager
// and an index outside bossImage.
const std::string& BossSprite(int index) {
    static const std::string kNone;
    const SpriteManager* sprites = SpriteManager::Instance();
    if (!sprites || index < 0 || index >= static_cast<int>(sprites->bossImage.size())) return kNone;
    return sprites->bossImage[static_cast<size_t>(index)];
}

void SetSprite(Image* image, const std::string& sprite) {
    if (image && image->sprite != sprite) image->sprite = sprite;
}
}  // namespace

// ---- BossItem

void BossItem::SetData(const BossSelectData& data) {
    currentType = data.type;
    index = data.index;
    RefreshItem();
}

void BossItem::RefreshItem() {
    const BossCellTexts texts = BossCellTextsFor({index, currentType});
    Text* timer = timerText.Live();
    if (timer) timer->text.clear();
    // Reset together with the label: with the old buffer kept, RefreshTimer could find the time
    // unchanged and leave the label blank.
    timerLength_ = 0;
    timerBuffer_[0] = '\0';
    Image* boss = bossImage.Live();
    Image* lock = lockImage.Live();
    // Cells are reused, so this branch and the one below both set the picture and the lock;
    // otherwise a cell would keep its previous boss's look.
    if (currentType == BossButtonType::Inactive) {
        SetSprite(buttonImage.Live(), StageButtonSprite(StageButtonColor::Gray));
        if (Text* t = bossText.Live()) t->text.clear();
        if (Text* t = rewardText.Live()) t->text.clear();
        if (boss) SetShown(boss->gameObject().handle(), false);
        if (lock) {
            SetShown(lock->gameObject().handle(), true);
            lock->sprite = BossSprite(index);
            lock->SetNativeSize();
        }
        if (Text* t = unlockConditionText.Live()) t->text = texts.unlockConditionText;
        return;
    }
    // White is only the starting colour: RefreshTimer turns it gray while seconds remain.
    SetSprite(buttonImage.Live(), StageButtonSprite(StageButtonColor::White));
    if (Text* t = bossText.Live()) t->text = texts.bossText;
    if (Text* t = rewardText.Live()) t->text = texts.rewardText;
    if (boss) {
        SetShown(boss->gameObject().handle(), true);
        boss->sprite = BossSprite(index);
        boss->SetNativeSize();
    }
    if (lock) SetShown(lock->gameObject().handle(), false);
}

void BossItem::RefreshTimer() {
    char now[kTimerTextCapacity];
    size_t length = 0;
    StageButtonColor background = StageButtonColor::Gray;
    if (currentType == BossButtonType::Active) {
        const AdmobManager* timers = AdmobManager::Instance();
        const int r = timers ? timers->GetRemainTimeSec(GetTimeType(index)) : 0;
        length = FormatBossTimer(r, now);
        background = r > 0 ? StageButtonColor::Gray : StageButtonColor::White;
        if (Image* boss = bossImage.Live()) boss->color = Color::white();
    } else {
        now[0] = '\0';
    }
    // The text changes once a second: set it only then, into its own buffer.
    if (length != timerLength_ || std::memcmp(now, timerBuffer_, length) != 0) {
        // The extra byte is the terminator, so the text must be shorter than kTimerTextCapacity.
        std::memcpy(timerBuffer_, now, length + 1);
        timerLength_ = length;
        if (Text* timer = timerText.Live()) timer->text.assign(timerBuffer_, timerLength_);
    }
    SetSprite(buttonImage.Live(), StageButtonSprite(background));
}

void BossItem::Update() {
    RefreshTimer();
}

void BossItem::OnClick() {
    Debug::Log("BossItem");
    if (SoundEffectManager* s = SoundEffectManager::Instance()) s->PlayButtonClick();
    AdmobManager* timers = AdmobManager::Instance();
    const TimeType timer = GetTimeType(index);
    // With no AdmobManager the remaining time counts as 0, as in RefreshTimer, so button colour
    // and tap agree.
    const int remain = timers ? timers->GetRemainTimeSec(timer) : 0;
    if (!BossTapStarts(currentType, remain)) return;
    GameDataManager::specialOperationType = SpecialOperationType::None;
    GameDataManager::isEndless = false;
    // Boss stages count up from 1000001: index 0 gives 1000001, index 17 gives 1000018.
    GameDataManager::currentStage = 1000001 + index;
    if (PopupManager* popups = PopupManager::Instance()) popups->HideCurrentPopup();
    ChangePanelToBattle();
    PlayForBossStartSound();
    // The cool-down starts on entry, whatever the battle's outcome.
    if (timers) timers->StartTimeData(timer);
    RequestInterstitialAfterStart();
}

// ---- BossSelectPopup

void BossSelectPopup::Start() {
    LoadLargeData();
    Refresh();
}

void BossSelectPopup::LoadLargeData() {
    RecyclingListView* list = scroller.Live();
    if (!list) return;
    // Filled before ReloadData, because GetNumberOfCells and GetCellView answer the list from
    // _data.
    _data = BuildBossListData(GameDataManager::stage);
    list->SetDelegate(this);
    list->ReloadData(BossListScrollPosition(GameDataManager::stage));
}

void BossSelectPopup::Refresh() {
    if (Text* t = statText.Live()) t->text = BossListStatText();
}

void BossSelectPopup::OnClickClose() {
    Popup::OnClickClose();
}

int BossSelectPopup::GetNumberOfCells(RecyclingListView&) {
    return static_cast<int>(_data.size());
}

float BossSelectPopup::GetCellViewSize(RecyclingListView&, int) {
    return kBossCellSize;
}

RecyclingCellView* BossSelectPopup::GetCellView(RecyclingListView& list, int dataIndex, int) {
    // The list returns the base cell type, so the cast checks it; a cell of another kind gives
    // null.
    auto* cell = dynamic_cast<BossItem*>(list.GetCellView(cellViewPrefab, BuildBossItem));
    if (!cell) return nullptr;
    cell->gameObject().SetName("Cell " + GameMath::IntText(dataIndex));
    // dataIndex must be below the count from GetNumberOfCells, as operator[] does not check it.
    cell->SetData(_data[static_cast<size_t>(dataIndex)]);
    return cell;
}
