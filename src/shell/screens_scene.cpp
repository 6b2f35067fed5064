/*
 * Assembles the shell's interface in code: it creates the canvas and the manager, fills the canvas
 * with panels, buttons and labels, and stores handles to them in UIControlManager, which the click
 * handlers and the dump then work through. Small helpers create the rects, images, labels and
 * buttons, and the larger builders combine them into the HUD, the shutter and the title panel.
 * BuildShellCanvas has to run first, since BuildScreens and AttachBattleToShell dereference the
 * pointers it returns. Sibling order decides what is drawn on top, so ArrangeShellCanvas sorts the
 * canvas's children by name and can be run again after more are added.
 */
#include "shell/screens_scene.h"

#include <string>

#include "lobby/battle_button.h"
#include "platform/automation/script_commands.h"
#include "platform/core/process_state.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "shell/localized_text.h"
#include "shell/main_panel.h"
#include "shell/popup_manager.h"
#include "shell/rect_layout.h"
#include "shell/title_art.h"
#include "shell/ui_control_manager.h"

namespace {

// Anchors at the parent's two opposite corners with a zero size make the rect follow the parent's
// size, whatever that becomes.
GameObject& Stretched(Scene& scene, const char* name, GameObject* parent, bool active = true) {
    GameObject& go = scene.CreateGameObject(name, parent, active);
    AddRect(go, {0, 0}, {1, 1}, {0, 0});
    return go;
}

// The last argument decides whether the image takes part in touch tests. Decoration passes false
// so that it does not block what lies behind it.
Image& AddImage(GameObject& go, const std::string& sprite, Color color, bool catchesTouches) {
    auto& img = go.AddComponent<Image>();
    img.sprite = sprite;
    img.color = color;
    img.raycastTarget = catchesTouches;
    return img;
}

// One anchor serves as both minimum and maximum, so the size is absolute and does not stretch with
// the parent. A pivot x of exactly 0 also switches the text to left alignment; other pivots centre
// it. The label ignores touches, which leaves them to the image behind it.
Text& AddLabel(Scene& scene, GameObject& parent, const char* name, Vector2 anchor, Vector2 size,
               int fontSize, Vector2 pivot = {0.5f, 0.5f}, Vector2 pos = {}) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    AddRect(go, anchor, anchor, size, pos, pivot);
    auto& t = go.AddComponent<Text>();
    t.fontSize = fontSize;
    t.color = Color::white();
    t.alignment = pivot.x == 0.0f ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return t;
}

// A button with a plain image and a label.
Button& AddButton(Scene& scene, GameObject& parent, const char* name, Vector2 anchor, Vector2 size,
                  const char* label, Color color) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    AddRect(go, anchor, anchor, size);
    // This image is what a touch hits, as the label on top is not a touch target. Turning its
    // touches off would leave the button without a surface to press.
    AddImage(go, "", color, true);
    auto& button = go.AddComponent<Button>();
    Text& t = AddLabel(scene, go, "Text", {0.5f, 0.5f}, size, 44);
    t.text = label;
    return button;
}

// A mark on a lobby button: hidden until a refresh shows it.
GameObject& AddMark(Scene& scene, GameObject& parent, const char* name, Vector2 anchor) {
    GameObject& go = scene.CreateGameObject(name, &parent, false);
    AddRect(go, anchor, anchor, {56, 56});
    AddImage(go, "", Color(0.9f, 0.15f, 0.1f, 1.0f), false);
    Text& t = AddLabel(scene, go, "Text", {0.5f, 0.5f}, {56, 56}, 40);
    t.text = "!";
    return go;
}

// Along an axis where the anchors differ, the size is added to the parent's extent: anchors (0, 1)
// to (1, 1) with size (0, 150) give a full-width strip 150 high. A pivot on the same edge as the
// anchors makes the group extend inward from that edge.
GameObject& Group(Scene& scene, GameObject& parent, const char* name, Vector2 anchorMin,
                  Vector2 anchorMax, Vector2 size, Vector2 pivot) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    AddRect(go, anchorMin, anchorMax, size, {}, pivot);
    return go;
}

