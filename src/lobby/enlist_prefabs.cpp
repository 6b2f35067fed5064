/*
 * Builds the enlist button, the remove button and two popups as object trees in code. Each builder
 * creates the root, adds the behaviour, makes the child pictures and texts, and stores them in the
 * behaviour's handles, through which it updates them later. Creation order matters where parts
 * overlap, since later siblings are drawn on top. FillEnlistPopupSlots hands the popup builders to
 * the popup list, while the two buttons are built by direct calls.
 */
#include "lobby/enlist_prefabs.h"

#include "lobby/enlist_button.h"
#include "lobby/rank_unlock_popup.h"
#include "lobby/remove_insignia_button.h"
#include "lobby/remove_insignia_popup.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "shell/localized_text.h"
#include "shell/optional_manager.h"
#include "shell/popup_list.h"
#include "shell/popup_prefabs.h"
#include "shell/sprite_manager.h"

using namespace popup_prefabs;

namespace {
// Sizes and positions are in the units of the parent's layout; the ring's size and x are shared by
// the ring and its shadow, so the two cover each other exactly.
constexpr Vector2 kEnlistSize{420.0f, 170.0f};
constexpr Vector2 kRingSize{140.0f, 140.0f};
// On a 9:16 screen the ring sits at the left, the label at the right
// (SetProgressPos moves them in on narrower screens).
constexpr float kRingX = -125.0f;
// This is the label's starting x. SetProgressPos overwrites it together with the ring's when a
// screen needs another layout.
constexpr float kLabelX = 47.0f;
constexpr Vector2 kRemovePanel{860.0f, 760.0f};
constexpr Vector2 kUnlockPanel{860.0f, 900.0f};

const SpriteManager* Sprites() {
    // The result may be null. The builders then leave the sprite unset, and the button's
    // RefreshLook sets it once the registry exists.
    return OptionalManager<SpriteManager>();
}

Image& Ring(Scene& scene, GameObject& parent, const char* name, Color color) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    Place(go, {kRingX, 0.0f}, kRingSize);
    auto& image = go.AddComponent<Image>();
    if (const SpriteManager* sprites = Sprites()) image.sprite = sprites->enlistNormalSpr;
    image.color = color;
    // The ring and its shadow let touches through, so a tap on them lands on the button's own
    // background.
    image.raycastTarget = false;
    return image;
}
}  // namespace

GameObject& BuildEnlistButton(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("EnlistButton", parent);
    Place(go, {0.0f, 0.0f}, kEnlistSize);
    auto& background = go.AddComponent<Image>();
    if (const SpriteManager* sprites = Sprites()) background.sprite = sprites->enlistGreenSpr;
    // The Button sits on the same object as EnlistButton, because EnlistButton::Start looks for it
    // there to connect the tap.
    go.AddComponent<Button>();
    auto& button = go.AddComponent<EnlistButton>();
    button.backgroundImage = &background;
    // The shadow is made before the ring so that the ring is drawn over it. It keeps its default
    // image type and stays whole while the ring fills.
    Image& shadow = Ring(scene, go, "ProgressShadow", Color(0.0f, 0.0f, 0.0f, 0.45f));
    Image& ring = Ring(scene, go, "Progress", Color::white());
    // The fillAmount written by RefreshProgress has an effect only on a Filled image.
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = 2;  // from the top, clockwise
    ring.fillClockwise = true;
    button.progressShadow = &shadow;
    button.progress = &ring;
    // The text starts empty, as EnlistButton writes it in Start and in every Update.
    Text& label = Label(scene, go, "EnlistText", "", {kLabelX, 0.0f}, {300.0f, 150.0f}, 44);
    button.enlistText = &label;
    return go;
}

GameObject& BuildRemoveInsigniaButton(Scene& scene, GameObject* parent) {
    GameObject& go = scene.CreateGameObject("RemoveInsigniaButton", parent);
    Place(go, {0.0f, 0.0f}, {130.0f, 130.0f});
    go.AddComponent<Image>().sprite = "button_gray";
    go.AddComponent<Button>();
    go.AddComponent<RemoveInsigniaButton>();
    Label(scene, go, "Text", "-", {0.0f, 0.0f}, {130.0f, 130.0f}, 72);
    return go;
}

