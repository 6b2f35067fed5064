/*
 * Builds the shell's popup templates, the popup layer that opens them, and the script command that
 * opens one by hand. BuildPopupManager creates the root and its dimmer, has each folder put its
 * builders into the PopupList, then hands list, root and dimmer to the PopupManager. A builder
 * runs only when a popup of its type is instantiated: it makes the panel, adds the popup component
 * and stores handles to the parts in its fields. Clicks reach the popup through handles.
 */
#include "shell/popup_scene.h"

#include <cstdint>
#include <string>

#include "battle/result_popup_prefabs.h"
#include "lobby/enlist_prefabs.h"
#include "lobby/stage_select_scene.h"
#include "platform/automation/script_commands.h"
#include "platform/core/scene.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "shell/button_base.h"
#include "shell/common_buy_confirm_gif_popup.h"
#include "shell/common_popup.h"
#include "shell/common_unlock_popup.h"
#include "shell/popup_list.h"
#include "shell/popup_manager.h"
#include "shell/popup_prefabs.h"
#include "shell/quit_popup.h"

using namespace popup_prefabs;

namespace {
// BindClose places the close button by this size, so a panel that uses BindClose must be built
// with it.
constexpr Vector2 kPanel{860.0f, 900.0f};

// The builders call this last, so the close button lies over the other parts. It does meet the
// title: the title reaches x = 380 and the button starts at 320, but labels take no touches.
template <class P>
void BindClose(Scene& scene, GameObject& panel, P& popup) {
    // The click holds a handle, not a reference, so one that arrives after the popup is destroyed
    // finds nothing and does nothing.
    Handle<P> self(&popup);
    CloseButton(scene, panel, kPanel).onClick.Connect(panel, [self] {
        if (P* p = self.Live()) p->OnClickClose();
    });
}

GameObject& BuildCommonPopup(Scene& scene, GameObject* parent) {
    GameObject& panel = Panel(scene, parent, "CommonPopup", kPanel);
    auto& popup = panel.AddComponent<CommonPopup>();
    // Created before the labels and the button, so that it is drawn behind them.
    GameObject& radial = scene.CreateGameObject("RadialRoot", &panel);
    radial.AddComponent<RectTransform>().sizeDelta = {700.0f, 700.0f};
    radial.AddComponent<Image>().color = Color(1.0f, 1.0f, 0.6f, 0.25f);
    // Starts hidden; the popup reaches it through radialRootObj to show it.
    radial.SetActive(false);
    popup.radialRootObj = radial.handle();
    popup.titleText = &Label(scene, panel, "TitleText", "Notice", {0, 350}, {760, 100}, 60);
    popup.descText = &Label(scene, panel, "DescText", "", {0, 60}, {760, 420}, 44);
    Button& button =
        LabelButton(scene, panel, "Button", "OK", {0, -330}, {420, 130}, "button_green");
    button.gameObject().AddComponent<ButtonBase>();
    // No click is bound to this button here, unlike the close button; the popup gets it as a
    // field.
    popup.button = &button;
    popup.buttonText = ButtonLabel(button);
    BindClose(scene, panel, popup);
    return panel;
}

GameObject& BuildCommonUnlockPopup(Scene& scene, GameObject* parent) {
    GameObject& panel = Panel(scene, parent, "CommonUnlockPopup", kPanel);
    auto& popup = panel.AddComponent<CommonUnlockPopup>();
    // The parts share the centre (0, 80) and shrink in the order they are made: glows of 460 and
    // 380, background 320, picture 260. Later siblings are drawn on top, so another order would
    // cover the smaller ones.
    for (int i = 0; i < 2; ++i) {
        Image& glow = Picture(scene, panel, i == 0 ? "Radial0" : "Radial1", "", {0, 80},
                              {i == 0 ? 460.0f : 380.0f, i == 0 ? 460.0f : 380.0f});
        // Order matters to whoever reads the list: index 0 is the larger glow, index 1 the
        // smaller.
        popup.radialImages.push_back(&glow);
    }
    popup.bgImage = &Picture(scene, panel, "BgImage", "", {0, 80}, {320, 320});
    popup.unlockImage = &Picture(scene, panel, "UnlockImage", "", {0, 80}, {260, 260});
    popup.titleText = &Label(scene, panel, "TitleText", "Unlocked", {0, 360}, {760, 100}, 60);
    popup.descText = &Label(scene, panel, "DescText", "", {0, -170}, {760, 160}, 44);
    Button& button =
        LabelButton(scene, panel, "Button", "OK", {0, -340}, {420, 130}, "button_green");
    button.gameObject().AddComponent<ButtonBase>();
    popup.button = &button;
    popup.buttonText = ButtonLabel(button);
    BindClose(scene, panel, popup);
    return panel;
}

// Shared by both purchase popups. P needs the fields filled here and an OnClickClose; the panel
// must be made with kPanel's size.
template <class P>
P& BuildBuyConfirmParts(Scene& scene, GameObject& panel) {
    auto& popup = panel.AddComponent<P>();
    popup.titleText = &Label(scene, panel, "TitleText", "Purchase", {0, 360}, {760, 100}, 60);
    popup.iconImage = &Picture(scene, panel, "IconImage", "icon_jewel", {0, 140}, {240, 240});
    popup.descText = &Label(scene, panel, "DescText", "", {0, -70}, {760, 180}, 44);
    popup.inappCautionText =
        &Label(scene, panel, "InappCautionText", "Purchases are charged to your store account.",
               {0, -210}, {760, 80}, 30);
    Button& button = LabelButton(scene, panel, "Button", "", {0, -340}, {420, 130}, "button_green");
    button.gameObject().AddComponent<ButtonBase>();
    popup.button = &button;
    // The button's own label serves as the price, which is why it is built with an empty text.
    popup.priceText = ButtonLabel(button);
    // A child of the button, so its position counts from the button's centre: from -190 to -110,
    // 20 units inside the left edge at -210.
    popup.buttonIconImage =
        &Picture(scene, button.gameObject(), "ButtonIconImage", "icon_jewel", {-150, 0}, {80, 80});
    BindClose(scene, panel, popup);
    return popup;
}

GameObject& BuildCommonBuyConfirmPopup(Scene& scene, GameObject* parent) {
    GameObject& panel = Panel(scene, parent, "CommonBuyConfirmPopup", kPanel);
    BuildBuyConfirmParts<CommonBuyConfirmPopup>(scene, panel);
    return panel;
}

GameObject& BuildCommonBuyConfirmGifPopup(Scene& scene, GameObject* parent) {
    GameObject& panel = Panel(scene, parent, "CommonBuyConfirmGifPopup", kPanel);
    auto& popup = BuildBuyConfirmParts<CommonBuyConfirmGifPopup>(scene, panel);
    // Found by the name BuildBuyConfirmParts gives it; a rename there must be made here too. The
    // animator sits on the icon's own object, beside its Image.
    GameObject* icon = panel.Find("IconImage");
    auto& animator = icon->AddComponent<Animator>();
    animator.controller = "rank_gif";
    popup.animator = &animator;
    return panel;
}

// Lower than kPanel, so BindClose would put the close button too high: 390 above the centre, while
// this panel ends at 280. The size passed below gives 220.
GameObject& BuildQuitPopup(Scene& scene, GameObject* parent) {
    GameObject& panel = Panel(scene, parent, "QuitPopup", {860, 560});
    auto& popup = panel.AddComponent<QuitPopup>();
    Label(scene, panel, "DescText", "Leave the game?", {0, 90}, {760, 160}, 52);
    Button& quit =
        LabelButton(scene, panel, "QuitButton", "Quit", {0, -160}, {420, 130}, "button_yellow");
    quit.gameObject().AddComponent<ButtonBase>();
    Handle<QuitPopup> self(&popup);
    quit.onClick.Connect(panel, [self] {
        if (QuitPopup* p = self.Live()) p->OnClickQuit();
    });
    Handle<QuitPopup> closeSelf(&popup);
    CloseButton(scene, panel, {860, 560}).onClick.Connect(panel, [closeSelf] {
        if (QuitPopup* p = closeSelf.Live()) p->OnClickClose();
    });
    return panel;
}
}  // namespace