// Builds the HUD under an inactive panel and hands each part that the manager uses to it as a
// handle. Both the lobby's groups and the battle's groups live under this one panel, so hiding the
// panel hides them together.
void BuildHud(Scene& scene, GameObject& canvas, UIControlManager& ui) {
    GameObject& panel = Stretched(scene, "GameUIPanel", &canvas, false);
    ui.gameUIPanel = panel.handle();

    // Top bar: coin, jewel and the board's capacity, on both panels.
    GameObject& top = Group(scene, panel, "TopUI", {0, 1}, {1, 1}, {0, 150}, {0.5f, 1.0f});
    AddImage(top, "", Color(0.0f, 0.0f, 0.0f, 0.35f), false);
    auto counter = [&](const char* iconName, const char* sprite, const char* textName,
                       float anchorX) {
        // The icon sits 70 units right of the anchor. The label's left edge is at 130, because its
        // pivot x is 0, so a longer number grows to the right, away from the icon.
        GameObject& iconObj = scene.CreateGameObject(iconName, &top);
        AddRect(iconObj, {anchorX, 0.5f}, {anchorX, 0.5f}, {110, 110}, {70, 0});
        AddImage(iconObj, sprite, Color::white(), false);
        Text& t =
            AddLabel(scene, top, textName, {anchorX, 0.5f}, {300, 100}, 48, {0.0f, 0.5f}, {130, 0});
        return std::pair<GameObject*, Text*>{&iconObj, &t};
    };
    auto [coinIcon, coinText] = counter("CoinIcon", "icon_gold", "CoinText", 0.0f);
    auto [jewelIcon, jewelText] = counter("JewelIcon", "icon_jewel", "JewelText", 0.36f);
    // The capacity counter is black on a light plate: the board-full pulse
    // tints it red and back to black.
    GameObject& plate = scene.CreateGameObject("SupplyPlate", &top);
    // The plate is created before the supply label and under the same parent, so it is drawn
    // beneath the text.
    AddRect(plate, {0.86f, 0.5f}, {0.86f, 0.5f}, {240, 90});
    AddImage(plate, "", Color(0.86f, 0.84f, 0.74f, 1.0f), false);
    Text& supply = AddLabel(scene, top, "SupplyText", {0.86f, 0.5f}, {260, 100}, 48);
    supply.color = Color::black();
    ui.coinIcon = coinIcon->handle();
    ui.jewelIcon = jewelIcon->handle();
    ui.coinText = coinText;
    ui.jewelText = jewelText;
    ui.supplyText = &supply;
    ui.topUI = top.handle();

    // Lobby: the battle and boss buttons, and the button closing a list.
    // Below the top bar, at the left.
    GameObject& topLeft =
        Group(scene, panel, "TopLeftUI", {0, 1}, {0, 1}, {340, 220}, {0.0f, 1.0f});
    // The top bar is 150 high, so an offset of -160 leaves a gap of 10 below it.
    topLeft.GetComponent<RectTransform>()->anchoredPosition = {10.0f, -160.0f};
    Button& battle = AddButton(scene, topLeft, "BattleButton", {0.5f, 0.75f}, {300, 90}, "BATTLE",
                               Color(0.75f, 0.2f, 0.15f, 1.0f));
    Button& boss = AddButton(scene, topLeft, "BossButton", {0.5f, 0.25f}, {300, 80}, "BOSS",
                             Color(0.35f, 0.1f, 0.35f, 1.0f));
    // Has the same anchor and size as the battle button, so the two occupy the same spot. It
    // starts hidden for that reason, and showing both at once would stack them.
    Button& closeList = AddButton(scene, topLeft, "ClosePopupButton", {0.5f, 0.75f}, {300, 90}, "X",
                                  Color(0.3f, 0.3f, 0.3f, 1.0f));
    closeList.gameObject().SetActive(false);
    // The labels in the player's language, refreshed with the lobby's texts.
    for (auto [button, key] : {std::pair<Button*, const char*>{&battle, "INFO_TITLE_3"},
                               std::pair<Button*, const char*>{&boss, "BOSS"}}) {
        // "Text" is the child that AddButton creates, so renaming it there would make this lookup
        // fail. The close button is not in the list and keeps its fixed "X".
        GameObject* label = button->gameObject().Find("Text");
        auto& text = label->AddComponent<LocalizedText>();
        text.localizedText = key;
        ui.lobbyLocalizedTexts.push_back(&text);
    }
    battle.gameObject().AddComponent<BattleButton>();
    boss.gameObject().AddComponent<BossButton>();
    // The click handlers hold a handle instead of a reference, so a click that comes after the
    // manager is gone does nothing.
    Handle<UIControlManager> self(&ui);
    battle.onClick.Connect([self] {
        if (UIControlManager* m = self.Live()) m->OnClickBattleButton();
    });
    boss.onClick.Connect([self] {
        if (UIControlManager* m = self.Live()) m->OnClickBossButton();
    });
    ui.battleButton = battle.gameObject().handle();
    ui.bossButton = boss.gameObject().handle();
    ui.closePopupButton = closeList.gameObject().handle();
    ui.topLeftUI = topLeft.handle();

    // Lobby: the buttons that carry the marks.
    GameObject& bottom = Group(scene, panel, "BottomUI", {0, 0}, {1, 0}, {0, 200}, {0.5f, 0.0f});
    auto lobbyButton = [&](const char* name, float anchorX, const char* markName) {
        GameObject& go = scene.CreateGameObject(name, &bottom);
        AddRect(go, {anchorX, 0.5f}, {anchorX, 0.5f}, {180, 160});
        AddImage(go, "", Color(0.2f, 0.3f, 0.2f, 1.0f), false);
        // The mark is a child of the button plate, so it moves and hides with it. Its anchor at
        // 0.9 of a 180 x 160 plate lies 162 across and 144 up, near the top right corner.
        return std::pair<GameObject*, GameObject*>{&go,
                                                   &AddMark(scene, go, markName, {0.9f, 0.9f})};
    };
    auto [training, trainingMark] = lobbyButton("TrainingButton", 0.2f, "TrainingExclamation");
    auto [quest, questMark] = lobbyButton("QuestButton", 0.5f, "QuestExclamation");
    auto [shop, shopMark] = lobbyButton("ShopButton", 0.8f, "ShopExclamation");
    ui.trainingButtonObj = training->handle();
    ui.questButtonObj = quest->handle();
    ui.trainingExclamation = trainingMark->handle();
    ui.questExclamation = questMark->handle();
    ui.shopExclamation = shopMark->handle();
    ui.bottomUI = bottom.handle();

    // The remaining groups hold what later subsystems add.
    ui.topRightGameUI =
        Group(scene, panel, "TopRightGameUI", {1, 1}, {1, 1}, {300, 300}, {1, 1}).handle();
    ui.bottomLeftUI =
        Group(scene, panel, "BottomLeftUI", {0, 0}, {0, 0}, {300, 300}, {0, 0}).handle();
    ui.bottomRightUI =
        Group(scene, panel, "BottomRightUI", {1, 0}, {1, 0}, {300, 300}, {1, 0}).handle();
    // The battle groups use the same corners and sizes as the game groups above, so two that share
    // a corner overlap when both are active.
    ui.topRightBattleUI =
        Group(scene, panel, "TopRightBattleUI", {1, 1}, {1, 1}, {300, 300}, {1, 1}).handle();
    ui.bottomRightBattleUI =
        Group(scene, panel, "BottomRightBattleUI", {1, 0}, {1, 0}, {300, 300}, {1, 0}).handle();
    ui.bottomLeftBattleUI =
        Group(scene, panel, "BottomLeftBattleUI", {0, 0}, {0, 0}, {300, 300}, {0, 0}).handle();

    // A zero-size rect at the panel's centre; it has no graphic and serves only as a position.
    GameObject& createPoint = scene.CreateGameObject("JewelCreatePoint", &panel);
    AddRect(createPoint, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    ui.jewelCreatePoint = createPoint.handle();
}

// Four half-width pieces anchored at the centre: 0 and 2 cover the left half
// (closed at x = 0, open at -D), 1 and 3 the right half (open at +D). The
// front pair (0, 1), drawn above the back pair, carries the title art: one
// illustration on each half and the logo riding on the right piece, which
// is drawn last. The illustrations catch touches while enabled.
void BuildShutter(Scene& scene, GameObject& canvas, UIControlManager& ui) {
    GameObject& shutter = Stretched(scene, "Shutter", &canvas);
    // Each piece is half the canvas plus 2 units wide, measured from the centre line. On a canvas
    // 1080 wide that is 542, so a closed piece reaches 2 units past the screen's side and leaves
    // no gap there.
    const float half = Canvas::Width() * 0.5f;
    GameObject* pieces[4] = {};
    // Creation order is drawing order here: the back pair first, then 0, then 1. Creating piece 1
    // before piece 0 would let the left illustration cover the logo's left part.
    for (int k : {2, 3, 0, 1}) {
        GameObject& piece = scene.CreateGameObject("Area" + std::to_string(k), &shutter);
        const bool left = k % 2 == 0;
        // Left pieces have their pivot on the right edge and right pieces on the left edge, so at
        // x = 0 the inner edges meet at the canvas's centre.
        AddRect(piece, {0.5f, 0.0f}, {0.5f, 1.0f}, {half + 2.0f, 0.0f}, {},
                {left ? 1.0f : 0.0f, 0.5f});
        GameObject& art = Stretched(scene, "Image", &piece);
        // White leaves a picture's own colours unchanged, which the front pair needs for the title
        // art. The back pair gets a plain dark tint.
        AddImage(art, "", k < 2 ? Color::white() : Color(0.16f, 0.2f, 0.14f, 1.0f), true);
        pieces[k] = &piece;
    }
    ui.titleIllustImage1 = &pieces[0]->Find("Image")->AddComponent<TitleIllustImage1>();
    ui.titleIllustImage2 = &pieces[1]->Find("Image")->AddComponent<TitleIllustImage2>();
    GameObject& logo = scene.CreateGameObject("TitleLogo", pieces[1]);
    // Anchored at the left edge of the right piece, which is the screen's centre when the shutter
    // is closed. The logo therefore spans both halves and moves away with the right one.
    AddRect(logo, {0.0f, 0.68f}, {0.0f, 0.68f}, {900, 560});
    AddImage(logo, "", Color::white(), false);
    ui.titleImage = &logo.AddComponent<TitleImage>();
    // Handles are stored by piece number, not by creation order, so even entries of area are left
    // pieces and odd ones are right pieces.
    for (int k = 0; k < 4; ++k) ui.area[k] = pieces[k]->handle();
}

// The title panel holds only the start button.
void BuildTitlePanel(Scene& scene, GameObject& canvas, UIControlManager& ui) {
    GameObject& panel = Stretched(scene, "MainPanel", &canvas, false);
    auto& menu = panel.AddComponent<MainPanel>();
    GameObject& start = scene.CreateGameObject("StartButton", &panel);
    AddRect(start, {0.5f, 0.2f}, {0.5f, 0.2f}, {600, 140});
    AddImage(start, "", Color::white(), true);
    auto& button = start.AddComponent<Button>();
    // As with the lobby's buttons, the handler keeps a handle, so a click after the panel's
    // destruction is ignored.
    Handle<MainPanel> menuHandle(&menu);
    button.onClick.Connect([menuHandle] {
        if (MainPanel* m = menuHandle.Live()) m->OnClickMenu1();
    });
    ui.titleStartImage = &start.AddComponent<TitleStartImage>();
    ui.startButtonObj = start.handle();
    // This handle is to the panel object, not to its MainPanel component; a user such as DumpShell
    // fetches the component from it.
    ui.mainPanel = panel.handle();
}

GameObject* Child(GameObject& canvas, const char* name) {
    return canvas.Find(name);
}

}  // namespace

