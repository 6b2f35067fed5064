/*
 * Plays pointer and key input through a test harness and compares what the event system delivers
 * with exact sequences. Tests build canvas elements, attach components that append to a shared
 * list or to a per-frame log, then press, move and release; the harness runs the frames, so
 * handlers have fired before the checks. Ray hits are also queried directly. Because whole
 * sequences are compared, a changed order or one extra event fails a test even when the end state
 * is right.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {
using Events = std::vector<std::string>;

// Takes every pointer event and notes "name:Event".
struct Recorder : Behaviour,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerExitHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler {
    // Borrowed, not owned. Several components may append to one list, which keeps the order of
    // events across objects.
    Events* out;
    explicit Recorder(Events* o) : out(o) {}
    void Note(const char* e) { out->push_back(name() + ":" + e); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("endDrag"); }
    void OnDrop(PointerEventData&) override { Note("drop"); }
};

// Only a drop target.
struct DropTarget : Behaviour, IDropHandler {
    Events* out;
    explicit DropTarget(Events* o) : out(o) {}
    // A null handle is written as "none", so a missing pointerDrag fails the comparison instead of
    // crashing. Item dropped on Cell gives "Cell:drop Item".
    void OnDrop(PointerEventData& e) override {
        GameObject* dragged = e.pointerDrag.Get();
        out->push_back(name() + ":drop " + (dragged ? dragged->name() : "none"));
    }
};

// Notes the pointer and back-key state each frame, as the battle polls it.
struct Probe : Behaviour {
    std::vector<std::string> frames;
    // Four fixed places: press edge, held, release edge, back-key edge, with '-' for false. The
    // frame of a press gives "DH--", a later frame with the button still down "-H--", the frame of
    // the release "--U-".
    void Update() override {
        std::string s;
        s += Input::GetMouseButtonDown(0) ? "D" : "-";
        s += Input::GetMouseButton(0) ? "H" : "-";
        s += Input::GetMouseButtonUp(0) ? "U" : "-";
        s += Input::GetKeyDown(KeyCode::Escape) ? "B" : "-";
        frames.push_back(s);
    }
};

// Leaves out entries equal to the whole string and keeps the order of the rest. Probe frames have
// the same type, so it can strip idle "----" frames too.
Events Without(const Events& events, const std::string& drop) {
    Events out;
    for (const auto& e : events) {
        if (e != drop) out.push_back(e);
    }
    return out;
}
}  // namespace

class EventSystemTest : public UiTest {
  protected:
    // Empty at the start of each test, as the framework builds a new fixture object per test. It
    // is destroyed before the base part of the fixture, so no handler may write to it after that.
    Events ev;
};

TEST_F(EventSystemTest, TopmostTargetUnderDimmerAndBlockingGroups) {
    // Lobby button under a full-screen dimmer, a popup with its own button above.
    FullScreen("Lobby");
    Element("BattleButton", h.Find("Canvas/Lobby"), {540, 300}, {300, 120});
    FullScreen("Dimmer");
    auto& popup = Element("Popup", nullptr, {540, 960}, {800, 600});
    // Positions count from the parent's bottom left corner: 140 + 700 and 660 + 500 give the
    // canvas point (840, 1160) used below.
    Element("Close", &popup.gameObject(), {700, 500}, {80, 80});
    const Vector2 onBattle = Px({540, 300});
    const Vector2 onClose = Px({840, 1160});  // popup spans 140..940 x 660..1260
    const Vector2 onPopup = Px({300, 800});

    struct Case {
        const char* what;
        std::function<void()> change;
        Vector2 at;
        const char* want;
    };
    // Reuses the object's group if it has one, so a later case changes the group an earlier case
    // made. The path has to name an existing object.
    auto group = [&](const char* path) -> CanvasGroup& {
        GameObject* go = h.Find(path);
        auto* g = go->GetComponent<CanvasGroup>();
        return g ? *g : go->AddComponent<CanvasGroup>();
    };
    // The cases run in order on one scene and their changes add up, so they cannot be shuffled.
    // For example, the fourth case sets blocksRaycasts to false on the popup's group and the fifth
    // merely disables that group: the flag is still false, yet the popup's button is hit again.
    const Case cases[] = {
        {"the dimmer covers the lobby", [] {}, onBattle, "Canvas/Dimmer"},
        {"the popup's button is on top", [] {}, onClose, "Canvas/Popup/Close"},
        {"the popup's own image", [] {}, onPopup, "Canvas/Popup"},
        {"a popup group that lets rays through leaves the dimmer",
         [&] { group("Canvas/Popup").blocksRaycasts = false; }, onClose, "Canvas/Dimmer"},
        {"a disabled group counts for nothing", [&] { group("Canvas/Popup").SetEnabled(false); },
         onClose, "Canvas/Popup/Close"},
        {"dimmer without raycast target",
         [&] { h.Find("Canvas/Dimmer")->GetComponent<Image>()->raycastTarget = false; }, onBattle,
         "Canvas/Lobby/BattleButton"},
        {"dimmer image disabled",
         [&] {
             auto* img = h.Find("Canvas/Dimmer")->GetComponent<Image>();
             // Undoes the previous case, so that the disabled component is the one reason left for
             // the ray to pass the dimmer.
             img->raycastTarget = true;
             img->SetEnabled(false);
         },
         onBattle, "Canvas/Lobby/BattleButton"},
        {"dimmer inactive, its image back on",
         [&] {
             h.Find("Canvas/Dimmer")->GetComponent<Image>()->SetEnabled(true);
             h.Find("Canvas/Dimmer")->SetActive(false);
         },
         onBattle, "Canvas/Lobby/BattleButton"},
        {"a lobby group that lets rays through leaves the lobby's own image out too",
         [&] { group("Canvas/Lobby").blocksRaycasts = false; }, onBattle, ""},
        {"the dimmer moved to the front covers the popup",
         [&] {
             // Inactive since an earlier case, so it has to come back before its new place can
             // matter. As last sibling it lies above the popup, which would otherwise take this
             // ray.
             h.Find("Canvas/Dimmer")->SetActive(true);
             h.Find("Canvas/Dimmer")->SetAsLastSibling();
         },
         onClose, "Canvas/Dimmer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        GameObject* hit = EventSystem::Raycast(h.scene(), c.at);
        EXPECT_EQ(hit ? hit->Path() : std::string(), c.want);
    }
}

TEST_F(EventSystemTest, LabelsAndMasksDoNotCatchTaps) {
    auto& back = Element("Back", nullptr, {540, 960}, {400, 400});
    // Covers Back exactly, as (200, 200) is the middle of its 400 x 400 parent. The ray must pass
    // the text and return the element behind it.
    auto& label = Element("Label", &back.gameObject(), {200, 200}, {400, 400}, false);
    label.gameObject().AddComponent<Text>().text = "HELLO";
    GameObject* hit = EventSystem::Raycast(h.scene(), Px({540, 960}));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "Back");

    // A row scrolled out of its masked viewport cannot be tapped.
    auto& viewport = Element("Viewport", nullptr, {540, 500}, {400, 200});
    viewport.gameObject().AddComponent<RectMask2D>();
    // The viewport spans y 400..600, so a local centre of 300 puts this row at 650..750, wholly
    // outside the mask.
    Element("Row", &viewport.gameObject(), {200, 300}, {400, 100});  // above the viewport
    hit = EventSystem::Raycast(h.scene(), Px({540, 650}));
    EXPECT_TRUE(hit == nullptr || hit->name() != "Row");
    Element("Visible", &viewport.gameObject(), {200, 100}, {400, 100});
    hit = EventSystem::Raycast(h.scene(), Px({540, 500}));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "Visible");
}

TEST_F(EventSystemTest, TapSendsDownUpClick) {
    auto& item = Element("Item", nullptr, {300, 300}, {200, 200});
    item.gameObject().AddComponent<Recorder>(&ev);
    h.PressAt(300, 300);
    EXPECT_EQ(ev, (Events{"Item:down"}));
    h.MoveTo(309, 300);  // under the 10 px threshold
    h.ReleaseAt(309, 300);
    EXPECT_EQ(ev, (Events{"Item:down", "Item:up", "Item:click"}));
}

TEST_F(EventSystemTest, DragPastThresholdSendsUpThenDropThenEndDragAndNoClick) {
    auto& item = Element("Item", nullptr, {300, 300}, {200, 200});
    item.gameObject().AddComponent<Recorder>(&ev);
    auto& cell = Element("Cell", nullptr, {800, 300}, {200, 200});
    cell.gameObject().AddComponent<DropTarget>(&ev);

    h.PressAt(300, 300);
    h.MoveTo(309, 300);
    EXPECT_EQ(ev, (Events{"Item:down"})) << "9 px is not a drag";
    // Exactly 10 px starts the drag, so the threshold is inclusive. One frame sends both beginDrag
    // and the first drag.
    h.MoveTo(310, 300);
    EXPECT_EQ(ev, (Events{"Item:down", "Item:beginDrag", "Item:drag"}));
    // The item spans x 200..400, so this move also leaves it, and exit is sent before that frame's
    // drag.
    h.MoveTo(600, 300);
    h.Step();  // no move, no drag event
    h.MoveTo(800, 300);
    h.ReleaseAt(800, 300);
    // On release the dragged item gets up first, then the cell gets the drop, then the item gets
    // endDrag. A drop handler therefore runs before the drag is closed.
    EXPECT_EQ(ev, (Events{"Item:down", "Item:beginDrag", "Item:drag", "Item:exit", "Item:drag",
                          "Item:drag", "Item:up", "Cell:drop Item", "Item:endDrag"}));
    // Dragged away and back: released on the item itself, still no click.
    ev.clear();
    h.PressAt(300, 300);
    h.MoveTo(300, 500);
    h.MoveTo(300, 300);
    h.ReleaseAt(300, 300);
    // Drag and exit are filtered out to check the order of the rest. The item is its own drop
    // target here, as Recorder takes drops too.
    EXPECT_EQ(Without(Without(ev, "Item:drag"), "Item:exit"),
              (Events{"Item:down", "Item:beginDrag", "Item:up", "Item:drop", "Item:endDrag"}));
}

TEST_F(EventSystemTest, DropGoesToTheNearestDropHandlerAboveTheElementUnderThePointer) {
    auto& item = Element("Item", nullptr, {300, 300}, {200, 200});
    item.gameObject().AddComponent<Recorder>(&ev);
    auto& cell = Element("Cell", nullptr, {800, 300}, {200, 200});
    cell.gameObject().AddComponent<DropTarget>(&ev);
    // The piece inside the cell takes the ray; the cell above it takes the drop.
    Element("Piece", &cell.gameObject(), {100, 100}, {150, 150});
    h.Swipe(300, 300, 800, 300);
    // Checking just the last two entries keeps the test independent of how many drag events the
    // swipe sends.
    EXPECT_EQ(ev.back(), "Item:endDrag");
    EXPECT_EQ(ev[ev.size() - 2], "Cell:drop Item");
}

TEST_F(EventSystemTest, ReleaseOverNothingEndsTheDragWithoutDrop) {
    auto& item = Element("Item", nullptr, {300, 300}, {200, 200});
    item.gameObject().AddComponent<Recorder>(&ev);
    h.PressAt(300, 300);
    h.MoveTo(320, 300);
    h.MoveTo(900, 1500);
    h.ReleaseAt(900, 1500);
    EXPECT_EQ(ev, (Events{"Item:down", "Item:beginDrag", "Item:drag", "Item:exit", "Item:drag",
                          "Item:up", "Item:endDrag"}));
}

TEST_F(EventSystemTest, FocusLostMidDragEndsTheDragWithoutDropOrClick) {
    auto& item = Element("Item", nullptr, {300, 300}, {200, 200});
    item.gameObject().AddComponent<Recorder>(&ev);
    auto& cell = Element("Cell", nullptr, {800, 300}, {200, 200});
    cell.gameObject().AddComponent<DropTarget>(&ev);
    auto& probe = h.scene().CreateGameObject("Probe").AddComponent<Probe>();

    h.PressAt(300, 300);
    // One jump both leaves the item and passes the threshold, so exit comes before beginDrag,
    // unlike a drag that begins while still on the item.
    h.MoveTo(800, 300);  // over the cell
    // The pointer is over a willing drop target at this moment, and still the cell must get
    // nothing: the drag closes with up and endDrag alone.
    h.LoseFocus();
    EXPECT_EQ(ev, (Events{"Item:down", "Item:exit", "Item:beginDrag", "Item:drag", "Item:up",
                          "Item:endDrag"}));
    // The battle sees the release in the frame that lost focus.
    EXPECT_EQ(probe.frames.back(), "--U-");
    // A release arriving afterwards does nothing more.
    h.ReleaseAt(800, 300);
    EXPECT_EQ(ev.size(), 6u);
    EXPECT_FALSE(EventSystem::current()->pointerPressed());
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameTarget) {
    auto& a = Element("A", nullptr, {300, 300}, {100, 100});
    a.gameObject().AddComponent<Recorder>(&ev);
    // A release that stays within the threshold is still a tap on A.
    h.PressAt(300, 300);
    h.ReleaseAt(305, 305);  // within 10 px, still on A
    EXPECT_EQ(ev, (Events{"A:down", "A:up", "A:click"}));

    ev.clear();
    auto& plain = Element("Plain", nullptr, {700, 700}, {100, 100});
    auto& button = plain.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Connect([&] { ++clicks; });
    auto& other = Element("Other", nullptr, {700, 900}, {100, 100});
    Button& otherButton = other.gameObject().AddComponent<Button>();
    // Both buttons raise the same counter, so zero shows that neither the pressed nor the released
    // one was clicked.
    otherButton.onClick.Connect([&] { ++clicks; });
    h.PressAt(700, 700);
    h.MoveTo(700, 900);
    h.ReleaseAt(700, 900);  // no drag handler: no drag, but not the pressed button either
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ButtonClickListenersRunInOrderAndRespectInteractable) {
    auto& rt = Element("Button", nullptr, {540, 960}, {300, 100});
    auto& button = rt.gameObject().AddComponent<Button>();
    Events calls;
    button.onClick.Connect([&] { calls.push_back("first"); });
    button.onClick.Connect([&] { calls.push_back("second"); });
    int downs = 0, ups = 0;
    button.onPointerDown.Connect([&] { ++downs; });
    button.onPointerUp.Connect([&] { ++ups; });
    // Nothing here assigns targetGraphic; the button has picked up the Image on its own object.
    EXPECT_EQ(button.targetGraphic.Get(), rt.gameObject().GetComponent<Image>());

    EXPECT_TRUE(h.Tap("Canvas/Button"));
    EXPECT_EQ(calls, (Events{"first", "second"}));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    auto& group = rt.gameObject().AddComponent<CanvasGroup>();
    const Case blockers[] = {
        {"not interactable", [&](bool on) { button.interactable = !on; }},
        {"group not interactable", [&](bool on) { group.interactable = !on; }},
        {"button disabled", [&](bool on) { button.SetEnabled(!on); }},
    };
    for (const auto& c : blockers) {
        SCOPED_TRACE(c.what);
        calls.clear();
        c.set(true);
        h.Tap("Canvas/Button");
        // A direct call goes past the pointer path, so the button itself has to refuse while it is
        // blocked.
        button.Click();
        EXPECT_TRUE(calls.empty());
        c.set(false);
        h.Tap("Canvas/Button");
        EXPECT_EQ(calls.size(), 2u);
    }
    // A listener may switch the target graphic; the button keeps working.
    auto& other = rt.gameObject().AddComponent<Text>();
    // A third listener that adds nothing to calls, so the tap below still leaves two entries. It
    // replaces the handle while the click is being delivered.
    button.onClick.Connect([&] { button.targetGraphic = Handle<Graphic>(&other); });
    calls.clear();
    h.Tap("Canvas/Button");
    EXPECT_EQ(button.targetGraphic.Get(), &other);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(EventSystemTest, DraggingAButtonsScrollListCancelsItsClick) {
    auto& view = Element("List", nullptr, {540, 960}, {600, 400});
    view.gameObject().AddComponent<RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    GameObject& content = h.scene().CreateGameObject("Content", &view.gameObject());
    auto& crt = content.AddComponent<RectTransform>();
    // Anchored to the view's top edge over its full width, with the pivot at the top. The view
    // spans y 760..1160, so content 1200 high hangs from 1160 down to -40.
    crt.anchorMin = {0.0f, 1.0f};
    crt.anchorMax = {1.0f, 1.0f};
    crt.pivot = {0.5f, 1.0f};
    crt.sizeDelta = {0.0f, 1200.0f};
    scroll.content = Handle<RectTransform>(&crt);
    // Content bottom at -40 plus 1100 puts the centre at y 1060, so the row spans 960..1160.
    auto& row = Element("Row", &content, {300, 1100}, {600, 200});  // the top row
    int clicks = 0, ups = 0;
    auto& button = row.gameObject().AddComponent<Button>();
    button.onClick.Connect([&] { ++clicks; });
    button.onPointerUp.Connect([&] { ++ups; });

    EXPECT_TRUE(h.Tap("Canvas/List/Content/Row"));
    EXPECT_EQ(clicks, 1);
    // Press on the row, drag the list up by 60: the list scrolls, the button
    // gets its pointer-up when the drag takes over, and the release, still on
    // the row, clicks nothing.
    const Vector2 start = row.ScreenCenter();
    h.PressAt(start.x, start.y);
    h.MoveTo(start.x, start.y + 20);
    EXPECT_EQ(ups, 2);
    h.MoveTo(start.x, start.y + 60);
    // Makes sure the release lands on the row, as otherwise the missing click would prove nothing.
    // Scrolled by 60 - 20 = 40, the row now spans 1000..1200, cut by the mask at 1160, and the
    // pointer is at y 1120.
    ASSERT_EQ(EventSystem::Raycast(h.scene(), {start.x, start.y + 60}), &row.gameObject());
    h.ReleaseAt(start.x, start.y + 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ups, 2);
    // The list follows the finger from where the drag began (20 px in).
    EXPECT_NEAR(scroll.scrollOffset(), 40.0f, 0.01f);
}

TEST_F(EventSystemTest, PointerStateEdgesLastOneFrame) {
    auto& probe = h.scene().CreateGameObject("Probe").AddComponent<Probe>();
    h.PressAt(100, 100);
    h.Step();
    h.MoveTo(200, 200);
    EXPECT_EQ(Input::mousePosition, (Vector3{200, 200, 0}));
    h.ReleaseAt(250, 260);
    h.Step();
    // One frame for each harness call: press, idle, move, release, idle. Held turns off in the
    // same frame in which the release edge shows.
    EXPECT_EQ(probe.frames, (std::vector<std::string>{"DH--", "-H--", "-H--", "--U-", "----"}));
    EXPECT_EQ(Input::mousePosition, (Vector3{250, 260, 0}));

    // A press and a release queued together still take two frames.
    probe.frames.clear();
    InputEvents::PushPointerDown(10, 10);
    // Both events are waiting before any frame runs. The release is kept back for the next frame;
    // if one frame took both, polling code would never see the button held.
    InputEvents::PushPointerUp(10, 10);
    h.Step(3);
    EXPECT_EQ(probe.frames, (std::vector<std::string>{"DH--", "--U-", "----"}));
}

TEST_F(EventSystemTest, BackKeyIsTrueInExactlyTheFrameAfterThePress) {
    auto& probe = h.scene().CreateGameObject("Probe").AddComponent<Probe>();
    h.Step();
    InputEvents::PushKeyDown(KeyCode::Escape);
    EXPECT_EQ(probe.frames, (std::vector<std::string>{"----"}));
    h.Step(3);
    // One idle frame, the edge, then two frames without it although no release was pushed; GetKey
    // below still reports the key as held.
    EXPECT_EQ(probe.frames, (std::vector<std::string>{"----", "---B", "----", "----"}));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));

    // The harness's back key: down, up, and a second press is a new edge.
    probe.frames.clear();
    InputEvents::PushKeyUp(KeyCode::Escape);
    h.Step();
    h.KeyBack();
    h.KeyBack();
    EXPECT_EQ(probe.frames, (std::vector<std::string>{"----", "---B", "----", "---B", "----"}));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(EventSystemTest, BadInputIsDroppedWithALogLine) {
    auto& probe = h.scene().CreateGameObject("Probe").AddComponent<Probe>();
    h.Step();
    InputEvents::PushPointerDown(std::nanf(""), 3);
    InputEvents::PushKeyDown(static_cast<KeyCode>(999));
    // Both events are refused when pushed, not when a frame reads the queue: nothing is pending
    // and two log lines are there already.
    EXPECT_EQ(InputEvents::pending(), 0u);
    EXPECT_EQ(h.LogCount("dropped"), 2u);
    // A release with no press, and a second press, change nothing harmful.
    h.ReleaseAt(5, 5);
    h.PressAt(5, 5);
    // The button is already held, so this press is logged and gives no second edge.
    h.PressAt(50, 50);
    EXPECT_TRUE(h.LogContains("second press"));
    EXPECT_TRUE(Input::GetMouseButton(0));
    h.ReleaseAt(50, 50);
    // With idle frames removed, an edge from the stray release or the second press would stand out
    // as an extra entry.
    EXPECT_EQ(Without(probe.frames, "----"), (std::vector<std::string>{"DH--", "-H--", "--U-"}));
}

TEST_F(EventSystemTest, OneEventSystemServes) {
    // Made before the other one, so it stays current; the second logs that it is idle and must
    // send no events of its own.
    EventSystem& first = EventSystem::Ensure(h.scene());
    auto& second = h.scene().CreateGameObject("Second").AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), &first);
    EXPECT_TRUE(h.LogContains("stays idle"));
    (void)second;
    auto& item = Element("Item", nullptr, {300, 300}, {200, 200});
    item.gameObject().AddComponent<Recorder>(&ev);
    h.Tap("Canvas/Item");
    EXPECT_EQ(ev, (Events{"Item:down", "Item:up", "Item:click"}));  // once, not twice
}

TEST_F(EventSystemTest, HitTestHonoursRotationAndScale) {
    // A bar 200 x 40 turned 30 degrees anticlockwise about its centre.
    auto& bar = Element("Bar", nullptr, {540, 960}, {200, 40});
    bar.transform().localRotation = 30.0f;
    // A point 80 units along the turned bar is about (609.3, 1000), within the half length of 100.
    // Its mirror at y 920 lies 80 x sin 60, about 69 units, off the bar's axis, beyond the half
    // height of 20, so turning the wrong way would fail.
    const float c = std::cos(30.0f * Mathf::Deg2Rad), s = std::sin(30.0f * Mathf::Deg2Rad);
    GameObject* along = EventSystem::Raycast(h.scene(), Px({540 + 80 * c, 960 + 80 * s}));
    GameObject* mirrored = EventSystem::Raycast(h.scene(), Px({540 + 80 * c, 960 - 80 * s}));
    EXPECT_EQ(along, &bar.gameObject());
    EXPECT_EQ(mirrored, nullptr);

    // A popup opening from scale 0 over a button: the button takes taps until
    // the popup has a size; the popup's children are no more hittable than it.
    auto& button = Element("Button", nullptr, {300, 300}, {300, 300});
    auto& popup = Element("Popup", nullptr, {300, 300}, {400, 400});
    Element("Close", &popup.gameObject(), {200, 200}, {100, 100});
    popup.transform().localScale = {0.0f, 0.0f, 1.0f};
    EXPECT_EQ(EventSystem::Raycast(h.scene(), Px({300, 300})), &button.gameObject());
    popup.transform().localScale = {0.5f, 0.5f, 1.0f};
    // An empty name stands for no hit. At half size the popup spans x 200..400 and Close 275..325,
    // so 300 hits Close, 390 the popup, and 410 the button behind, which spans 150..450.
    auto nameAt = [&](float x, float y) {
        GameObject* g = EventSystem::Raycast(h.scene(), Px({x, y}));
        return g ? g->name() : std::string();
    };
    EXPECT_EQ(nameAt(300, 300), "Close");
    EXPECT_EQ(nameAt(300 + 90, 300), "Popup");
    EXPECT_EQ(nameAt(300 + 110, 300), "Button");
}