void FillShellPopupSlots(PopupList& list) {
    // The slot index is the enum's value, which must stay below PopupList::kSlots as the array
    // access is unchecked. A slot filled twice keeps the later builder.
    auto set = [&list](PopupType type, PopupList::Builder builder) {
        list.popupPrefabs[static_cast<size_t>(type)] = std::move(builder);
    };
    set(PopupType::CommonPopup, BuildCommonPopup);
    set(PopupType::CommonUnlockPopup, BuildCommonUnlockPopup);
    set(PopupType::CommonBuyConfirmPopup, BuildCommonBuyConfirmPopup);
    set(PopupType::CommonBuyConfirmGifPopup, BuildCommonBuyConfirmGifPopup);
    set(PopupType::QuitPopup, BuildQuitPopup);
}

PopupManager& BuildPopupManager(Scene& scene, GameObject& canvas) {
    // Lives until the return, so the manager's handles are filled while the scope is still open.
    ConstructionScope scope(scene);
    GameObject& root = scene.CreateGameObject("PopupRoot", &canvas);
    auto& rt = root.AddComponent<RectTransform>();
    // Anchored to the parent's corners with no extra size, the root follows the canvas at any
    // resolution; the dimmer does the same within the root.
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.sizeDelta = {0.0f, 0.0f};
    // Made inactive, as no popup is open yet. It shares the root with the popups, so ShowPopup can
    // move it to the end and then the new popup after it, leaving it between the newest and the
    // rest.
    GameObject& dim = scene.CreateGameObject("Background", &root, false);
    auto& drt = dim.AddComponent<RectTransform>();
    drt.anchorMin = {0.0f, 0.0f};
    drt.anchorMax = {1.0f, 1.0f};
    drt.sizeDelta = {0.0f, 0.0f};
    // The dimmer catches the touches meant for what lies beneath it.
    dim.AddComponent<Image>().color = Color(0.0f, 0.0f, 0.0f, 0.6f);
    auto& list = root.AddComponent<PopupList>();
    // The table is filled before the manager is handed it; a type that no folder fills makes
    // ShowPopup log an error and return null.
    FillShellPopupSlots(list);
    FillBattlePopupSlots(list);
    FillEnlistPopupSlots(list);
    FillLobbyPopupSlots(list);
    auto& manager = root.AddComponent<PopupManager>();
    manager.popupList = &list;
    manager.popupRoot = root.handle();
    manager.background = dim.handle();
    return manager;
}

