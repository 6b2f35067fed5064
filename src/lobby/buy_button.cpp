/*
 * Draws the buy button of a list row and passes its taps on to ListPurchase. Awake finds the child
 * parts and connects the click; SetBuyButton is then called with the row's data and redraws text,
 * icon and colours. It stores the row as parentItem, which OnClick and BlinkImage look up again,
 * so both do nothing once the row is gone. Setters compare before they write in most places, so a
 * redraw with the same data changes little.
 */
#include "lobby/buy_button.h"

#include <algorithm>

#include "lobby/item.h"
#include "lobby/list_purchase.h"
#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/item_display_text.h"
#include "platform/sdk/platform.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "shell/sprite_manager.h"

namespace {

SpriteManager* Sprites() {
    return SpriteManager::HasInstance() ? SpriteManager::Instance() : nullptr;
}

void SetText(Text* label, std::string_view value) {
    if (label && label->text != value) label->text.assign(value.data(), value.size());
}

// Characters, not bytes: a Korean price is as wide as its letters.
int CharCount(std::string_view text) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx and are skipped: a
    // Korean syllable takes three bytes and counts as 1.
    int n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

void BuyButton::Awake() {
    Bind();
    // Connected without an owner: a pool's reuse renames the object's
    // handle, which would drop an owned listener; button and listener live
    // and die on the same object.
    if (Button* button = gameObject().GetComponent<Button>())
        click_ = button->onClick.Connect([this] {
            // The sound comes first and does not depend on the row, so a tap is heard even when
            // OnClick finds no row.
            PlayClickSound();
            OnClick();
        });
}

void BuyButton::Bind() {
    GameObject& go = gameObject();
    auto part = [&go](std::string_view path) -> GameObject* { return go.Find(path); };
    bgImg = go.GetComponent<Image>();
    // A child that is not found leaves its handle as it was; the users below test each one for
    // null.
    if (GameObject* t = part("TextBuy")) textBuy = t->GetComponent<Text>();
    if (GameObject* t = part("TextPrice")) textPrice = t->GetComponent<Text>();
    if (GameObject* t = part("BuyImg")) buyImg = t->GetComponent<Image>();
    if (Button* button = go.GetComponent<Button>()) button->targetGraphic = bgImg.Get();
}

float BuyButton::IconX(int priceChars) {
    // Each character moves the icon 7 units left until the limit: 5 characters give -75, 9 give
    // -103, and 10 or more would give -110 but stop at -105.
    const int n = std::min(10, std::max(0, priceChars));
    return std::max(-105.0f, -40.0f - 7.0f * static_cast<float>(n));
}

// Takes cents and drops trailing zeros: 499 gives $4.99, 450 gives $4.5, 405 gives $4.05 and 500
// gives $5. A minus sign follows the dollar sign.
void BuyButton::AppendFallbackPrice(std::string& out, int64_t cents) {
    out += '$';
    if (cents < 0) {
        out += '-';
        cents = -cents;
    }
    ItemDisplayText::AppendInt(out, cents / 100);
    const int64_t rest = cents % 100;
    if (rest == 0) return;
    out += '.';
    out += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) out += static_cast<char>('0' + rest % 10);
}

