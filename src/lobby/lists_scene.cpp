/*
 * Builds the lobby's lists in code: the scroll view, the row, the tab buttons and the templates
 * that list panels are created from. BuildLobbyLists registers the templates by name, then gives
 * the GameBoardPanel its list root and pool. BuildLobbyTabs finds or creates the seven tabs under
 * the bottom group and stores their handles on the panel, two of them also on UIControlManager.
 * The builders create child objects and wire them into the fields of components such as Item,
 * BuyButton and ScrollItemSetter, which the row logic and the list dump then read.
 */
#include "lobby/lists_scene.h"

#include <string>

#include "lobby/buy_button.h"
#include "lobby/close_popup_button.h"
#include "lobby/game_board_panel.h"
#include "lobby/general_mobilization_button.h"
#include "lobby/info_button.h"
#include "lobby/info_scroll_panel.h"
#include "lobby/item.h"
#include "lobby/medal_button.h"
#include "lobby/medal_scroll_panel.h"
#include "lobby/present_button.h"
#include "lobby/present_scroll_panel.h"
#include "lobby/quest_button.h"
#include "lobby/quest_scroll_panel.h"
#include "lobby/scroll_item_setter.h"
#include "lobby/shop_button.h"
#include "lobby/shop_scroll_panel.h"
#include "lobby/training_button.h"
#include "lobby/training_scroll_panel.h"
#include "lobby/upgrade_button.h"
#include "lobby/upgrade_scroll_panel.h"
#include "platform/core/scene.h"
#include "platform/pool/object_pool.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/recycling_list_view.h"
#include "platform/ui/scroll_rect.h"
#include "shell/localized_text.h"
#include "shell/sprite_manager.h"
#include "shell/ui_control_manager.h"

namespace {

constexpr const char* kListPool = "ScrollPanelPool";
// BuildLobbyLists makes the list root this much shorter than the lobby and moves its centre down
// by half of it, so only the top edge moves. In a lobby 1920 high the root is 1770 high with its
// centre at 885, and so spans 0 to 1770 from the bottom.
constexpr float kTopBar = 150.0f;  // the counters' bar stays visible above a list

// Reuses a RectTransform that is already there, so it can also re-place an existing object, as Tab
// does. With equal anchors the size is the object's own; with anchors apart it is added to the
// stretched size, so {0, 0} between {0, 0} and {1, 1} fills the parent.
RectTransform& SetRect(GameObject& go, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                       Vector2 pos = {}, Vector2 pivot = {0.5f, 0.5f}) {
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt) rt = &go.AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return *rt;
}

// Parts that a row shows only at times are created with active set to false and wait hidden until
// they are switched on.
GameObject& Child(Scene& scene, GameObject& parent, const char* name, Vector2 anchorMin,
                  Vector2 anchorMax, Vector2 size, Vector2 pos = {}, Vector2 pivot = {0.5f, 0.5f},
                  bool active = true) {
    GameObject& go = scene.CreateGameObject(name, &parent, active);
    SetRect(go, anchorMin, anchorMax, size, pos, pivot);
    return go;
}

// Images let touches through unless asked otherwise, so an icon or picture does not take the tap
// meant for the button or row beneath it.
Image& AddImage(GameObject& go, const std::string& sprite, Color color = Color::white(),
                bool catchesTouches = false) {
    auto& image = go.AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = catchesTouches;
    return image;
}

// Labels never catch touches, so a tap on a caption reaches the graphic behind it.
Text& AddText(GameObject& go, int fontSize, TextAnchor alignment, Color color = Color::black()) {
    auto& text = go.AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = color;
    text.raycastTarget = false;
    return text;
}

const SpriteManager* Sprites() {
    return SpriteManager::HasInstance() ? SpriteManager::Instance() : nullptr;
}

// Takes a pointer to a registry field so the caller can name the field without having a registry.
// The fallback is used only when there is no registry; a field that exists but is empty is
// returned as it is.
std::string SpriteOr(const std::string SpriteManager::*field, const char* fallback) {
    const SpriteManager* s = Sprites();
    return s ? s->*field : std::string(fallback);
}