void RegisterPopupCommands(ScriptCommands& commands) {
    using Args = ScriptCommands::Args;
    commands.Add(
        "popup", "a popup type (name or number 0 to 32)", 1,
        [&commands](const Args& a, std::string& error) {
            long long number = -1;
            PopupType popupType{};
            // A number is tried before a name. Values beyond 32 bits are refused, since 4294967297
            // would be cut down to 1 and open another popup; 70 passes and is left to ShowPopup.
            if (ScriptCommands::ParseInt(a[0], number)) {
                // Out of the table too: ShowPopup answers for it.
                if (number < INT32_MIN || number > INT32_MAX) return false;
                popupType = static_cast<PopupType>(number);
            } else if (auto named = ParseEnum<PopupType>(a[0])) {
                popupType = *named;
            } else {
                error = "popup: no popup type " + a[0];
                return false;
            }
            PopupManager* popups = PopupManager::Instance();
            // False both when there is no manager and when ShowPopup returns null. The command
            // still succeeds, and the printed "opened" tells the script.
            const bool opened = popups && popups->ShowPopup(popupType) != nullptr;
            const std::string_view name = ToString(popupType);
            // A value without a name is printed as the number that was typed.
            nlohmann::json type =
                name.empty() ? nlohmann::json(number) : nlohmann::json(std::string(name));
            commands.Print(nlohmann::json{{"popup", {{"type", type}, {"opened", opened}}}});
            return true;
        });
}
