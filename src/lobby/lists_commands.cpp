// `dump list` and `scroll PATH POSITION`.

#include <string>
#include <utility>
#include <vector>

#include "lobby/buy_button.h"
#include "lobby/game_board_panel.h"
#include "lobby/general_mobilization_button.h"
#include "lobby/item.h"
#include "lobby/lists_scene.h"
#include "lobby/scroll_item_setter.h"
#include "lobby/scroll_panel.h"
#include "model/balance_tables.h"
#include "platform/automation/element_path.h"
#include "platform/automation/script_commands.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/recycling_list_view.h"
#include "platform/ui/scroll_rect.h"
#include "shell/sprite_manager.h"

namespace {

using json = nlohmann::json;

json ColorJson(const Color& c) {
    return json::array({c.r, c.g, c.b, c.a});
}

// A text that was not set prints as null, so a reader of the dump can tell it from real text.
json RowTextJson(const RowText& t) {
    return t.IsSet() ? json(t.Text()) : json(nullptr);
}

// A registry sprite by the registry's field name; the sprite itself when no
// field holds it.
json SpriteField(const std::string& sprite) {
    // Without a registry there is nothing to look up, so the raw sprite name is printed.
    if (!SpriteManager::HasInstance()) return sprite;
    const SpriteManager& s = *SpriteManager::Instance();
    // The table points at the registry's strings instead of copying them. Its order matters when
    // two fields hold the same sprite: the earlier name is the one printed.
    const std::pair<const char*, const std::string*> fields[] = {
        {"shopBgGray", &s.shopBgGray},
        {"shopBgWhite", &s.shopBgWhite},
        {"shopBgPurple", &s.shopBgPurple},
        {"shopBgNonConsumable", &s.shopBgNonConsumable},
        {"shopBgNonConsumablePurchased", &s.shopBgNonConsumablePurchased},
        {"saleTag_x2_En", &s.saleTag_x2_En},
        {"saleTag_x2_Kr", &s.saleTag_x2_Kr},
        {"saleTag_x3_En", &s.saleTag_x3_En},
        {"saleTag_x3_Kr", &s.saleTag_x3_Kr},
        {"saleTag_Vip", &s.saleTag_Vip},
        {"buttonColorYellow", &s.buttonColorYellow},
        {"buttonColorGray", &s.buttonColorGray},
        {"buttonColorWhite", &s.buttonColorWhite},
        {"buttonColorBlue", &s.buttonColorBlue},
        {"buttonColorGreen", &s.buttonColorGreen},
        {"itemSideSpr", &s.itemSideSpr},
        {"itemBgSpr", &s.itemBgSpr},
    };
    for (const auto& [name, value] : fields) {
        // Unfilled fields are skipped; otherwise a row with no sprite would be printed under the
        // name of the first empty field.
        if (!value->empty() && *value == sprite) return name;
    }
    return sprite;
}

// Prints the data behind a row whether or not the row shows it: a hidden label's text still
// appears here. RowJson puts this next to what the labels display, so the two can be compared.
json RecordJson(const ItemDisplayData& d) {
    return {{"bgColorStep", d.bgColorStep},
            {"lv", RowTextJson(d.lv)},
            {"imgName", RowTextJson(d.imgName)},
            {"title", RowTextJson(d.title)},
            {"desc_1", RowTextJson(d.desc_1)},
            {"desc_2", RowTextJson(d.desc_2)},
            {"buttonDesc", RowTextJson(d.buttonDesc)},
            {"price", d.price},
            {"buyType", ToString(d.buyType)},
            {"isButtonOn", d.isButtonOn},
            {"isHighlight2ndDesc", d.isHighlight2ndDesc},
            {"isRightTextOn", d.isRightTextOn},
            {"isLockOn", d.isLockOn},
            {"rightTitle", RowTextJson(d.rightTitle)},
            {"rightContent", RowTextJson(d.rightContent)},
            {"isExclamation", d.isExclamation},
            {"isGeneralMobilizationButton", d.isGeneralMobilizationButton},
            {"isRemoveAdButton", d.isRemoveAdButton},
            {"isSpecialPromotionButton", d.isSpecialPromotionButton},
            {"shopBgColorType", ToString(d.shopBgColorType)},
            {"isSaleTag", d.isSaleTag},
            {"saleFigure", RowTextJson(d.saleFigure)},
            {"isVIP", d.isVIP},
            {"colorDesc2", ColorJson(d.colorDesc2)}};
}

// Checks the whole parent chain, so an active label under a hidden parent counts as hidden.
bool Shown(const GameObject& go) {
    return go.activeInHierarchy();
}

// Null stands for both an empty handle and a hidden label. A label that is shown but blank prints
// its blank text instead.
template <class T>
json LabelJson(const Handle<T>& label) {
    const T* t = label.Get();
    return t && Shown(t->gameObject()) ? json(t->text) : json(nullptr);
}

// Gives the position of the band's sprite in itemBgCommanderSprs, counted from 0, so a match with
// the third sprite prints 2. Null means no band, no registry or no match, which includes a band
// still carrying a sprite from outside that list.
json BandJson(const Image* band) {
    if (!band || !SpriteManager::HasInstance()) return nullptr;
    const auto& sprites = SpriteManager::Instance()->itemBgCommanderSprs;
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (sprites[i] == band->sprite) return static_cast<int>(i);
    }
    return nullptr;
}

