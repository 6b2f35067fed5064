/*
 * Draws one row of a list from its display record and keeps the countdown rows current. SetItem
 * stores which record the row shows, and RefreshItem reads it into record_ and redraws every part.
 * Rows are reused, so a step generally has to undo what the last record left as well as show the
 * new one. RefreshItem ends in UpdateTimedRow, which Update then repeats each frame for the few
 * rows that count something. The two share record_, so a timed row's later reads overwrite what
 * the full redraw read.
 */
#include "lobby/item.h"

#include <cmath>

#include "lobby/buy_button.h"
#include "lobby/general_mobilization_button.h"
#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/item_display_text.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"
#include "platform/core/clock.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "services/admob_manager.h"
#include "shell/sprite_manager.h"

namespace {

// Accepts null and skips an object already in the wanted state, so a steady redraw triggers no
// enable or disable. The overloads below lead here.
void SetActive(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

template <class T>
void SetActive(const Handle<T>& h, bool on) {
    if (T* c = h.Live()) SetActive(&c->gameObject(), on);
}

void SetActive(const Handle<GameObject>& h, bool on) {
    SetActive(h.Live(), on);
}

// Text changes only when it differs, so a steady redraw writes nothing.
void SetText(Text* label, std::string_view value) {
    if (label && label->text != value) label->text.assign(value.data(), value.size());
}

// Pads with zeros on the left and never cuts: 7 at width 2 gives "07", and 125 gives "125".
void AppendPadded(std::string& out, int64_t value, int width) {
    ItemDisplayText::Small digits(value);
    for (int i = static_cast<int>(digits.View().size()); i < width; ++i) out += '0';
    out += digits.View();
}

// Matches exactly two characters, so "x2" and "X2" pass for '2' while "x20" does not.
bool IsFigure(const RowText& figure, char digit) {
    const std::string& f = figure.Text();
    return f.size() == 2 && (f[0] == 'x' || f[0] == 'X') && f[1] == digit;
}

// Null while no manager exists; the drawing steps test for that and leave their sprites alone.
SpriteManager* Sprites() {
    return SpriteManager::HasInstance() ? SpriteManager::Instance() : nullptr;
}

// Asks the ad manager first and the model's hook second. With neither the answer is 0, which the
// rows show as ready.
int RemainSeconds(TimeType type) {
    if (AdmobManager* ads = AdmobManager::HasInstance() ? AdmobManager::Instance() : nullptr)
        return ads->GetRemainTimeSec(type);
    return ModelHooks::remainTimeSec ? ModelHooks::remainTimeSec(type) : 0;
}

}  // namespace

namespace {
// A missing child or component gives an empty handle, so a template may lack a part and the
// drawing code simply passes over it.
template <class T>
Handle<T> Part(const GameObject& root, std::string_view path) {
    GameObject* go = root.Find(path);
    T* c = go ? go->GetComponent<T>() : nullptr;
    return c ? Handle<T>(c) : Handle<T>();
}
}  // namespace

// Finds the parts by their path in the template, so a child renamed there must be renamed here or
// it is no longer drawn. TextRoot is bound twice, once for its position and once for its grid.
void Item::Bind() {
    GameObject& go = gameObject();
    background = go.GetComponent<Image>();
    imageSide = Part<Image>(go, "ImageSide");
    imageBg = Part<Image>(go, "ImageBg");
    image = Part<Image>(go, "ImageBg/Image");
    lockImage = Part<Image>(go, "ImageBg/LockImage");
    textLv = Part<Text>(go, "ImageBg/TextLv");
    textRoot = Part<RectTransform>(go, "TextRoot");
    textGrid = Part<GridLayoutGroup>(go, "TextRoot");
    text[0] = Part<Text>(go, "TextRoot/Title");
    text[1] = Part<Text>(go, "TextRoot/Desc1");
    text[2] = Part<Text>(go, "TextRoot/Desc2");
    GameObject* right = go.Find("TextRightRoot");
    textRightRoot = right ? right->handle() : Handle<GameObject>();
    textRightTitle = Part<Text>(go, "TextRightRoot/Title");
    textRightContent = Part<Text>(go, "TextRightRoot/Content");
    buyButton = Part<BuyButton>(go, "BuyButton");
    generalMobilizationButton = Part<GeneralMobilizationButton>(go, "GeneralMobilizationButton");
    GameObject* mark = go.Find("Exclamation");
    exclamation = mark ? mark->handle() : Handle<GameObject>();
    saleTag = Part<Image>(go, "SaleTag");
    halo = Part<Image>(go, "Halo");
}

void Item::SetItem(const ScrollItemData& data) {
    // The row keeps this so that later redraws and the timers can read the record again without
    // the list's help.
    itemData = data;
    RefreshItem();
}

void Item::SetLabel(int k, const RowText& value) {
    Text* label = text[k].Live();
    if (!label) return;
    // An unset text hides its label instead of blanking it; the old words stay in the hidden label
    // until a set text replaces them.
    SetActive(&label->gameObject(), value.IsSet());
    if (value.IsSet()) SetText(label, value.Text());
}

void Item::RefreshItem() {
    // A negative index means that no record has been assigned yet.
    if (itemData.index < 0) return;
    // A row reused into a list that is still waking is drawn before its own
    // enable: its parts' handles are those of its last life until bound.
    if (!background.Get()) Bind();
    SpecDataManager::GetItemDisplayData(itemData.scrollPanelType, itemData.index, record_);
    // Forces the seasonal countdown to be written again at the end of this redraw. Without it, a
    // second redraw within the same second would leave the plain first line from step 9 standing
    // until the next one.
    lastSeasonSecond_ = -1;
    const ItemDisplayData& d = record_;
    SpriteManager* sprites = Sprites();

    // 1. Row background.
    if (Image* bg = background.Live(); bg && sprites) {
        // The drawing mode is set along with the sprite, because a reused row may still have the
        // other mode: gray and white are sliced, the rest tiled.
        switch (d.shopBgColorType) {
            case ShopBgColorType::Gray:
                bg->sprite = sprites->shopBgGray;
                bg->type = Image::Type::Sliced;
                break;
            case ShopBgColorType::White:
                bg->sprite = sprites->shopBgWhite;
                bg->type = Image::Type::Sliced;
                break;
            case ShopBgColorType::Purple:
                bg->sprite = sprites->shopBgPurple;
                bg->type = Image::Type::Tiled;
                break;
            case ShopBgColorType::NonConsumable:
                bg->sprite = sprites->shopBgNonConsumable;
                bg->type = Image::Type::Tiled;
                break;
            case ShopBgColorType::NonConsumablePurchased:
                bg->sprite = sprites->shopBgNonConsumablePurchased;
                bg->type = Image::Type::Tiled;
                break;
        }
    }
    // 2. Lock.
    SetActive(lockImage, d.isLockOn);
    // White restores the picture's own colours after a locked record used this row.
    if (Image* picture = image.Live())
        picture->color = d.isLockOn ? transparentColor : Color::white();
    // 3. Switch.
    if (GeneralMobilizationButton* toggle = generalMobilizationButton.Live()) {
        const bool on =
            d.isGeneralMobilizationButton || d.isRemoveAdButton || d.isSpecialPromotionButton;
        // Shown before SetToggle redraws it; a record with none of the three flags only hides the
        // switch.
        SetActive(&toggle->gameObject(), on);
        if (d.isGeneralMobilizationButton)
            toggle->SetToggle(ShopToggleType::GeneralMobilization);
        else if (d.isRemoveAdButton)
            toggle->SetToggle(ShopToggleType::RemoveAd);
        else if (d.isSpecialPromotionButton)
            toggle->SetToggle(ShopToggleType::SpecialPromotion);
    }
    // 4. Sale tag and its halo.
    if (seq) seq.Kill();
    // The halo's loop has no end of its own, so the old one is killed before a new one can start;
    // otherwise two would drive the same alpha. The empty sequence stays if the record has no sale
    // tag.
    seq = Sequence();
    if (d.isSaleTag) {
        SetActive(saleTag, true);
        if (Image* tag = saleTag.Live(); tag && sprites) {
            // VIP outranks the figure, and its tag has no language variants.
            if (d.isVIP) {
                tag->sprite = sprites->saleTag_Vip;
            } else {
                const bool korean = LocalizationText::GetLanguage() == "KR";
                if (IsFigure(d.saleFigure, '2'))
                    tag->sprite = korean ? sprites->saleTag_x2_Kr : sprites->saleTag_x2_En;
                else if (IsFigure(d.saleFigure, '3'))
                    tag->sprite = korean ? sprites->saleTag_x3_Kr : sprites->saleTag_x3_En;
            }
        }
        if (Image* glow = halo.Live()) {
            SetActive(&glow->gameObject(), true);
            // A killed fade can stop at any alpha, so each loop starts from full: down to 0.5 in
            // one second, back to 1 in the next, and again without end.
            glow->color.a = 1.0f;
            seq = Sequence::Create()
                      .Append(DoFade(*glow, 0.5f, 1.0f))
                      .Append(DoFade(*glow, 1.0f, 1.0f))
                      .SetLoops(-1)
                      .SetTarget(*glow);
        }
    } else {
        SetActive(saleTag, false);
        SetActive(halo, false);
    }
    // 5. Attention mark.
    SetActive(exclamation, d.isExclamation);
    // 6. Right texts.
    SetActive(textRightRoot, d.isRightTextOn);
    if (d.isRightTextOn) {
        if (d.rightTitle.IsSet()) SetText(textRightTitle.Live(), d.rightTitle.Text());
        if (d.rightContent.IsSet()) SetText(textRightContent.Live(), d.rightContent.Text());
    }
    // 7. Buy button.
    if (BuyButton* buy = buyButton.Live())
        buy->SetBuyButton(*this, d.buttonDesc.Text(), d.price, d.buyType, d.isButtonOn);
    // 8. Level.
    SetLabelLv();
    // 9. Texts.
    SetLabel(0, d.title);
    SetLabel(1, d.desc_1);
    SetLabel(2, d.desc_2);
    // Black is set explicitly, to clear the highlight of an earlier record.
    if (Text* second = text[2].Live())
        second->color = d.isHighlight2ndDesc ? d.colorDesc2 : Color::black();
    // Counts the texts that are set, 0 to 3, whichever ones they are; the height of the text block
    // follows from it.
    const int k =
        (d.title.IsSet() ? 1 : 0) + (d.desc_1.IsSet() ? 1 : 0) + (d.desc_2.IsSet() ? 1 : 0);
    // 10. Picture.
    if (d.imgName.IsSet()) LoadPicture(d.imgName.Text());
    // 11. Text block.
    if (RectTransform* root = textRoot.Live()) {
        // A title alone puts the block at -20, a title with one description at 0, and all three
        // texts at 40.
        const float y = k <= 1 ? -20.0f : (k == 2 ? 0.0f : 40.0f);
        if (root->anchoredPosition.y != y) root->anchoredPosition.y = y;
    }
    // Leaves 610 units of the canvas width to the rest of the row, but keeps at least 300 for
    // text: a width of 1080 gives 470, and 800 would give 190 and so gets 300.
    if (GridLayoutGroup* g = textGrid.Live())
        g->cellSize = {std::max(300.0f, Canvas::Width() - 610.0f), 60.0f};
    // 12. Band background and side decoration.
    if (sprites) {
        // The step comes from the record, so it is held to the sprite list's range before it is
        // used as an index.
        if (Image* band = imageBg.Live();
            band && d.bgColorStep >= 0 &&
            d.bgColorStep < static_cast<int>(sprites->itemBgCommanderSprs.size()))
            band->sprite = sprites->itemBgCommanderSprs[static_cast<size_t>(d.bgColorStep)];
        if (Image* side = imageSide.Live()) side->sprite = sprites->itemSideSpr;
    }
    // Must come last: it replaces some of the texts just written with live values, so a timed row
    // is right at once and does not wait for the next Update.
    UpdateTimedRow();
}

// Works like SetLabel but reads record_ directly, so the record must have been fetched first.
void Item::SetLabelLv() {
    Text* label = textLv.Live();
    if (!label) return;
    SetActive(&label->gameObject(), record_.lv.IsSet());
    if (record_.lv.IsSet()) SetText(label, record_.lv.Text());
}

void Item::LoadPicture(std::string_view name) {
    Image* picture = image.Live();
    // Leaves before the name is remembered, so a later call with an image present still loads it.
    if (!picture) return;
    // The look-up runs only when the name changes.
    if (loadedPicture_ == name && picture->sprite == loadedSprite_) return;
    loadedPicture_.assign(name.data(), name.size());
    SpriteManager* sprites = Sprites();
    // Without a manager the name itself serves as the sprite.
    loadedSprite_ = sprites ? sprites->CheckAndLoadSprite(name) : std::string(name);
    picture->sprite = loadedSprite_;
}

bool Item::IsTimedRow() const {
    // An index has a meaning only within its list, so the list type is settled first and the index
    // is compared with that list's own enum.
    switch (itemData.scrollPanelType) {
        case ScrollPanelType::UpgradeScrollPanel:
            return itemData.index == ToInt(UpgradeLevelType::TwiceGoldTempLevel) ||
                   itemData.index == ToInt(UpgradeLevelType::RemoveAdsTempLevel) ||
                   itemData.index == ToInt(UpgradeLevelType::MobilizationAds);
        case ScrollPanelType::QuestScrollPanel:
            return itemData.index == ToInt(QuestType::PlayTimeQuest) ||
                   itemData.index == ToInt(QuestType::Enlist);
        case ScrollPanelType::ShopScrollPanel:
            return itemData.index == ToInt(ShopType::SeasonalPack);
        default:
            return false;
    }
}

void Item::Update() {
    // Only a row in view, bound to a record, runs its timers.
    if (dataIndex < 0 || itemData.index < 0 || !IsTimedRow()) return;
    UpdateTimedRow();
}

void Item::OnDisable() {
    // Stops the endless halo while the row is hidden; the next RefreshItem starts it again if the
    // record has a sale tag.
    if (seq) seq.Kill();
    seq = Sequence();
}

void Item::UpdateTimedRow() {
    // Checked here as well as in Update, because RefreshItem calls this for every kind of row.
    if (itemData.index < 0 || !IsTimedRow()) return;
    using ItemDisplayText::AppendInt;
    const int index = itemData.index;
    switch (itemData.scrollPanelType) {
        case ScrollPanelType::UpgradeScrollPanel: {
            // Read again each frame, since the price, the button and the picture can change while
            // the row is in view. The title and first description are left as RefreshItem drew
            // them.
            SpecDataManager::GetItemDisplayData(itemData.scrollPanelType, index, record_);
            if (BuyButton* buy = buyButton.Live())
                buy->SetBuyButton(*this, record_.buttonDesc.Text(), record_.price, record_.buyType,
                                  record_.isButtonOn);
            // The row's index doubles as the timer's number, so the three timed UpgradeLevelType
            // values must equal their TimeType values; reordering either enum would show the wrong
            // timer.
            const TimeType timer = static_cast<TimeType>(index);
            const int remain = RemainSeconds(timer);
            // Cleared and not replaced, so the buffer can keep its storage from frame to frame.
            scratch_.clear();
            if (remain <= 0) {
                scratch_ += ItemDisplayText::Text("READY");
            } else {
                scratch_ += ItemDisplayText::Text("COOL_TIME");
                scratch_ += ' ';
                // Minutes are not carried into hours: 125 s reads 02:05 and 3700 s reads 61:40.
                AppendPadded(scratch_, remain / 60, 2);
                scratch_ += ':';
                AppendPadded(scratch_, remain % 60, 2);
            }
            SetText(text[2].Live(), scratch_);
            // Only this timed row can change its picture between full redraws, and the loader is
            // called only when the record names another one.
            if (index == ToInt(UpgradeLevelType::MobilizationAds) && record_.imgName.IsSet()) {
                const Image* picture = image.Live();
                if (picture && loadedPicture_ != record_.imgName.Text())
                    LoadPicture(record_.imgName.Text());
            }
            break;
        }
        case ScrollPanelType::QuestScrollPanel: {
            SpecDataManager::GetItemDisplayData(itemData.scrollPanelType, index, record_);
            if (BuyButton* buy = buyButton.Live())
                buy->SetBuyButton(*this, record_.buttonDesc.Text(), record_.price, record_.buyType,
                                  record_.isButtonOn);
            // Whole units, truncated toward zero: 59.9 s of 60 reads 59.
            const float progress = GameDataManager::questCompletion[static_cast<size_t>(index)];
            scratch_.clear();
            AppendInt(scratch_, static_cast<int64_t>(std::trunc(progress)));
            scratch_ += " / ";
            AppendInt(scratch_, SpecDataManager::GetQuestMaxCompletion(index));
            SetText(text[2].Live(), scratch_);
            break;
        }
        case ScrollPanelType::ShopScrollPanel: {
            // Without a seasonal record there is no end to count down to:
            // the row keeps its own first line instead of reading 0.
            // The text moves once a second: the record is read only then.
            const auto second = static_cast<int64_t>(std::floor(Clock::Get().LocalWallNow()));
            // The stored second is -1 after a full redraw, so the first pass always gets through.
            if (second == lastSeasonSecond_) break;
            // Noted before the record is looked for, so a missing one is also asked about just
            // once a second.
            lastSeasonSecond_ = second;
            if (!HasSeasonRecord()) break;
            // A season already over counts as 0, which keeps negative parts out of the text.
            const int remain = std::max(0, GameUtils::GetSeasonEventRemainTick());
            scratch_.clear();
            scratch_ += ItemDisplayText::Text("SHOP_DESC1_12");
            scratch_ += "!!  ";
            // Days stand unpadded and the rest take two digits: 93784 s is 1 day, 2 h, 3 min and 4
            // s, and reads 1:02:03:04.
            AppendInt(scratch_, remain / 86400);
            scratch_ += ':';
            AppendPadded(scratch_, remain / 3600 % 24, 2);
            scratch_ += ':';
            AppendPadded(scratch_, remain / 60 % 60, 2);
            scratch_ += ':';
            AppendPadded(scratch_, remain % 60, 2);
            if (Text* label = text[1].Live()) {
                // SetLabel hides this label when the record has no first description, so it is
                // shown again before the countdown is written.
                SetActive(&label->gameObject(), true);
                SetText(label, scratch_);
            }
            break;
        }
        default:
            break;
    }
}

bool Item::HasSeasonRecord() {
    // The hook may be unset, so it is tested before it is called; an unset hook counts as no
    // record.
    return ModelHooks::seasonEvent && ModelHooks::seasonEvent().has_value();
}
