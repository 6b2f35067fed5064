/*
 * Builds the object trees of the stage, more-stages and boss popups and of the cells their lists
 * recycle. Each builder creates the objects, stores handles to them in the view or popup
 * component, and binds the buttons to its methods; what depends on the player is left for those
 * components to set. The templates hold what the two list popups and their cells share.
 * FillLobbyPopupSlots puts the popup builders into the prefab list by popup type.
 */
#include "lobby/stage_select_scene.h"

#include <string>
#include <tuple>

#include "lobby/boss_select_popup.h"
#include "lobby/more_popup.h"
#include "lobby/stage_select_popup.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "shell/localized_text.h"
#include "shell/popup_list.h"
#include "shell/popup_prefabs.h"

using namespace popup_prefabs;

namespace {
// The viewport leaves 40 units free on either side of the 980-wide list panel.
constexpr Vector2 kListPanel{980.0f, 1640.0f};
constexpr Vector2 kListView{900.0f, 1200.0f};
constexpr Vector2 kMorePanel{980.0f, 1180.0f};

template <class C>
void Bind(Button& button, GameObject& owner, C& target, void (C::*action)()) {
    // The listener keeps a handle, not a reference, so a click that arrives after the target is
    // gone does nothing. The target may sit on a different object from the button, as for the
    // close buttons.
    Handle<C> self(&target);
    button.onClick.Connect(owner, [self, action] {
        if (C* c = self.Live()) (c->*action)();
    });
}

// A title from the text tables, redrawn when the language changes.
void Title(Scene& scene, GameObject& panel, const char* key, float y) {
    // The label starts empty and LocalizedText holds the key, so the text is not fixed when the
    // panel is built.
    Text& title = Label(scene, panel, "TitleText", "", {0.0f, y}, {760.0f, 110.0f}, 64);
    title.gameObject().AddComponent<LocalizedText>().localizedText = key;
}

// The recycling list with its masked viewport and content.
RecyclingListView& ScrollList(Scene& scene, GameObject& panel, float y) {
    // The panel must already have an Image, as the covers below take their colour from it.
    GameObject& view = scene.CreateGameObject("Scroller", &panel);
    auto& rt = view.AddComponent<RectTransform>();
    rt.anchoredPosition = {0.0f, y};
    rt.sizeDelta = kListView;
    auto& bg = view.AddComponent<Image>();
    bg.color = Color(0.0f, 0.0f, 0.0f, 0.25f);
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = scene.CreateGameObject("Content", &view);
    auto& crt = content.AddComponent<RectTransform>();
    // Anchored to the viewport's top edge at full width with the pivot on top, so added height
    // extends downward. The height starts at zero.
    crt.anchorMin = {0.0f, 1.0f};
    crt.anchorMax = {1.0f, 1.0f};
    crt.pivot = {0.5f, 1.0f};
    crt.sizeDelta = {0.0f, 0.0f};
    scroll.content = Handle<RectTransform>(&crt);
    auto& list = view.AddComponent<RecyclingListView>();
    list.spacing = 0.0f;
    // Cells reaching past the viewport's edges are covered, and cannot be
    // tapped there, by the panel's own colour above and below it.
    const Color panelColor = panel.GetComponent<Image>()->color;
    // With y = -60 the viewport spans 540 down to -660 in a panel from 820 to -820, so the top
    // cover is 280 high around 680 and the bottom one 160 high around -740.
    const float top = y + kListView.y * 0.5f, bottom = y - kListView.y * 0.5f;
    const float panelTop = kListPanel.y * 0.5f, panelBottom = -kListPanel.y * 0.5f;
    // The covers are created after the viewport, as later siblings, which lays them over the
    // cells.
    for (auto [name, from, to] :
         {std::tuple{"TopCover", top, panelTop}, std::tuple{"BottomCover", panelBottom, bottom}}) {
        GameObject& cover = scene.CreateGameObject(name, &panel);
        auto& crt2 = cover.AddComponent<RectTransform>();
        crt2.anchoredPosition = {0.0f, (from + to) * 0.5f};
        crt2.sizeDelta = {kListPanel.x, to - from};
        auto& image = cover.AddComponent<Image>();
        // Alpha is forced to 1, or cells would show through a translucent panel colour.
        image.color = Color(panelColor.r, panelColor.g, panelColor.b, 1.0f);
    }
    return list;
}

// A cell's root: stretched across the list, its height set by the list.
GameObject& CellRoot(Scene& scene, GameObject* parent, const char* name, float height) {
    GameObject& go = scene.CreateGameObject(name, parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = {0.0f, 1.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.pivot = {0.5f, 1.0f};
    rt.sizeDelta = {0.0f, height};
    return go;
}

// The cell's button face, inset from the cell's edges.
Image& CellFace(Scene& scene, GameObject& cell, float height) {
    GameObject& face = scene.CreateGameObject("ButtonImage", &cell);
    auto& rt = face.AddComponent<RectTransform>();
    rt.anchorMin = {0.5f, 0.5f};
    rt.anchorMax = {0.5f, 0.5f};
    // The list has no spacing, so the gaps come from here: a 220 cell gets a 200 face, leaving 10
    // above and below and 20 between neighbours. The width is 900 - 40 = 860.
    rt.sizeDelta = {kListView.x - 40.0f, height - 20.0f};
    return face.AddComponent<Image>();
}

template <class V>
struct CellParts {
    GameObject& cell;
    V& view;
    Image& face;
};

// A list cell with its view, tapped on its face.
template <class V>
CellParts<V> TappedCell(Scene& scene, GameObject* parent, const char* name, float height,
                        void (V::*onTap)()) {
    GameObject& cell = CellRoot(scene, parent, name, height);
    auto& view = cell.AddComponent<V>();
    Image& face = CellFace(scene, cell, height);
    view.buttonImage = Handle<Image>(&face);
    // The button sits on the face, so the margin around it does not respond to taps.
    Button& tap = face.gameObject().AddComponent<Button>();
    Bind(tap, cell, view, onTap);
    return {cell, view, face};
}

// A list popup (the stages, the bosses): its title, a line of figures over
// the recycling list, and the close button.
template <class P>
GameObject& ListPopup(Scene& scene, GameObject* parent, const char* name, const char* titleKey) {
    GameObject& panel = Panel(scene, parent, name, kListPanel);
    auto& popup = panel.AddComponent<P>();
    // The list and its covers come first: the title at 730 and the figures at 600 lie inside the
    // top cover and would be hidden if it were created after them.
    popup.scroller = Handle<RecyclingListView>(&ScrollList(scene, panel, -60.0f));
    Title(scene, panel, titleKey, 730.0f);
    popup.statText =
        Handle<Text>(&Label(scene, panel, "StatText", "", {0.0f, 600.0f}, {880, 130}, 44));
    // Naming P lets the method be one inherited from a base class, whose pointer type would
    // otherwise not match the target.
    Bind<P>(CloseButton(scene, panel, kListPanel), panel, popup, &P::OnClickClose);
    return panel;
}
}  // namespace

// The height passed here has to agree with kStageCellSize, which the popup reports to the list.
GameObject& BuildStartStageButton(Scene& scene, GameObject* parent) {
    // No click sound of its own: a closed episode is silent.
    auto [cell, view, face] =
        TappedCell(scene, parent, "StartStageButton", 220.0f, &StartStageButton::OnClickStartStage);
    Text& label = Label(scene, face.gameObject(), "StageText", "", {-120.0f, 0.0f}, {400, 160}, 96);
    label.color = Color::black();
    view.stageText = Handle<Text>(&label);
    // Lock and more button are both built; SetLevel shows the one that fits the level.
    Image& lock = Picture(scene, face.gameObject(), "LockImage", "lock_white", {0, 0}, {130, 130});
    view.lockImageObj = lock.gameObject().handle();
    Button& more = LabelButton(scene, face.gameObject(), "MoreButton", "...", {300, 0}, {220, 140},
                               "button_green");
    Bind(more, cell, view, &StartStageButton::OnClickMore);
    view.moreButtonObj = more.gameObject().handle();
    return cell;
}

GameObject& BuildStageSelectPopup(Scene& scene, GameObject* parent) {
    return ListPopup<StageSelectPopup>(scene, parent, "StageSelectPopup", "STAGE");
}

GameObject& BuildMorePopup(Scene& scene, GameObject* parent) {
    GameObject& panel = Panel(scene, parent, "MorePopup", kMorePanel);
    auto& popup = panel.AddComponent<MorePopup>();
    Title(scene, panel, "STAGE", 500.0f);
    // Two columns of five, the episode's stages in reading order.
    for (int i = 0; i < kPartStageButtons; ++i) {
        // Button 3 goes to the right column, second row: x = 220 and y = 330 - 170 = 160. Integer
        // division keeps each pair on one row.
        const float x = i % 2 == 0 ? -220.0f : 220.0f;
        const float y = 330.0f - 170.0f * static_cast<float>(i / 2);
        const std::string name = "PartStageButton" + std::to_string(i);
        GameObject& go = scene.CreateGameObject(name, &panel);
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {400.0f, 150.0f};
        auto& face = go.AddComponent<Image>();
        auto& tap = go.AddComponent<Button>();
        auto& button = go.AddComponent<PartStageButton>();
        button.buttonImage = Handle<Image>(&face);
        Bind(tap, go, button, &PartStageButton::OnClickButton);
        // Everything only an open stage shows hangs under OpenRoot, so one switch hides it all.
        // The lock is a child of the button itself and can stay visible while OpenRoot is off.
        GameObject& open = scene.CreateGameObject("OpenRoot", &go);
        open.AddComponent<RectTransform>().sizeDelta = {400.0f, 150.0f};
        button.openRootObj = open.handle();
        Text& label = Label(scene, open, "StageText", "", {0, 0}, {380, 80}, 56);
        label.color = Color::black();
        button.stageText = Handle<Text>(&label);
        Image& jewel = Picture(scene, open, "JewelImage", "icon_jewel", {-50, -35}, {50, 50});
        button.jewelImage = Handle<Image>(&jewel);
        Text& price = Label(scene, open, "PriceText", "", {30, -35}, {120, 50}, 40);
        price.color = Color::black();
        button.priceText = Handle<Text>(&price);
        Image& free = Picture(scene, open, "VipFreeIcon", "sale_tag_vip", {150, 45}, {90, 60});
        button.vipFreeIcon = free.gameObject().handle();
        Image& lock = Picture(scene, go, "LockImage", "lock_white", {0, 0}, {90, 90});
        button.lockImageObj = lock.gameObject().handle();
        // Slot i belongs to the button at reading position i; the field dump lists the buttons in
        // this order.
        popup.partStageButtons[static_cast<size_t>(i)] = Handle<PartStageButton>(&button);
    }
    // The stage-VIP offer under the stages.
    GameObject& vipRoot = scene.CreateGameObject("StageVipRoot", &panel);
    auto& vrt = vipRoot.AddComponent<RectTransform>();
    vrt.anchoredPosition = {0.0f, -480.0f};
    vrt.sizeDelta = {840.0f, 140.0f};
    // The handle is to the root, so hiding it takes the button along.
    popup.stageVipRoot = vipRoot.handle();
    Button& vip =
        LabelButton(scene, vipRoot, "StageVipButton", "VIP", {0, 0}, {700, 130}, "button_yellow");
    if (Text* t = ButtonLabel(vip)) t->color = Color::black();
    auto& vipButton = vip.gameObject().AddComponent<StageVipButton>();
    vipButton.morePopup = Handle<MorePopup>(&popup);
    Bind(vip, vip.gameObject(), vipButton, &StageVipButton::OnClick);
    Bind<MorePopup>(CloseButton(scene, panel, kMorePanel), panel, popup, &MorePopup::OnClickClose);
    return panel;
}

GameObject& BuildBossItem(Scene& scene, GameObject* parent) {
    auto [cell, view, face] = TappedCell(scene, parent, "BossItem", 360.0f, &BossItem::OnClick);
    GameObject& f = face.gameObject();
    // Boss picture and lock share one place and size, so the lock covers the picture when both are
    // shown.
    Image& boss = Picture(scene, f, "BossImage", "", {-280, 0}, {240, 240});
    view.bossImage = Handle<Image>(&boss);
    Text& bossText = Label(scene, f, "BossText", "", {80, 110}, {560, 80}, 56);
    bossText.color = Color::black();
    view.bossText = Handle<Text>(&bossText);
    Text& reward = Label(scene, f, "RewardText", "", {80, -30}, {560, 180}, 40);
    reward.color = Color::black();
    view.rewardText = Handle<Text>(&reward);
    Text& timer = Label(scene, f, "TimerText", "", {-280, -130}, {240, 60}, 44);
    timer.color = Color::black();
    view.timerText = Handle<Text>(&timer);
    // The condition sits under the lock picture: hiding the lock hides it.
    Image& lock = Picture(scene, f, "LockImage", "", {-280, 0}, {240, 240});
    lock.color = Color(0.0f, 0.0f, 0.0f, 0.85f);
    view.lockImage = Handle<Image>(&lock);
    GameObject& condition = scene.CreateGameObject("UnlockConditionText", &f);
    // After the move the position counts from the lock: its centre at -280 plus 360 gives 80, the
    // same x as the boss and reward texts.
    condition.SetParent(&lock.gameObject());
    auto& crt = condition.AddComponent<RectTransform>();
    crt.anchoredPosition = {360.0f, 0.0f};
    crt.sizeDelta = {520.0f, 200.0f};
    auto& conditionText = condition.AddComponent<Text>();
    conditionText.fontSize = 48;
    conditionText.alignment = TextAnchor::MiddleCenter;
    conditionText.color = Color::black();
    view.unlockConditionText = Handle<Text>(&conditionText);
    return cell;
}

GameObject& BuildBossSelectPopup(Scene& scene, GameObject* parent) {
    return ListPopup<BossSelectPopup>(scene, parent, "BossSelectPopup", "BOSS");
}

void FillLobbyPopupSlots(PopupList& list) {
    // The slots hold the builder functions themselves; nothing is built until one is called. The
    // enum value is the index, so popupPrefabs must be large enough for all three.
    list.popupPrefabs[static_cast<size_t>(PopupType::StageSelectPopup)] = BuildStageSelectPopup;
    list.popupPrefabs[static_cast<size_t>(PopupType::MorePopup)] = BuildMorePopup;
    list.popupPrefabs[static_cast<size_t>(PopupType::BossSelectPopup)] = BuildBossSelectPopup;
}