// A hidden or absent buy button prints as null as a whole. For a shown one, each part that is not
// wired prints null on its own, so one absent label does not lose the rest.
json ButtonJson(const BuyButton* b) {
    if (!b || !Shown(b->gameObject())) return nullptr;
    const Image* icon = b->buyImg.Get();
    json iconName = nullptr;
    json iconX = nullptr;
    if (icon) {
        // A disabled icon leaves the name null, but its x and tint are still reported below, since
        // the component exists even when it is not drawn.
        if (icon->enabled()) {
            if (icon->sprite == b->sprGold)
                iconName = "sprGold";
            else if (icon->sprite == b->sprJewel)
                iconName = "sprJewel";
            else if (icon->sprite == b->sprAds)
                iconName = "sprAds";
            else
                iconName = icon->sprite;
        }
        // The x is relative to the icon's anchor at the middle of the button: an icon still where
        // BuildListItem puts it prints -40.
        if (const RectTransform* rt = icon->rectTransform()) iconX = rt->anchoredPosition.x;
    }
    const Image* bg = b->bgImg.Get();
    return {{"caption", b->textBuy.Get() ? json(b->textBuy.Get()->text) : json(nullptr)},
            {"price", b->textPrice.Get() ? json(b->textPrice.Get()->text) : json(nullptr)},
            {"icon", iconName},
            {"iconX", iconX},
            {"iconTint", icon ? ColorJson(icon->color) : json(nullptr)},
            {"background", bg ? SpriteField(bg->sprite) : json(nullptr)}};
}

// Joins three sources for one row: what its components display, where it sits in the list, and the
// record its data index leads to. Most labels go through LabelJson and so print null when hidden,
// while the picture and background are reported without a visibility check.
json RowJson(const Item& row, const RecyclingListView& list) {
    const Image* picture = row.image.Get();
    const GameObject* lock = row.lockImage.Get() ? &row.lockImage.Get()->gameObject() : nullptr;
    const Image* background = row.background.Get();
    const Image* tag = row.saleTag.Get();
    const GameObject* mark = row.exclamation.Get();
    const GameObject* right = row.textRightRoot.Get();
    const GeneralMobilizationButton* toggle = row.generalMobilizationButton.Get();
    const ScrollRect* scroll = list.GetComponent<ScrollRect>();
    // Subtracting the scroll offset turns a cell's place in the content into its place in the
    // view: a cell top of 600 with an offset of 450 prints 150. With no ScrollRect beside the list
    // view, the content position is printed unchanged.
    const float offset = scroll ? scroll->scrollOffset() : 0.0f;
    // The colour is taken from the component itself, so it is printed even when the second
    // description is hidden.
    const Text* second = row.text[2].Get();
    json rightJson = nullptr;
    if (right && Shown(*right))
        rightJson = {{"title", LabelJson(row.textRightTitle)},
                     {"content", LabelJson(row.textRightContent)}};
    // The on state comes from the flag kept for the switch's type, not from which half of the
    // switch is showing.
    json switchJson = nullptr;
    if (toggle && Shown(toggle->gameObject()))
        switchJson = {{"type", ToString(toggle->type)},
                      {"on", GeneralMobilizationButton::Flag(toggle->type)}};
    // "index" identifies the record in the data, while "row" is the cell's place in the list;
    // CellTop needs the latter and GetItemDisplayData the former.
    return {{"index", row.itemData.index},
            {"row", row.dataIndex},
            {"name", row.gameObject().name()},
            {"top", list.CellTop(row.dataIndex) - offset},
            {"lv", LabelJson(row.textLv)},
            {"title", LabelJson(row.text[0])},
            {"desc_1", LabelJson(row.text[1])},
            {"desc_2", LabelJson(row.text[2])},
            {"desc2Color", second ? ColorJson(second->color) : json(nullptr)},
            {"picture", picture ? json(picture->sprite) : json(nullptr)},
            {"pictureTint", picture ? ColorJson(picture->color) : json(nullptr)},
            {"locked", lock && Shown(*lock)},
            {"background", background ? SpriteField(background->sprite) : json(nullptr)},
            {"band", BandJson(row.imageBg.Get())},
            {"saleTag", tag && Shown(tag->gameObject()) ? SpriteField(tag->sprite) : json(nullptr)},
            {"exclamation", mark && Shown(*mark)},
            {"right", rightJson},
            {"button", ButtonJson(row.buyButton.Get())},
            {"switch", switchJson},
            {"record", RecordJson(SpecDataManager::GetItemDisplayData(row.itemData.scrollPanelType,
                                                                      row.itemData.index))}};
}