GameObject& BuildRemoveInsigniaPopup(Scene& scene, GameObject* parent) {
    GameObject& panel = Panel(scene, parent, "RemoveInsigniaPopup", kRemovePanel);
    auto& popup = panel.AddComponent<RemoveInsigniaPopup>();
    // The picture and the description are created blank; the popup reaches them through these two
    // handles to fill them.
    popup.insigniaImage = &Picture(scene, panel, "InsigniaImage", "", {0, 170}, {240, 240});
    popup.descText = &Label(scene, panel, "DescText", "", {0, -70}, {760, 160}, 46);
    // The taps go through a handle, so one that arrives after the popup is destroyed finds nothing
    // to call.
    Handle<RemoveInsigniaPopup> self(&popup);
    // Yes and No are 380 apart and 320 wide, which leaves a gap of 60 between them and takes 700
    // of the panel's 860.
    Button& yes =
        LabelButton(scene, panel, "YesButton", "Yes", {-190, -270}, {320, 130}, "button_yellow");
    yes.gameObject().AddComponent<ButtonBase>();
    yes.onClick.Connect(panel, [self] {
        if (RemoveInsigniaPopup* p = self.Live()) p->OnClickYes();
    });
    Button& no =
        LabelButton(scene, panel, "NoButton", "No", {190, -270}, {320, 130}, "button_gray");
    no.gameObject().AddComponent<ButtonBase>();
    no.onClick.Connect(panel, [self] {
        if (RemoveInsigniaPopup* p = self.Live()) p->OnClickNo();
    });
    return panel;
}

GameObject& BuildRankUnlockPopup(Scene& scene, GameObject* parent) {
    GameObject& panel = Panel(scene, parent, "RankUnlockPopup", kUnlockPanel);
    auto& popup = panel.AddComponent<RankUnlockPopup>();
    // The larger glow, 480, is made first and the smaller, 400, second, so the smaller lies on
    // top. The popup's radialImages list has the same order, with index 0 the larger.
    for (int i = 0; i < 2; ++i) {
        const float size = i == 0 ? 480.0f : 400.0f;
        Image& glow =
            Picture(scene, panel, i == 0 ? "Radial0" : "Radial1", "", {0, 90}, {size, size});
        popup.radialImages.push_back(&glow);
    }
    // The background picture, 320, and the insignia, 260, share the glows' centre and follow them
    // in creation, so each smaller picture lies over the larger ones.
    popup.bgImage = &Picture(scene, panel, "BgImage", "", {0, 90}, {320, 320});
    popup.rankImage = &Picture(scene, panel, "RankImage", "", {0, 90}, {260, 260});
    popup.rankDesc = &Label(scene, panel, "RankDesc", "", {0, -170}, {760, 120}, 56);
    Button& ok = LabelButton(scene, panel, "OKButton", "OK", {0, -340}, {420, 130}, "button_green");
    ok.gameObject().AddComponent<ButtonBase>();
    // The caption may be missing, so it is tested first. The OK given above is the starting text,
    // and LocalizedText holds the key for the translated one.
    if (Text* caption = ButtonLabel(ok))
        caption->gameObject().AddComponent<LocalizedText>().localizedText = "COMMON_OK";
    Handle<RankUnlockPopup> self(&popup);
    ok.onClick.Connect(panel, [self] {
        if (RankUnlockPopup* p = self.Live()) p->OnClickOK();
    });
    return panel;
}

void FillEnlistPopupSlots(PopupList& list) {
    // The builder functions are stored and not called, so filling the slots creates no popup. The
    // enum value is the slot's index, and other slots are left as they were.
    list.popupPrefabs[static_cast<size_t>(PopupType::RemoveInsigniaPopup)] =
        BuildRemoveInsigniaPopup;
    list.popupPrefabs[static_cast<size_t>(PopupType::RankUnlockPopup)] = BuildRankUnlockPopup;
}
