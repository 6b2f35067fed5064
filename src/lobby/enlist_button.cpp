/*
 * Spends enlist charges on taps and refills them over time. Update first lets the timer add a
 * charge, then rebuilds the label and picks the sprites, so a new charge shows in the same frame.
 * OnClick asks DecideEnlistTap what the tap means and then places a piece, merges a pair or shows
 * why nothing happened. Both paths change the shared GameDataManager::enlistCount, and the
 * managers are looked up anew at each use because they may be absent.
 */
#include "lobby/enlist_button.h"

#include <string>

#include "lobby/enlist_rules.h"
#include "lobby/map_manager.h"
#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/localization_text.h"
#include "platform/core/debug.h"
#include "platform/tween/tween.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "services/admob_manager.h"
#include "shell/effect_manager.h"
#include "shell/optional_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"
#include "shell/tutorial_manager.h"
#include "shell/ui_control_manager.h"

namespace {
// The text of a key without a copy: the label is rebuilt every frame.
const std::string& TextOf(std::string_view key) {
    // A missing key returns this static string, so the reference stays valid after the call.
    static const std::string kNone;
    const LocalizationText::Table& table = LocalizationText::Content();
    auto found = table.find(key);
    return found == table.end() ? kNone : found->second;
}

void Banner(std::string_view key, float duration) {
    if (EffectManager* effects = OptionalManager<EffectManager>())
        effects->ShowTextEffect(TextOf(key), Color::red(), duration);
}

void SetSprite(const Handle<Image>& image, const std::string& sprite) {
    Image* img = image.Live();
    // The comparison avoids writing an unchanged sprite, as RefreshLook comes through here three
    // times a frame.
    if (img && img->sprite != sprite) img->sprite = sprite;
}
}  // namespace

void EnlistButton::Start() {
    ButtonBase::Start();
    if (Button* button = GetComponent<Button>()) {
        // The tap handler holds a handle and not the raw pointer, so a tap after the button is
        // gone does nothing.
        Handle<EnlistButton> self(this);
        button->onClick.Connect(gameObject(), [self] {
            // The lobby's controls take no taps while the shutter moves.
            const UIControlManager* ui = OptionalManager<UIControlManager>();
            if (ui && ui->IsChanging()) return;
            if (EnlistButton* b = self.Live()) b->OnClick();
        });
    }
    RefreshEnlistText();
    SetProgressPos();
}

void EnlistButton::Update() {
    RefreshProgress();
    RefreshEnlistText();
    RefreshLook();
}

void EnlistButton::RefreshEnlistText() {
    Text* label = enlistText.Live();
    if (!label) return;
    // The key depends on the mobilization state, the capacity and whether a merge is possible, all
    // read fresh, so other code can change them without telling the button.
    const std::string_view key =
        EnlistLabelKey(GameDataManager::isMobilizationOrder, GameDataManager::generalMobilizationOn,
                       GameDataManager::capacity, SpecDataManager::GetMaxCapacityCount(),
                       GameUtils::IsUniteCondition());
    // Built in a kept buffer and written only when it changed, so a steady
    // frame allocates nothing.
    labelBuffer_.clear();
    AppendEnlistLabel(labelBuffer_, TextOf(key), GameDataManager::enlistCount,
                      GameDataManager::maxEnlistCount);
    if (label->text != labelBuffer_) label->text = labelBuffer_;
}

void EnlistButton::RefreshProgress() {
    AdmobManager* timers = OptionalManager<AdmobManager>();
    if (!timers) return;
    const float remain = timers->GetRemainTimeSecFloat(TimeType::Enlist);
    // The step is worked out from the count before any charge is added, and so is the ring's fill
    // in this frame.
    const EnlistRefillStep step =
        StepEnlistRefill(GameDataManager::enlistCount, GameDataManager::maxEnlistCount, remain,
                         GameDataManager::isMobilizationOrder, GameDataManager::enlistTickGap);
    // One call adds at most one charge. If time for three has passed, they arrive over at least
    // three frames, as far as StepEnlistRefill grants them.
    if (step.addCharge) {
        timers->SaveEnlistTimeAfterIncreaseEnlistCount();
        GameDataManager::enlistCount += 1;
    }
    // Restarting the timer is decided apart from adding a charge, so either can happen without the
    // other.
    if (step.restamp) timers->StartTimeData(TimeType::Enlist);
    if (Image* ring = progress.Live()) ring->fillAmount = step.fill;
}

void EnlistButton::RefreshLook() {
    const SpriteManager* sprites = OptionalManager<SpriteManager>();
    if (!sprites) return;
    // Pointers to the registry's strings are kept, so choosing a look each frame copies no text.
    // The normal set is the starting choice, and the two mobilization states replace it.
    const std::string* background = &sprites->enlistGreenSpr;
    const std::string* ring = &sprites->enlistNormalSpr;
    switch (EnlistLookFor(GameDataManager::isMobilizationOrder,
                          GameDataManager::generalMobilizationOn)) {
        case EnlistLook::GeneralMobilization:
            background = &sprites->enlistBlueSpr;
            ring = &sprites->enlistBlueFireSpr;
            break;
        case EnlistLook::MobilizationOrder:
            background = &sprites->enlistRedSpr;
            ring = &sprites->enlistFireSpr;
            break;
        case EnlistLook::Normal:
            break;
    }
    SetSprite(backgroundImage, *background);
    // The ring and its shadow get the same sprite, which keeps their outlines matched in every
    // state.
    SetSprite(progress, *ring);
    SetSprite(progressShadow, *ring);
}

