/*
 * Builds overlay panels out of canvas objects at run time and turns their button clicks into
 * callbacks. The ad and the purchase dialog each put a view component on their root canvas, which
 * holds the caller's callbacks and reports how the panel ended once. Their buttons reach that view
 * through a handle, so a click that comes after the view is gone does nothing. Both refuse a
 * second request while one is up, whereas the services screen replaces its old panel with the new
 * one.
 */
#include "platform/sdk/canvas_overlays.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/sdk/debug_console.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {
// The shade is 60% black, so the game stays visible behind a dialog; the ad background has full
// alpha and hides it.
const Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
const Color kAdBackground{0.08f, 0.09f, 0.12f, 1.0f};
const Color kPanel{0.93f, 0.93f, 0.9f, 1.0f};
const Color kButton{0.25f, 0.45f, 0.25f, 1.0f};
const Color kButtonQuiet{0.45f, 0.45f, 0.45f, 1.0f};

// Both anchors sit on one point of the parent, so the element keeps the given size whatever the
// parent's size is. Anchor {0.5, 1} with position {0, -100} means 100 units below the middle of
// the parent's top edge.
GameObject& Element(Scene& scene, const std::string& name, GameObject& parent, Vector2 anchor,
                    Vector2 position, Vector2 size) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
}

GameObject& FullScreen(Scene& scene, const std::string& name, GameObject& parent, Color colour) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    go.AddComponent<RectTransform>().StretchToParent();
    auto& image = go.AddComponent<Image>();
    image.color = colour;
    image.raycastTarget = true;  // nothing beneath takes the taps
    return go;
}

// Returns the text component itself so that callers can go on changing it: the ad keeps the
// countdown's address, and the services screen alters the alignment.
Text& Label(Scene& scene, const std::string& name, GameObject& parent, const std::string& text,
            int size, Color colour, Vector2 anchor = {0.5f, 0.5f}, Vector2 position = {},
            Vector2 box = {900, 120}) {
    GameObject& go = Element(scene, name, parent, anchor, position, box);
    auto& t = go.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = colour;
    return t;
}

// The image sits on the button's own object and the caption on a stretched child, so the caption
// area follows the button's size.
Button& MakeButton(Scene& scene, const std::string& name, GameObject& parent,
                   const std::string& text, Vector2 anchor, Vector2 position, Vector2 size,
                   Color colour) {
    GameObject& go = Element(scene, name, parent, anchor, position, size);
    go.AddComponent<Image>().color = colour;
    auto& button = go.AddComponent<Button>();
    GameObject& label = scene.CreateGameObject("Label", &go);
    label.AddComponent<RectTransform>().StretchToParent();
    auto& t = label.AddComponent<Text>();
    t.text = text;
    t.fontSize = 52;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = Color::white();
    return button;
}

Canvas& Root(Scene& scene, const std::string& name, int order) {
    Canvas& canvas = Canvas::Create(scene, name);
    canvas.renderMode = RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = order;
    return canvas;
}

// An object already marked destroyed counts as gone, so a panel on its way out does not block the
// next one.
bool Showing(const Handle<GameObject>& h) {
    GameObject* go = h.Get();
    return go && !go->destroyed();
}

// Counts the ad down on unscaled time (the game may have stopped its own)
// and closes it. An overlay destroyed from outside still closes its ad.
class AdOverlayView final : public Behaviour {
  public:
    AdOverlay::Viewer viewer;
    AdFormat format = AdFormat::Interstitial;
    float remaining = 0;
    // Belongs to a label under the same root. It is null until Present has built that label, and
    // Show does nothing while it is.
    Text* countdown = nullptr;

    void Start() override { Show(); }
    // Reaching zero reports finished once and leaves the ad up until Close or destruction. Closing
    // with time left reports closed without finished, so closed alone does not mean the ad ran to
    // its end.
    void Update() override {
        if (finished_ || closed_) return;
        remaining -= Time::unscaledDeltaTime();
        if (remaining <= 0) {
            remaining = 0;
            finished_ = true;
            if (viewer.finished) viewer.finished();
        }
        Show();
    }
    // Can fire several times, before or after the countdown ends; a click does not close the ad.
    void Click() {
        if (!closed_ && viewer.clicked) viewer.clicked();
    }
    // The flag is set before the callback and before Destroy, so neither a nested Close nor
    // OnDestroy reports closed again. The callback runs while the overlay still stands, so a
    // Present made inside it is refused.
    void Close() {
        if (closed_) return;
        closed_ = true;
        if (viewer.closed) viewer.closed();
        gameObject().scene().Destroy(&gameObject());
    }
    void OnDestroy() override {
        if (!closed_) {
            closed_ = true;
            if (viewer.closed) viewer.closed();
        }
    }