// The manager gets its own root object, apart from the canvas, so deactivating a panel or the
// canvas does not deactivate the manager. The returned struct only points at the two components
// and does not own them.
ShellCanvas BuildShellCanvas(Scene& scene) {
    ConstructionScope scope(scene);
    ShellCanvas shell;
    GameObject& managerObj = scene.CreateGameObject("UIControlManager");
    shell.ui = &managerObj.AddComponent<UIControlManager>();
    shell.canvas = &Canvas::Create(scene, "Canvas");
    EventSystem::Ensure(scene);
    return shell;
}

// Expects both pointers in the struct to be set; neither is checked.
void BuildScreens(Scene& scene, const ShellCanvas& shell) {
    ConstructionScope scope(scene);
    GameObject& canvas = shell.canvas->gameObject();
    UIControlManager& ui = *shell.ui;
    // The panels are built inactive, as the manager's Init leaves them: it
    // woke before they existed.
    GameObject& battle = Stretched(scene, "BattleBoardPanel", &canvas, false);
    ui.battleBoardPanel = battle.handle();
    BuildHud(scene, canvas, ui);
    BuildShutter(scene, canvas, ui);
    BuildTitlePanel(scene, canvas, ui);
    // The lobby board is built elsewhere and may not exist yet. In that case the manager's handle
    // is left as it was.
    if (GameObject* lobby = Child(canvas, "GameBoardPanel")) ui.gameBoardPanel = lobby->handle();
    // Sorts what exists so far. Children added to the canvas later are not placed by this call, so
    // the order has to be arranged again after them.
    ArrangeShellCanvas(canvas);
}