// The list panels differ only in name and component, so one template function serves them all. The
// returned lambda keeps the name as a bare pointer, so the name must outlive the registered
// template; the callers pass string literals.
template <class Panel>
Scene::Template ListTemplate(const char* name) {
    return [name](Scene& scene, GameObject* parent) -> GameObject& {
        GameObject& go = scene.CreateGameObject(name, parent);
        go.AddComponent<RectTransform>().StretchToParent();
        // Opaque: the board under an open list takes no touches.
        AddImage(go, "", Color(0.13f, 0.16f, 0.12f, 1.0f), true);
        go.AddComponent<Panel>();
        return go;
    };
}

}  // namespace

// Nests Viewport and Content under one object that also holds the ScrollRect, the list view and
// the setter. DumpList relies on this: it looks for the ScrollRect on the same object as the list
// view.
GameObject& BuildScrollItemSetter(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("ScrollItemSetter", parent);
    go.AddComponent<RectTransform>().StretchToParent();
    // Catches the finger so the list scrolls between and beside the rows.
    AddImage(go, "", Color(0.0f, 0.0f, 0.0f, 0.0f), true);
    auto& scroll = go.AddComponent<ScrollRect>();
    GameObject& viewport = Child(scene, go, "Viewport", {0, 0}, {1, 1}, {0, 0});
    // Anchored to the viewport's top edge with the pivot on its own top, so added height extends
    // downwards and the first row stays at the top. It starts with no height.
    GameObject& content =
        Child(scene, viewport, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f});
    scroll.viewport = viewport.GetComponent<RectTransform>();
    scroll.content = content.GetComponent<RectTransform>();
    auto& list = go.AddComponent<RecyclingListView>();
    list.scrollRect = &scroll;
    auto& setter = go.AddComponent<ScrollItemSetter>();
    setter.grid = content.handle();
    setter.contentRt = content.GetComponent<RectTransform>();
    setter.listView = &list;
    // Done last, when the setter already has its grid, content and list view, so it is ready for
    // whatever the list asks of its delegate.
    list.SetDelegate(&setter);
    return go;
}