void EnlistButton::SetProgressPos() {
    const std::optional<EnlistProgressLayout> layout =
        EnlistProgressLayoutFor(GameUtils::GetScreenRatio());
    // No layout means the positions given when the button was built already fit this screen.
    if (!layout) return;
    if (Image* ring = progress.Live()) {
        auto* rt = ring->GetComponent<RectTransform>();
        // Just x is replaced; the height set at building stays.
        if (rt) rt->anchoredPosition.x = layout->progressX;
        if (Image* shadow = progressShadow.Live()) {
            // The shadow takes the ring's place: x, y and z.
            auto* shadowRt = shadow->GetComponent<RectTransform>();
            if (rt && shadowRt) shadowRt->anchoredPosition = rt->anchoredPosition;
            Vector3 p = shadow->transform().localPosition;
            // The anchored position covers x and y, so the depth is copied separately through the
            // local position.
            p.z = ring->transform().localPosition.z;
            shadow->transform().localPosition = p;
        }
    }
    if (Text* label = enlistText.Live()) {
        if (auto* rt = label->GetComponent<RectTransform>()) {
            rt->anchoredPosition.x = layout->labelX;
            // The width is optional in the layout; without one the label keeps its size and merely
            // moves.
            if (layout->labelWidth) rt->sizeDelta.x = *layout->labelWidth;
        }
    }
}

void EnlistButton::TweenEnlistText() {
    Text* label = enlistText.Live();
    if (!label) return;
    // Tweens left from an earlier tap are ended first, on the object and on the text, so quick
    // taps do not stack growth and colour changes.
    Tween::KillTarget(label->gameObject(), true);
    Tween::KillTarget(*label, true);
    Sequence::Create()
        .Append(Tween::Scale(label->transform(), 1.2f, 0.1f))
        .Append(Tween::Scale(label->transform(), 1.0f, 0.1f));
    // The tint runs beside the growth and lasts longer: two rounds of 0.15 + 0.15 make 0.6 seconds
    // against 0.2.
    Sequence tint = Sequence::Create();
    for (int i = 0; i < 2; ++i) {
        tint.Append(DoColor(*label, Color::red(), 0.15f));
        tint.Append(DoColor(*label, Color::white(), 0.15f));
    }
}

void EnlistButton::OnClick() {
    MapManager* map = OptionalManager<MapManager>();
    EnlistTapAction action = DecideEnlistTap(
        GameDataManager::enlistCount, GameDataManager::capacity,
        SpecDataManager::GetMaxCapacityCount(), GameDataManager::isMobilizationOrder,
        GameDataManager::generalMobilizationOn);
    // A tap without a charge needs no board and still gets its message. The other actions stop
    // here, which is why the cases below use map without testing it.
    if (!map && action != EnlistTapAction::NoCharge) {
        // Without a board nothing can be placed, so nothing is spent.
        Debug::LogWarning("EnlistButton: no board");
        return;
    }
    switch (action) {
        case EnlistTapAction::NoCharge:
            TweenEnlistText();
            Banner("ENLIST_EMPTY", 0.2f);
            return;
        case EnlistTapAction::Enlist: {
            if (TutorialManager* tutorial = OptionalManager<TutorialManager>())
                tutorial->CheckAndCompleteTutorial(TutorialType::Enlist_1);
            GameDataManager::questCompletion[QuestType::Enlist] += 1.0f;
            // The charge is taken and the label redrawn before the piece is made, so the lower
            // count shows without waiting for the next Update.
            GameDataManager::enlistCount -= 1;
            RefreshEnlistText();
            // The new piece's rank comes from the academy toggle and the academy step, both read
            // at the moment of the tap.
            const int rank =
                EnlistRank(GameDataManager::academyToggleState, GameUtils::CheckAcademyStep());
            map->CreateItem(rank);
            if (SoundEffectManager* sound = OptionalManager<SoundEffectManager>())
                sound->PlayForEnlist();
            return;
        }
        case EnlistTapAction::GeneralMerge:
            // The label follows in the next frame; the merge counts for no quest.
            if (map->CheckAndUniteItem()) {
                GameDataManager::enlistCount -= 1;
                return;
            }
            break;
        case EnlistTapAction::CapacityFull:
            break;
    }
    // Reached by a full board and by a failed merge. The cases that return above must keep doing
    // so, or a successful tap would also show the capacity message.
    if (UIControlManager* ui = OptionalManager<UIControlManager>()) ui->TweenSupplyText();
    Banner("CAPACITY_FULL", 0.2f);
}