// Does nothing before the battle board panel exists. The canvas and the world are looked up
// separately, so either may be absent.
void AttachBattleToShell(Scene& scene, const ShellCanvas& shell) {
    UIControlManager& ui = *shell.ui;
    GameObject* board = ui.battleBoardPanel.Live();
    if (!board) return;
    if (GameObject* battleCanvas = scene.Find("BattleCanvas")) AdoptCanvas(*battleCanvas, *board);
    if (GameObject* world = scene.Find("BattleField")) {
        ui.battleWorldRoot = world->handle();
        // The world root is not moved under the panel, so it does not inherit the panel's active
        // state. The state is copied once here to make them agree; later changes have to reach it
        // through battleWorldRoot.
        world->SetActive(board->activeSelf());
    }
}

void AdoptCanvas(GameObject& canvasRoot, GameObject& under) {
    // The parent is set first because the anchors and offsets below are relative to it.
    canvasRoot.SetParent(&under);
    if (auto* rt = canvasRoot.GetComponent<RectTransform>()) {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {0, 0};
        rt->anchoredPosition = {0, 0};
    }
    // Clears any scale the canvas carried as a root, which would otherwise multiply with the scale
    // of its new parent.
    canvasRoot.transform().localScale = Vector3::one();
}

// Moves each named child to the next free front position. The index rises only when a name is
// found, so a missing panel leaves no gap. With children DragIcon, Shutter, GameBoardPanel, the
// board goes to 0 and the shutter to 1, which leaves DragIcon last. Running it again changes
// nothing.
void ArrangeShellCanvas(GameObject& canvas) {
    static constexpr const char* kOrder[] = {"GameBoardPanel", "BattleBoardPanel", "GameUIPanel",
                                             "Shutter",        "MainPanel",        "PopupRoot",
                                             "EffectCanvas"};
    int index = 0;
    for (const char* name : kOrder) {
        for (size_t i = 0; i < canvas.childCount(); ++i) {
            GameObject* child = canvas.GetChild(i);
            if (child->name() != name) continue;
            // Moving a child reorders the list being walked, so the loop stops right after the
            // move. Only the first child with a given name is placed.
            child->SetSiblingIndex(index++);
            break;
        }
    }
}