// Lays out one reusable row: picture band on the left, text lines beside it, and on the right one
// area shared by the buy button, the right-hand text and the switch. Everything placed here is
// only a starting state, with labels and picture still blank.
GameObject& BuildListItem(Scene& scene, GameObject* parent) {
    const float height = ScrollItemSetter::CELL_HEIGHT;
    GameObject& go = scene.CreateGameObject("Item", parent);
    // As wide as the canvas (1920 high): the list view sets its height and place.
    SetRect(go, {0, 1}, {1, 1}, {0.0f, height}, {}, {0.5f, 1.0f});
    auto& item = go.AddComponent<Item>();
    // The same word as the name this builder is registered under in BuildLobbyLists.
    item.cellIdentifier = "Item";
    item.background =
        &AddImage(go, SpriteOr(&SpriteManager::shopBgGray, "shop_bg_gray"), Color::white(), true);

    // Stretched over the row's height and centred 8 from the left, so its 16 units lie flush with
    // the edge.
    GameObject& side = Child(scene, go, "ImageSide", {0, 0}, {0, 1}, {16, 0}, {8, 0});
    item.imageSide = &AddImage(side, SpriteOr(&SpriteManager::itemSideSpr, "item_side"));

    // Centred at 130 and 200 wide, the band covers 30 to 230 from the row's left edge, which
    // leaves 20 before the text column starts at 250.
    GameObject& band = Child(scene, go, "ImageBg", {0, 0.5f}, {0, 0.5f}, {200, 200}, {130, 0});
    item.imageBg = &AddImage(band, SpriteOr(&SpriteManager::itemBgSpr, "item_bg"));
    GameObject& picture = Child(scene, band, "Image", {0.5f, 0.5f}, {0.5f, 0.5f}, {170, 170});
    item.image = &AddImage(picture, "");
    // Keeps a picture that is not square from being distorted in its 170 by 170 box.
    item.image.Live()->preserveAspect = true;
    GameObject& lock = Child(scene, band, "LockImage", {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 90});
    item.lockImage = &AddImage(lock, SpriteOr(&SpriteManager::lockWhiteSpr, "lock_white"));
    GameObject& level = Child(scene, band, "TextLv", {0.5f, 0}, {0.5f, 0}, {200, 44}, {0, 20});
    item.textLv = &AddText(level, 32, TextAnchor::MiddleCenter, Color::white());

    // Three lines beside the picture; the grid stacks the shown ones.
    GameObject& textRoot =
        Child(scene, go, "TextRoot", {0, 0.5f}, {0, 0.5f}, {620, 180}, {250, 0}, {0.0f, 0.5f});
    // One column of 60-high cells: three lines fill the 180 of TextRoot exactly. With one line
    // hidden, the other two take 120 and the middle alignment leaves 30 above and below.
    auto& grid = textRoot.AddComponent<GridLayoutGroup>();
    grid.cellSize = {600, 60};
    grid.startCorner = GridLayoutGroup::Corner::UpperLeft;
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 1;
    grid.childAlignment = TextAnchor::MiddleLeft;
    item.textRoot = textRoot.GetComponent<RectTransform>();
    item.textGrid = &grid;
    const char* labels[3] = {"Title", "Desc1", "Desc2"};
    // The order is fixed: text[0] is the title and text[1] and text[2] the descriptions, and
    // RowJson reads them by these positions.
    for (int k = 0; k < 3; ++k) {
        GameObject& label = Child(scene, textRoot, labels[k], {0, 1}, {0, 1}, {600, 60});
        // Sized so a line fits the text column of a 9:16 screen.
        Text& t = AddText(label, k == 0 ? 40 : 27, TextAnchor::MiddleLeft);
        if (k == 0) t.fontStyle = FontStyle::Bold;
        item.text[k] = &t;
    }

    // Shares its centre, 180 from the row's right edge, with the buy button and the switch. It and
    // the switch start hidden, so a new row shows only the buy button there.
    GameObject& right = Child(scene, go, "TextRightRoot", {1, 0.5f}, {1, 0.5f}, {300, 160},
                              {-180, 0}, {0.5f, 0.5f}, false);
    GameObject& rightTitle =
        Child(scene, right, "Title", {0.5f, 1}, {0.5f, 1}, {300, 60}, {0, -40});
    item.textRightTitle = &AddText(rightTitle, 34, TextAnchor::MiddleCenter);
    GameObject& rightContent =
        Child(scene, right, "Content", {0.5f, 0}, {0.5f, 0}, {300, 70}, {0, 45});
    item.textRightContent = &AddText(rightContent, 44, TextAnchor::MiddleCenter);
    item.textRightRoot = right.handle();

    // Buy button: caption above, currency icon and price below.
    GameObject& buy = Child(scene, go, "BuyButton", {1, 0.5f}, {1, 0.5f}, {300, 150}, {-180, 0});
    // The background is the one part of the button that catches touches; the caption, price and
    // icon on top let them through.
    Image& buyBg = AddImage(buy, SpriteOr(&SpriteManager::buttonColorYellow, "button_yellow"),
                            Color::white(), true);
    buyBg.type = Image::Type::Sliced;
    buy.AddComponent<Button>().targetGraphic = &buyBg;
    auto& buyButton = buy.AddComponent<BuyButton>();
    buyButton.bgImg = &buyBg;
    GameObject& caption = Child(scene, buy, "TextBuy", {0.5f, 1}, {0.5f, 1}, {290, 60}, {0, -38});
    buyButton.textBuy = &AddText(caption, 34, TextAnchor::MiddleCenter);
    GameObject& priceLabel =
        Child(scene, buy, "TextPrice", {0.5f, 0}, {0.5f, 0}, {220, 64}, {30, 44});
    buyButton.textPrice = &AddText(priceLabel, 40, TextAnchor::MiddleCenter);
    buyButton.textPrice.Live()->fontStyle = FontStyle::Bold;
    GameObject& icon = Child(scene, buy, "BuyImg", {0.5f, 0}, {0.5f, 0}, {56, 56}, {-40, 44});
    buyButton.buyImg = &AddImage(icon, "");
    // The button keeps its own copies of the currency sprites. ButtonJson names an icon by
    // comparing it with these three, so an icon with any other sprite is dumped under its raw
    // name.
    buyButton.sprGold = SpriteOr(&SpriteManager::goldSpr, "icon_gold");
    buyButton.sprJewel = SpriteOr(&SpriteManager::jewelSpr, "icon_jewel");
    buyButton.sprAds = "icon_ads";
    item.buyButton = &buyButton;

    // The switch of a bought row, where the buy button would be.
    GameObject& toggle = Child(scene, go, "GeneralMobilizationButton", {1, 0.5f}, {1, 0.5f},
                               {300, 130}, {-180, 0}, {0.5f, 0.5f}, false);
    // The backdrop takes no touches. The two halves catch them, while the single Button sits on
    // their parent, so either half works the same switch.
    Image& toggleBg = AddImage(toggle, "", Color::white(), false);
    Button& toggleTap = toggle.AddComponent<Button>();
    auto& toggleButton = toggle.AddComponent<GeneralMobilizationButton>();
    toggleButton.bgImage = &toggleBg;
    toggleButton.colorA = Color(0.45f, 0.45f, 0.45f, 1.0f);
    toggleButton.colorB = Color(0.25f, 0.65f, 0.25f, 1.0f);
    GameObject& off = Child(scene, toggle, "ButtonA", {0, 0.5f}, {0, 0.5f}, {150, 120}, {78, 0});
    AddImage(off, SpriteOr(&SpriteManager::buttonColorGray, "button_gray"), Color::white(), true);
    Text& offText = AddText(Child(scene, off, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 120}), 40,
                            TextAnchor::MiddleCenter, Color::white());
    offText.text = "OFF";
    // Starts hidden while ButtonA is shown, so a new switch reads OFF until its state is applied.
    GameObject& on = Child(scene, toggle, "ButtonB", {1, 0.5f}, {1, 0.5f}, {150, 120}, {-78, 0},
                           {0.5f, 0.5f}, false);
    AddImage(on, SpriteOr(&SpriteManager::buttonColorGreen, "button_green"), Color::white(), true);
    Text& onText = AddText(Child(scene, on, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 120}), 40,
                           TextAnchor::MiddleCenter, Color::white());
    onText.text = "ON";
    toggleButton.buttonA = off.handle();
    toggleButton.buttonB = on.handle();
    toggleButton.button = &toggleTap;
    // Row and switch point at each other: the switch can reach its row, and the row can show or
    // hide the switch.
    toggleButton.parentItem = &item;
    item.generalMobilizationButton = &toggleButton;

    // Hidden at first, and kept as an object handle because the row turns the whole mark on or
    // off, its "!" included.
    GameObject& mark =
        Child(scene, go, "Exclamation", {1, 1}, {1, 1}, {56, 56}, {-40, -34}, {0.5f, 0.5f}, false);
    AddImage(mark, "", Color(0.9f, 0.15f, 0.1f, 1.0f));
    Text& markText = AddText(Child(scene, mark, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {56, 56}), 40,
                             TextAnchor::MiddleCenter, Color::white());
    markText.text = "!";
    item.exclamation = mark.handle();

    // The sale tag on its glow, over the picture's corner.
    GameObject& glow =
        Child(scene, go, "Halo", {0, 1}, {0, 1}, {190, 190}, {100, -50}, {0.5f, 0.5f}, false);
    item.halo = &AddImage(glow, "halo", Color(1.0f, 0.95f, 0.5f, 1.0f));
    // Created after the halo so that it is drawn over it. Both share one centre, so the 190-wide
    // glow shows 20 on either side of the 150-wide tag and 40 above and below its 110 height.
    GameObject& tag =
        Child(scene, go, "SaleTag", {0, 1}, {0, 1}, {150, 110}, {100, -50}, {0.5f, 0.5f}, false);
    item.saleTag = &AddImage(tag, SpriteOr(&SpriteManager::saleTag_x2_En, "sale_tag_x2_en"));
    return go;
}