void BuyButton::SetBuyButton(Item& parent, std::string_view buttonDesc, int64_t price_,
                             BuyType type, bool isButtonOn) {
    if (!bgImg.Get()) Bind();  // drawn before its enable (see Item::RefreshItem)
    // 1. Shown exactly when the record asks.
    if (gameObject().activeSelf() != isButtonOn) gameObject().SetActive(isButtonOn);
    // What price means depends on the type: cents for the Inapp fallback, a whole amount for coins
    // and jewels, and for Ads zero when ready and anything else while waiting.
    price = price_;
    parentItem = &parent;
    buyType = type;
    SetText(textBuy.Live(), buttonDesc);

    SpriteManager* sprites = Sprites();
    // Stays null without a SpriteManager, and the background sprite is then left alone.
    const std::string* background = sprites ? &sprites->buttonColorYellow : nullptr;
    Color iconColor = Color::white();
    priceText_.clear();
    if (type != BuyType::Ads) {
        // 2. A price to pay.
        if (type == BuyType::Inapp) {
            // The store's own price text wins; the dollar amount appears only with no platform or
            // no price from the store.
            std::optional<std::string> local;
            if (Platform::HasCurrent())
                local = Platform::Current().store().LocalizedPrice(parent.itemData.index);
            if (local)
                priceText_ = *local;
            else
                AppendFallbackPrice(priceText_, price);
        } else {
            ItemDisplayText::AppendGrouped(priceText_, price);
        }
    } else if (price == 0) {
        // 3. An ad whose timer has run out.
        priceText_ += ItemDisplayText::Text("FREE");
    } else {
        priceText_ += ItemDisplayText::Text("WAITING");
        if (sprites) background = &sprites->buttonColorGray;
        iconColor = Color::gray();
    }
    SetText(textPrice.Live(), priceText_);
    // 4. The icon stays left of the price, however long.
    if (Image* icon = buyImg.Live()) {
        if (RectTransform* rt = icon->rectTransform()) {
            // Measured from priceText_, so this has to follow the steps that build it.
            const float x = IconX(CharCount(priceText_));
            if (rt->anchoredPosition.x != x) rt->anchoredPosition.x = x;
        }
    }
    // 5. A claimed present and an unfinished quest look grey but stay tappable.
    const int index = parent.itemData.index;
    // Runs after the price steps because grey overrides the yellow chosen there. The index is
    // checked against each table's size before it is used, and a quest is grey while its
    // completion is below the maximum.
    bool grey = false;
    if (parent.itemData.scrollPanelType == ScrollPanelType::PresentScrollPanel && index >= 0 &&
        index < SpecDataManager::kPresents)
        grey = GameDataManager::presentFlags[static_cast<size_t>(index)];
    if (parent.itemData.scrollPanelType == ScrollPanelType::QuestScrollPanel && index >= 0 &&
        index < SpecDataManager::kQuests)
        grey = GameDataManager::questCompletion[static_cast<size_t>(index)] <
               static_cast<float>(SpecDataManager::GetQuestMaxCompletion(index));
    if (grey) {
        if (sprites) background = &sprites->buttonColorGray;
        iconColor = Color::gray();
    }
    if (Image* bg = bgImg.Live(); bg && background && bg->sprite != *background)
        bg->sprite = *background;
    if (Image* icon = buyImg.Live()) icon->color = iconColor;
    // 6. Currency icon.
    SetBuyImage();
    // 7.
    needDelay = false;
}

void BuyButton::SetBuyImage() {
    Image* icon = buyImg.Live();
    if (!icon) return;
    // Enabled again first, because an Inapp price hides the icon and the same button may later be
    // given another type.
    icon->SetEnabled(true);
    switch (buyType) {
        case BuyType::Coin:
            if (icon->sprite != sprGold) icon->sprite = sprGold;
            break;
        case BuyType::Jewel:
        case BuyType::ReceiveJewel:
            if (icon->sprite != sprJewel) icon->sprite = sprJewel;
            break;
        case BuyType::Ads:
            if (icon->sprite != sprAds) icon->sprite = sprAds;
            break;
        case BuyType::Inapp:
            icon->SetEnabled(false);
            break;
    }
}

// Flashes the row's picture twice: tinted at once, white at 0.25 s, tinted at 0.5 s and white at
// 0.75 s.
void BuyButton::BlinkImage(int bgColorStep) {
    Item* row = parentItem.Live();
    Image* picture = row ? row->image.Live() : nullptr;
    if (!picture) return;
    SpriteManager* sprites = Sprites();
    Color c = Color::white();
    if (sprites && !sprites->ridialCommanderColors.empty()) {
        const auto& colors = sprites->ridialCommanderColors;
        // A step outside the list takes the first colour: with 3 colours, step 5 gives colors[0].
        // An empty list leaves c white, so no flash is seen.
        c = bgColorStep >= 0 && bgColorStep < static_cast<int>(colors.size())
                ? colors[static_cast<size_t>(bgColorStep)]
                : colors[0];
    }
    // The callbacks run later, when the picture may be gone, so they hold a handle and test it
    // each time instead of keeping the pointer.
    Handle<Image> target(picture);
    auto tint = [target](Color color) {
        return [target, color] {
            if (Image* img = target.Live()) img->color = color;
        };
    };
    tint(c)();
    Sequence::Create()
        .AppendInterval(0.25f)
        .AppendCallback(tint(Color::white()))
        .AppendInterval(0.25f)
        .AppendCallback(tint(c))
        .AppendInterval(0.25f)
        .AppendCallback(tint(Color::white()))
        .SetTarget(*picture);
}

void BuyButton::OnClick() {
    Item* row = parentItem.Live();
    if (!row) return;
    ListPurchase::OnClickBuy(*this);
}