// Lists the object names of the tabs tinted grey. A tab whose handle is empty or that has no Image
// is left out, just like a white one.
json GreyTabs(const GameBoardPanel& panel) {
    json out = json::array();
    for (const Handle<GameObject>* tab :
         {&panel.trainingButton, &panel.upgradeButton, &panel.itemButton, &panel.presentButton,
          &panel.questButton, &panel.infoButton, &panel.medalButton}) {
        const GameObject* go = tab->Get();
        const Image* image = go ? go->GetComponent<Image>() : nullptr;
        if (image && image->color == Color::gray()) out.push_back(go->name());
    }
    return out;
}

// The path may name the list object itself or a parent of it: the object's own component is tried
// first, then its children.
RecyclingListView* ListViewAt(Scene& scene, const std::string& path) {
    GameObject* go = FindScriptPath(scene, path);
    if (!go) return nullptr;
    if (auto* list = go->GetComponent<RecyclingListView>()) return list;
    return go->GetComponentInChildren<RecyclingListView>();
}

}  // namespace

// With an open list but no setter, the type and grey tabs are still printed, with empty arrays and
// null for height and position.
json DumpList() {
    const GameBoardPanel* panel = GameBoardPanel::Find();
    const ScrollPanel* open = panel ? panel->currentScrollPanel.Live() : nullptr;
    if (!open) return nullptr;
    const ScrollItemSetter* setter = open->scrollItemSetter.Get();
    const RecyclingListView* list = setter ? setter->listView.Get() : nullptr;
    json indices = json::array();
    json visible = json::array();
    if (setter) {
        // Covers the whole data list, while "visible" below covers only rows with an active
        // object, so there can be far more indices than rows.
        for (const ScrollItemData& d : setter->data().scrollItemList) indices.push_back(d.index);
        if (list) {
            for (const Handle<Item>& h : setter->items) {
                // Inactive rows are passed over. An active row is included even if it lies outside
                // the viewport; its "top" tells where it is.
                if (const Item* row = h.Get(); row && Shown(row->gameObject()))
                    visible.push_back(RowJson(*row, *list));
            }
        }
    }
    // The panel can be dereferenced here because an open list is only ever found through it.
    return {{"type", ToString(open->scrollPanelType)},
            {"indices", indices},
            {"contentHeight", list ? json(list->contentHeight()) : json(nullptr)},
            {"position", list ? json(list->NormalizedScrollPosition()) : json(nullptr)},
            {"greyTabs", GreyTabs(*panel)},
            {"visible", visible}};
}

void RegisterListCommands(ScriptCommands& commands) {
    // `dump list` prints {"list": ...}: null with no list open.
    commands.AddDump("list", [] { return DumpList(); });
    // The handler reads both arguments by position, path first, and relies on the count of 2 given
    // here.
    commands.Add("scroll", "a list's path and a position from 0 (first row) to 1 (end)", 2,
                 [](const ScriptCommands::Args& a, std::string& error) {
                     double position = 0.0;
                     if (!ScriptCommands::ParseDouble(a[1], position)) return false;
                     // The comma expression stores the message first and then yields false, so the
                     // command fails with its reason set.
                     if (!Engine::HasCurrent()) return error = "no engine", false;
                     RecyclingListView* list = ListViewAt(Engine::Current().scene(), a[0]);
                     if (!list) return error = "no list at " + a[0], false;
                     list->SetNormalizedScrollPosition(static_cast<float>(position));
                     return true;
                 });
}