// Only registers and prepares: no list or row is created here, just the templates, the root that
// open lists hang from and the pool.
void BuildLobbyLists(Scene& scene, GameBoardPanel& panel) {
    ConstructionScope scope(scene);
    scene.RegisterTemplate("TrainingScrollPanel",
                           ListTemplate<TrainingScrollPanel>("TrainingScrollPanel"));
    scene.RegisterTemplate("UpgradeScrollPanel",
                           ListTemplate<UpgradeScrollPanel>("UpgradeScrollPanel"));
    scene.RegisterTemplate("ShopScrollPanel", ListTemplate<ShopScrollPanel>("ShopScrollPanel"));
    scene.RegisterTemplate("PresentScrollPanel",
                           ListTemplate<PresentScrollPanel>("PresentScrollPanel"));
    scene.RegisterTemplate("QuestScrollPanel", ListTemplate<QuestScrollPanel>("QuestScrollPanel"));
    scene.RegisterTemplate("InfoScrollPanel", ListTemplate<InfoScrollPanel>("InfoScrollPanel"));
    scene.RegisterTemplate("MedalScrollPanel", ListTemplate<MedalScrollPanel>("MedalScrollPanel"));
    // These two builders already have a template's signature and are registered directly; the
    // panels above need ListTemplate to supply their name and component.
    scene.RegisterTemplate("ScrollItemSetter", BuildScrollItemSetter);
    scene.RegisterTemplate("Item", BuildListItem);

    GameObject& lobby = panel.gameObject();
    // Between the counters' bar and the screen's bottom.
    GameObject& root =
        Child(scene, lobby, "ScrollPanelRoot", {0, 0}, {1, 1}, {0, -kTopBar}, {0, -kTopBar * 0.5f});
    panel.scrollPanelRoot = root.handle();
    ObjectPool& pool = PoolManager::CreatePool(kListPool, {}, 0, &lobby);
    panel.pool = &pool;
    // Created only when absent, so a pool of this name made earlier is kept together with its
    // contents.
    if (!PoolManager::HasPool("GamePlay")) PoolManager::CreatePool("GamePlay");
}