  private:
    // Rounds up, so 4.98 seconds left reads 5 and 0.1 reads 1. A count of 0 is not shown, because
    // finished_ switches the text in the same Update.
    void Show() {
        if (!countdown) return;
        const int seconds = static_cast<int>(std::ceil(remaining));
        if (format == AdFormat::Rewarded) {
            countdown->text =
                finished_ ? "Reward earned: close the ad" : "Reward in " + std::to_string(seconds);
        } else {
            countdown->text =
                finished_ ? "You may close the ad" : "Ad ends in " + std::to_string(seconds);
        }
    }
    bool finished_ = false;
    bool closed_ = false;
};

class DialogView final : public Behaviour {
  public:
    std::function<void(bool)> answer;
    // The first answer wins: answered_ is set before the callback, so a second click or the
    // OnDestroy that follows cannot answer again.
    void Answer(bool buy) {
        if (answered_) return;
        answered_ = true;
        if (answer) answer(buy);
        gameObject().scene().Destroy(&gameObject());
    }
    void OnDestroy() override {
        // Gone without an answer (a scene change): a cancel.
        if (!answered_) {
            answered_ = true;
            if (answer) answer(false);
        }
    }

  private:
    bool answered_ = false;
};
}  // namespace

// A refused ad returns false and none of the viewer's callbacks run. After true, closed is
// reported once, by the button or by destruction.
bool CanvasAdOverlay::Present(AdFormat format, Viewer viewer) {
    if (Showing(current_)) return false;
    Canvas& canvas = Root(scene_, "AdOverlay", kSortingOrder);
    GameObject& root = canvas.gameObject();
    GameObject& background = FullScreen(scene_, "Background", root, kAdBackground);
    auto& view = root.AddComponent<AdOverlayView>();
    view.viewer = std::move(viewer);
    view.format = format;
    view.remaining = format == AdFormat::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
    Label(scene_, "Title", root, "Advertisement", 96, Color::white(), {0.5f, 0.5f}, {0, 200});
    Label(scene_, "Body", root, "Trevanta is better with friends.", 54, Color(0.8f, 0.8f, 0.8f),
          {0.5f, 0.5f}, {0, 40});
    view.countdown = &Label(scene_, "Countdown", root, "", 60, Color(1.0f, 0.92f, 0.4f),
                            {0.5f, 0.5f}, {0, -160});
    Handle<AdOverlayView> handle(&view);
    background.AddComponent<Button>().onClick.Connect(background, [handle] {
        if (auto* v = handle.Get()) v->Click();
    });
    Button& close = MakeButton(scene_, "CloseButton", root, "Close", {1.0f, 1.0f}, {-170, -110},
                               {260, 120}, kButtonQuiet);
    close.onClick.Connect(close.gameObject(), [handle] {
        if (auto* v = handle.Get()) v->Close();
    });
    current_ = root.handle();
    return true;
}

// On false the answer is never called, so the caller has to deal with the refusal. On true it is
// called once: true for Buy, false for Cancel or for a dialog destroyed unanswered.
bool CanvasPurchaseDialog::Ask(const std::string& productId, const std::string& buyText,
                               std::function<void(bool)> answer) {
    if (Showing(current_)) return false;
    Canvas& canvas = Root(scene_, "PurchaseDialog", kSortingOrder);
    GameObject& root = canvas.gameObject();
    FullScreen(scene_, "Dimmer", root, kShade);
    auto& view = root.AddComponent<DialogView>();
    view.answer = std::move(answer);
    GameObject& panel = Element(scene_, "Panel", root, {0.5f, 0.5f}, {}, {900, 620});
    panel.AddComponent<Image>().color = kPanel;
    Label(scene_, "Title", panel, "Purchase", 72, Color(0.15f, 0.15f, 0.15f), {0.5f, 1.0f},
          {0, -100});
    Label(scene_, "Product", panel, productId, 44, Color(0.3f, 0.3f, 0.3f), {0.5f, 1.0f},
          {0, -210});
    Handle<DialogView> handle(&view);
    Button& buy = MakeButton(scene_, "BuyButton", panel, buyText, {0.5f, 0.0f}, {-200, 120},
                             {360, 140}, kButton);
    buy.onClick.Connect(buy.gameObject(), [handle] {
        if (auto* v = handle.Get()) v->Answer(true);
    });
    Button& cancel = MakeButton(scene_, "CancelButton", panel, "Cancel", {0.5f, 0.0f}, {200, 120},
                                {360, 140}, kButtonQuiet);
    cancel.onClick.Connect(cancel.gameObject(), [handle] {
        if (auto* v = handle.Get()) v->Answer(false);
    });
    current_ = root.handle();
    return true;
}