namespace {

// Finds or creates a tab, then adds only what it lacks, so running it again on the same tab gives
// no second Image, Button or label. Position, sprite and colour are set every time and replace
// what an existing tab had.
template <class TabButton>
GameObject& Tab(Scene& scene, GameObject& parent, const char* name, const char* label,
                const char* labelKey, Vector2 anchor, Vector2 pos) {
    GameObject* go = parent.Find(name);
    if (!go) {
        go = &scene.CreateGameObject(name, &parent);
        go->AddComponent<RectTransform>();
    } else if (go->parent() != &parent) {
        // Find can return an object deeper in the tree. It is moved directly under the group
        // because the anchor and position passed in are measured from that group.
        go->SetParent(&parent);
    }
    SetRect(*go, anchor, anchor, {150, 150}, pos);
    Image* image = go->GetComponent<Image>();
    if (!image) image = &go->AddComponent<Image>();
    // Drawn in colour by its sprite: the tab's grey is a tint over white.
    image->sprite = "button_tab";
    image->color = Color::white();
    image->raycastTarget = true;
    if (!go->GetComponent<Button>()) go->AddComponent<Button>();
    if (!go->GetComponent<TabButton>()) go->AddComponent<TabButton>();
    // An existing label is left alone, with its own text and translation. The text and key passed
    // in count only when the label is created, which also keeps it from being added to
    // lobbyLocalizedTexts twice.
    GameObject* labelObj = go->Find("Label");
    if (!labelObj) {
        labelObj = &scene.CreateGameObject("Label", go);
        SetRect(*labelObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 150});
        Text& text = AddText(*labelObj, 30, TextAnchor::MiddleCenter, Color::black());
        text.text = label;
        // Tabs without a key, such as SHOP and MEDAL, keep the fixed text set above.
        if (labelKey) {
            auto& localized = labelObj->AddComponent<LocalizedText>();
            localized.localizedText = labelKey;
            if (UIControlManager::HasInstance())
                UIControlManager::Instance()->lobbyLocalizedTexts.push_back(&localized);
        }
    }
    // The mark, when the tab has one, stays drawn over the label.
    GameObject* mark = nullptr;
    // Only remembers the mark; moving it inside the loop would reorder the children while they are
    // being walked. If several match, the last one is used.
    for (const auto& child : go->children()) {
        if (child->name().find("Exclamation") != std::string::npos) mark = child.get();
    }
    if (mark) mark->SetAsLastSibling();
    return *go;
}

}  // namespace

// Without a bottom group nothing is built and the panel's tab handles stay as they were.
void BuildLobbyTabs(Scene& scene, UIControlManager& ui, GameBoardPanel& panel) {
    ConstructionScope scope(scene);
    GameObject* bottom = ui.bottomUI.Get();
    if (!bottom) return;
    // Every tab hangs from the lobby's bottom group (lobby only); its y is
    // measured from the screen's bottom, the canvas being 1920 high.
    const float h = Canvas::Height();
    // Tabs on the right have negative x, counted back from the right edge. Neighbours are 160
    // apart and 150 wide, leaving gaps of 10. The quest, present and info tabs sit at h - 267,
    // which is 1653 for a height of 1920.
    const Vector2 left{0, 0}, right{1, 0};
    GameObject& training = Tab<TrainingButton>(scene, *bottom, "TrainingButton", "TRAINING",
                                               "TRAINING", left, {80, 90});
    GameObject& upgrade =
        Tab<UpgradeButton>(scene, *bottom, "UpgradeButton", "UPGRADE", "UPGRADE", left, {240, 90});
    GameObject& shop =
        Tab<ShopButton>(scene, *bottom, "ShopButton", "SHOP", nullptr, right, {-240, 90});
    GameObject& medal =
        Tab<MedalButton>(scene, *bottom, "MedalButton", "MEDAL", nullptr, right, {-80, 90});
    GameObject& quest =
        Tab<QuestButton>(scene, *bottom, "QuestButton", "QUEST", nullptr, right, {-455, h - 267});
    GameObject& present = Tab<PresentButton>(scene, *bottom, "PresentButton", "PRESENT", "PRESENT",
                                             right, {-295, h - 267});
    GameObject& info =
        Tab<InfoButton>(scene, *bottom, "InfoButton", "INFO", nullptr, right, {-135, h - 267});
    panel.trainingButton = training.handle();
    panel.upgradeButton = upgrade.handle();
    // The shop tab is the one the panel knows as itemButton; GreyTabs reads it under that name
    // too.
    panel.itemButton = shop.handle();
    panel.medalButton = medal.handle();
    panel.questButton = quest.handle();
    panel.presentButton = present.handle();
    panel.infoButton = info.handle();
    ui.trainingButtonObj = training.handle();
    ui.questButtonObj = quest.handle();
    // The check keeps a close button that already has the component from getting a second one.
    if (GameObject* close = ui.closePopupButton.Get();
        close && !close->GetComponent<ClosePopupButton>())
        close->AddComponent<ClosePopupButton>();
    // Comes last, once the handles are stored, so the refresh works on the tabs just built, which
    // Tab has reset to white.
    panel.RefreshButtons();
}