void CanvasServicesScreen::Show(const std::string& title, const std::vector<std::string>& lines) {
    if (GameObject* old = current_.Get(); old && !old->destroyed()) scene_.Destroy(old);
    Canvas& canvas = Root(scene_, "ServicesScreen", kSortingOrder);
    GameObject& root = canvas.gameObject();
    FullScreen(scene_, "Dimmer", root, kShade);
    GameObject& panel = Element(scene_, "Panel", root, {0.5f, 0.5f}, {}, {960, 1500});
    panel.AddComponent<Image>().color = kPanel;
    Label(scene_, "Title", panel, title, 72, Color(0.15f, 0.15f, 0.15f), {0.5f, 1.0f}, {0, -90});
    std::string body;
    // Puts line breaks between entries only: "a" and "b" give "a\nb". Empty entries at the front
    // add nothing, so a list of empty texts also ends up as "Nothing yet".
    for (const auto& l : lines) body += (body.empty() ? "" : "\n") + l;
    if (body.empty()) body = "Nothing yet";
    Text& text = Label(scene_, "Lines", panel, body, 44, Color(0.2f, 0.2f, 0.2f), {0.5f, 0.5f},
                       {0, 20}, {860, 1100});
    text.alignment = TextAnchor::UpperLeft;
    text.richText = false;  // names and ids are shown as they are
    Button& close = MakeButton(scene_, "CloseButton", panel, "Close", {0.5f, 0.0f}, {0, 110},
                               {360, 140}, kButtonQuiet);
    Handle<GameObject> rootHandle = root.handle();
    // Works through the root's handle and the root's own scene, so the handler does not need this
    // screen object to be alive.
    close.onClick.Connect(close.gameObject(), [rootHandle] {
        if (GameObject* r = rootHandle.Get(); r && !r->destroyed()) r->scene().Destroy(r);
    });
    current_ = rootHandle;
}

// The action names are read once, so an action added later has no button until the panel is built
// again. The buttons keep the console's address, so the console has to outlive the panel.
GameObject* BuildDebugConsolePanel(Scene& scene, DebugConsole& console) {
    if (!console.shown()) return nullptr;
    // One below the ad, 31999 against 32000, so the ad, the purchase dialog and the services
    // screen all cover the debug buttons.
    Canvas& canvas = Root(scene, "DebugConsole", CanvasAdOverlay::kSortingOrder - 1);
    GameObject& root = canvas.gameObject();
    GameObject& list = Element(scene, "List", root, {0.0f, 1.0f}, {300, -960}, {560, 1500});
    list.AddComponent<Image>().color = Color(0, 0, 0, 0.75f);
    // Buttons run downwards in steps of 130: 700, 570, 440. At 110 high, that leaves 20 units
    // between neighbours.
    float y = 700;
    for (const auto& name : console.actionNames()) {
        Button& b =
            MakeButton(scene, name, list, name, {0.5f, 0.5f}, {0, y}, {520, 110}, kButtonQuiet);
        DebugConsole* c = &console;
        // The name is captured by copy because the loop's reference is gone by the time the button
        // is clicked.
        b.onClick.Connect(b.gameObject(), [c, name] { c->Run(name); });
        y -= 130;
    }
    // The list starts hidden. The toggle hangs on the root and not on the list, or hiding the list
    // would also hide the button that brings it back.
    list.SetActive(false);
    Button& toggle = MakeButton(scene, "Toggle", root, "DEBUG", {0.0f, 1.0f}, {110, -60},
                                {200, 100}, Color(0.6f, 0.1f, 0.1f));
    Handle<GameObject> listHandle = list.handle();
    toggle.onClick.Connect(toggle.gameObject(), [listHandle] {
        if (GameObject* l = listHandle.Get()) l->SetActive(!l->activeSelf());
    });
    return &root;
}
