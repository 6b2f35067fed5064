// The canvas keeps its roots, elements and last layout while the scene's
// uiVersion stands. World objects (the battle's balls and effects) come and
// go without moving it; every change the interface can see must move it, and
// the next frame must then lay out as a fresh walk would.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

// The root canvases by a walk of the whole scene, as the canvas finds them.
void WalkRoots(const GameObject& o, std::vector<Canvas*>& out) {
    // An inactive object hides its whole branch. The walk also ends at a root canvas, since a
    // canvas below it is nested, but it goes on through a disabled canvas to the children.
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas()) {
        out.push_back(c);
        return;
    }
    for (const auto& child : o.children()) WalkRoots(*child, out);
}
std::vector<Canvas*> WalkedRoots(const Scene& scene) {
    std::vector<Canvas*> out;
    for (const auto& root : scene.roots()) WalkRoots(*root, out);
    // Stable, so canvases of equal sortingOrder stay in hierarchy order; a plain sort could swap
    // them and break the comparison.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

// After a layout walk every active element stands at its anchor reference in
// its parent's rect (none below an object without a rect) plus its
// anchoredPosition; an element the walk missed keeps an older place.
void ExpectLaidOut(const GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (const auto* rt = o.GetComponent<RectTransform>()) {
        Vector2 ref{};
        // The parent is read without a null check, so callers start below a canvas, not at an
        // object at the top of the scene. Under a parent without a rect the reference stays (0,
        // 0): Leaf, below Plain, must stand at its own (10, 20).
        if (const auto* up = o.parent()->GetComponent<RectTransform>()) {
            const Rect pr = up->rect();
            // The pivot picks the point between the two anchors. With both anchors at 0 this is
            // the parent's lower left corner: Panel, at 600 on a canvas whose rect starts at y
            // -960, gets a local y of -360.
            const float fx = rt->anchorMin.x + (rt->anchorMax.x - rt->anchorMin.x) * rt->pivot.x;
            const float fy = rt->anchorMin.y + (rt->anchorMax.y - rt->anchorMin.y) * rt->pivot.y;
            ref = {pr.x + pr.width * fx, pr.y + pr.height * fy};
        }
        SCOPED_TRACE(o.Path());
        EXPECT_NEAR(o.transform().localPosition.x, ref.x + rt->anchoredPosition.x, 1e-3f);
        EXPECT_NEAR(o.transform().localPosition.y, ref.y + rt->anchoredPosition.y, 1e-3f);
    }
    for (const auto& child : o.children()) ExpectLaidOut(*child);
}

// Builds one scene with both sides in it: elements nested through a plain object, a grid, a canvas
// held by a world object, and world objects with no interface part below them. A case then has to
// change just one thing.
class UiVersionTest : public UiTest {
  public:
    // For the cases.
    Scene& S() { return h.scene(); }
    RectTransform* panel = nullptr;  // on the canvas
    GameObject* plain = nullptr;     // below the panel, no rect
    RectTransform* leaf = nullptr;   // below the plain object
    RectTransform* sheet = nullptr;  // on the canvas, a grid of three cells
    GridLayoutGroup* grid = nullptr;
    GameObject* holder = nullptr;  // a world object holding a root canvas
    Canvas* inner = nullptr;
    RectTransform* badge = nullptr;  // on the inner canvas
    GameObject* field = nullptr;     // world objects: balls with trails
    std::vector<GameObject*> balls;
    GameObject* crate = nullptr;  // an empty world object
    Canvas* top = nullptr;        // a root canvas after all of them

    // Finds the cell by its current place among the sheet's children, so after a reorder the same
    // index names another cell. The index must be below the number of children.
    RectTransform& Cell(size_t i) const {
        return *sheet->gameObject().GetChild(i)->GetComponent<RectTransform>();
    }

    void SetUp() override {
        UiTest::SetUp();
        panel = &Element("Panel", nullptr, {400, 600}, {300, 200}, false);
        plain = &S().CreateGameObject("Plain", &panel->gameObject());
        // Its parent has no rect, so a layout or a version check that stopped at plain objects
        // would miss this element.
        leaf = &Element("Leaf", plain, {10, 20}, {40, 40});
        sheet = &Element("Sheet", nullptr, {540, 1200}, {400, 400}, false);
        grid = &sheet->gameObject().AddComponent<GridLayoutGroup>();
        for (int i = 0; i < 3; ++i) Element("Cell", &sheet->gameObject(), {0, 0}, {10, 10});
        holder = &S().CreateGameObject("Holder");
        inner = &Canvas::Create(S(), "Inner", holder);
        badge = &Element("Badge", &inner->gameObject(), {100, 100}, {50, 50});
        field = &S().CreateGameObject("Field");
        for (int i = 0; i < 4; ++i) {
            GameObject& ball = S().CreateGameObject("Ball", field);
            ball.AddComponent<SpriteRenderer>();
            S().CreateGameObject("Trail", &ball).AddComponent<SpriteRenderer>();
            balls.push_back(&ball);
        }
        // Left inactive so that a case has a ball to activate.
        balls[3]->SetActive(false);
        crate = &S().CreateGameObject("Crate");
        // Created after Holder so that Inner is not the last root canvas; moving Holder to the end
        // then changes the order of the roots.
        top = &Canvas::Create(S(), "Top");
        // Clean frames: the later ones skip the layout walk.
        h.Step(5);
    }

    // Compares the kept roots with the walked ones, then checks places below each walked root. It
    // starts at the canvas's children because a canvas at the top has no parent rect to be
    // measured in.
    void ExpectFresh() {
        EXPECT_EQ(Canvas::RootCanvases(S()), WalkedRoots(S()));
        for (const auto& root : S().roots()) {
            std::vector<Canvas*> roots;
            WalkRoots(*root, roots);
            for (Canvas* c : roots) {
                for (const auto& child : c->gameObject().children()) ExpectLaidOut(*child);
            }
        }
    }
};

struct Case {
    // Also becomes part of the test's name through CaseName, so two cases must differ in more than
    // punctuation.
    const char* name;
    bool seen;  // whether the interface can see it
    // Done before two clean frames: what the change then brings into view.
    std::function<void(UiVersionTest&)> prepare;
    std::function<void(UiVersionTest&)> change;
    std::function<void(UiVersionTest&)> check;  // beside the fresh-walk checks
};

// Lets a case leave a step out; calling an empty std::function instead would throw.
void Nothing(UiVersionTest&) {}

std::vector<Case> Cases() {
    using T = UiVersionTest;
    // The functions take the fixture as a parameter because this list is also built while the
    // tests are being counted and named, before a fixture exists.
    return {
        // World objects that hold and lie under no UI part.
        {"a ball deactivated", false, Nothing, [](T& t) { t.balls[0]->SetActive(false); }, Nothing},
        {"a ball activated", false, Nothing, [](T& t) { t.balls[3]->SetActive(true); }, Nothing},
        {"a ball created", false, Nothing,
         [](T& t) { t.S().CreateGameObject("Ball", t.field).AddComponent<SpriteRenderer>(); },
         Nothing},
        {"a ball destroyed and freed", false, Nothing, [](T& t) { t.S().Destroy(t.balls[1]); },
         Nothing},
        {"a sprite disabled", false, Nothing,
         [](T& t) { t.balls[0]->GetComponent<SpriteRenderer>()->SetEnabled(false); }, Nothing},
        {"a sprite added", false, Nothing,
         [](T& t) { t.balls[0]->GetChild(0)->AddComponent<SpriteRenderer>(); }, Nothing},
        {"a sprite destroyed and freed", false, Nothing,
         [](T& t) { t.S().Destroy(t.balls[0]->GetComponent<SpriteRenderer>()); }, Nothing},
        {"a ball moved to another world object", false, Nothing,
         [](T& t) { t.balls[0]->SetParent(t.crate); }, Nothing},
        {"a ball made a root", false, Nothing, [](T& t) { t.balls[0]->SetParent(nullptr); },
         Nothing},
        {"a ball reordered", false, Nothing, [](T& t) { t.balls[2]->SetAsFirstSibling(); },
         Nothing},
        {"the field moved first among the roots", false, Nothing,
         [](T& t) { t.field->SetAsFirstSibling(); }, Nothing},
        {"a ball's handles reissued", false, Nothing,
         [](T& t) { t.S().ReissueHandles(*t.balls[0]); }, Nothing},

        // Elements and what lies below them.
        {"an element activated after a change while inactive", true,
         [](T& t) {
             // The leaf was laid out at (10, 20) and gets its new place while inactive, so the two
             // clean frames pass it by. If the activation went unseen, it would stay at (10, 20)
             // instead of moving to (70, 80).
             t.leaf->gameObject().SetActive(false);
             t.leaf->anchoredPosition = {70, 80};
         },
         [](T& t) { t.leaf->gameObject().SetActive(true); }, Nothing},
        {"an element deactivated", true, Nothing,
         [](T& t) { t.leaf->gameObject().SetActive(false); }, Nothing},
        {"a plain object below an element activated", true,
         [](T& t) {
             // Plain has no rect of its own, yet activating it brings the leaf back into the
             // layout, so what lies around an object counts, not just its own components.
             t.plain->SetActive(false);
             t.leaf->anchoredPosition = {70, 80};
         },
         [](T& t) { t.plain->SetActive(true); }, Nothing},
        {"a plain object below an element deactivated", true, Nothing,
         [](T& t) { t.plain->SetActive(false); }, Nothing},
        {"an element created below a plain object", true, Nothing,
         [](T& t) {
             // With no rect on the parent, the new element must end up at exactly (30, 40) in
             // local space.
             auto& rt = t.S().CreateGameObject("Late", t.plain).AddComponent<RectTransform>();
             rt.anchoredPosition = {30, 40};
         },
         Nothing},
        {"a plain object created below an element", true, Nothing,
         [](T& t) { t.S().CreateGameObject("Empty", &t.panel->gameObject()); }, Nothing},
        {"a sprite added to a plain object below an element", true, Nothing,
         [](T& t) { t.plain->AddComponent<SpriteRenderer>(); }, Nothing},
        {"an image disabled on an element", true, Nothing,
         [](T& t) { t.leaf->GetComponent<Image>()->SetEnabled(false); }, Nothing},
        {"an element reordered", true, Nothing,
         [](T& t) { t.Cell(2).gameObject().SetAsFirstSibling(); }, Nothing},
        {"an element's handles reissued", true, Nothing,
         [](T& t) { t.S().ReissueHandles(t.panel->gameObject()); }, Nothing},
        {"an element destroyed and freed", true, Nothing,
         [](T& t) { t.S().Destroy(&t.leaf->gameObject()); }, Nothing},
        {"a rect added to a plain object below an element", true, Nothing,
         [](T& t) { t.plain->AddComponent<RectTransform>(); }, Nothing},
        {"a rect destroyed and freed", true, Nothing, [](T& t) { t.S().Destroy(t.leaf); }, Nothing},

        // Across the boundary between the interface and the world.
        {"a world object moved below an element", true, Nothing,
         [](T& t) { t.crate->SetParent(t.plain); }, Nothing},
        {"an element moved out to a world object", true, Nothing,
         [](T& t) {
             // The new anchoredPosition is there to expose a kept list of elements that still
             // holds the leaf: such a list would move it to (1, 2).
             t.leaf->gameObject().SetParent(t.crate);
             t.leaf->anchoredPosition = {1, 2};
         },
         [](T& t) {
             // No canvas lays it out there: it keeps the local place it had.
             const Vector3& local = t.leaf->transform().localPosition;
             EXPECT_NEAR(local.x, 10.0f, 1e-3f);
             EXPECT_NEAR(local.y, 20.0f, 1e-3f);
         }},
        {"a panel moved out to a world object", true, Nothing,
         [](T& t) {
             // Here the leaf leaves the canvas with its ancestor, so the layout must drop the
             // whole branch and not just the object that was moved.
             t.panel->gameObject().SetParent(t.crate);
             t.leaf->anchoredPosition = {1, 2};
         },
         [](T& t) {
             const Vector3& local = t.leaf->transform().localPosition;
             EXPECT_NEAR(local.x, 10.0f, 1e-3f);
             EXPECT_NEAR(local.y, 20.0f, 1e-3f);
         }},

        // Canvases, and world objects holding them.
        {"a canvas's world holder activated after a change while inactive", true,
         [](T& t) {
             // The badge's local y is 100 - 960 = -860 and stays so while the holder is inactive.
             // After the activation it must become 300 - 960 = -660, which takes a new layout
             // walk.
             t.holder->SetActive(false);
             t.badge->anchoredPosition = {300, 300};
         },
         [](T& t) { t.holder->SetActive(true); }, Nothing},
        {"a canvas's world holder deactivated", true, Nothing,
         [](T& t) { t.holder->SetActive(false); }, Nothing},
        {"a canvas's world holder reordered", true, Nothing,
         [](T& t) { t.holder->SetAsLastSibling(); },
         [](T& t) { EXPECT_EQ(Canvas::RootCanvases(t.S()).back(), t.inner); }},
        {"a canvas's world holder moved below another world object", true, Nothing,
         [](T& t) {
             // Crate stands before Top among the roots, so the new parent alone would leave the
             // canvas order as it was. Moving Crate to the end puts Inner behind Top.
             t.holder->SetParent(t.crate);
             t.crate->SetAsLastSibling();
         },
         [](T& t) { EXPECT_EQ(Canvas::RootCanvases(t.S()).back(), t.inner); }},
        {"a canvas's world holder destroyed and freed", true, Nothing,
         [](T& t) { t.S().Destroy(t.holder); }, Nothing},
        {"a world object holding a canvas created", true, Nothing,
         [](T& t) {
             GameObject& o = t.S().CreateGameObject("Shelf");
             Canvas::Create(t.S(), "ShelfCanvas", &o);
         },
         Nothing},
        {"a rect added to a canvas's world holder", true, Nothing,
         [](T& t) { t.holder->AddComponent<RectTransform>(); },
         [](T& t) { EXPECT_FALSE(t.inner->isRootCanvas()); }},
        {"a canvas disabled", true, Nothing, [](T& t) { t.inner->SetEnabled(false); }, Nothing},
        {"a canvas enabled after a change while disabled", true,
         [](T& t) {
             // The object stays active here; it is the canvas that drops out of the roots, and the
             // badge's new place must wait until it is enabled again.
             t.inner->SetEnabled(false);
             t.badge->anchoredPosition = {300, 300};
         },
         [](T& t) { t.inner->SetEnabled(true); }, Nothing},
        {"a canvas destroyed and freed", true, Nothing, [](T& t) { t.S().Destroy(t.inner); },
         Nothing},
        {"a canvas added to a world object", true, Nothing,
         [](T& t) { t.crate->AddComponent<Canvas>(); }, Nothing},

        // Grids.
        {"a grid added to an element", true, Nothing,
         [](T& t) { t.panel->gameObject().AddComponent<GridLayoutGroup>(); }, Nothing},
        {"a grid disabled", true, Nothing,
         [](T& t) {
             // Disabled first, then the cell is placed by hand: a grid that the layout still ran
             // would write its own place over (5, 5).
             t.grid->SetEnabled(false);
             t.Cell(0).anchoredPosition = {5, 5};
         },
         [](T& t) {
             // The extra parentheses keep the macro from splitting its arguments at the comma
             // inside the braces.
             EXPECT_EQ(t.Cell(0).anchoredPosition, (Vector2{5, 5}));
         }},
        {"a grid destroyed and freed", true, Nothing,
         [](T& t) {
             // The grid is freed only in the coming frame, so the layout must already leave it out
             // while it is destroyed but still in memory.
             t.S().Destroy(t.grid);
             t.Cell(0).anchoredPosition = {5, 5};
         },
         [](T& t) {
             EXPECT_EQ(t.Cell(0).anchoredPosition, (Vector2{5, 5}));
         }},
        {"a grid added to a world object", true, Nothing,
         [](T& t) { t.crate->AddComponent<GridLayoutGroup>(); }, Nothing},
    };
}

// The parameter is an index into Cases(), and each test looks its case up in a newly built list.
class UiVersionCaseTest : public UiVersionTest, public ::testing::WithParamInterface<size_t> {};

std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
    std::string name = Cases()[info.param].name;
    for (char& c : name) {
        // Test names may hold only letters, digits and underscores. The cast matters because
        // isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

}  // namespace

TEST_P(UiVersionCaseTest, MovesOnlyWhereTheInterfaceCanSeeAndLaysOutAsAFreshWalk) {
    const Case c = Cases()[GetParam()];
    c.prepare(*this);
    // Takes up whatever prepare moved, so that the versions read next stand still and the layout
    // is clean when the change comes.
    h.Step(2);
    const uint64_t ui = S().uiVersion();
    const uint64_t hierarchy = S().hierarchyVersion();
    c.change(*this);
    EXPECT_NE(S().hierarchyVersion(), hierarchy);  // every change is still one
    // Tests both directions: a seen change must move the version, and an unseen one must leave it,
    // or the world's churn would cost a layout walk.
    EXPECT_EQ(S().uiVersion() != ui, c.seen);
    const uint64_t afterChange = S().uiVersion();
    h.Step(1);
    if (!c.seen) {
        // Nor does the frame move it, freeing included: the world's churn
        // leaves the canvas's cache as it was.
        EXPECT_EQ(S().uiVersion(), afterChange);
    }
    ExpectFresh();
    c.check(*this);
    // By now the layout may be running from what it kept, so a wrong cache that the first frame
    // hid would show here.
    h.Step(3);
    ExpectFresh();
    c.check(*this);
}

// The range ends before Cases().size(), so a case added to the list becomes a test without a
// change here.
INSTANTIATE_TEST_SUITE_P(Changes, UiVersionCaseTest, ::testing::Range<size_t>(0, Cases().size()),
                         CaseName);

TEST_F(UiVersionTest, ALayoutChangeAfterWorldChurnFramesIsLaidOut) {
    // Frames with balls coming and going, as in a battle.
    const uint64_t ui = S().uiVersion();
    for (int frame = 0; frame < 6; ++frame) {
        // Balls 0 to 2 start active and ball 3 inactive, so each frame has some going and some
        // coming.
        for (GameObject* b : balls) b->SetActive(!b->activeSelf());
        // Frames 0, 2 and 4 destroy the oldest trail while each frame adds one, so there is a
        // child 0 to take each time; the single trail grows to four.
        if (frame % 2 == 0) S().Destroy(balls[0]->GetChild(0));
        S().CreateGameObject("Trail", balls[0]).AddComponent<SpriteRenderer>();
        h.Step(1);
    }
    EXPECT_EQ(S().uiVersion(), ui);
    // Writing anchoredPosition does not move uiVersion, as checked below, so the layout must
    // notice these two by another way, even in a frame where the balls change as well.
    leaf->anchoredPosition = {-15, 25};
    badge->anchoredPosition = {200, 250};
    for (GameObject* b : balls) b->SetActive(!b->activeSelf());
    h.Step(1);
    EXPECT_EQ(S().uiVersion(), ui);
    ExpectFresh();
    EXPECT_NEAR(leaf->transform().localPosition.x, -15.0f, 1e-3f);
    // The badge hangs from the lower left corner of a canvas 1920 high, whose rect starts at -960
    // about its centre.
    EXPECT_NEAR(badge->transform().localPosition.y, 250.0f - 960.0f, 1e-3f);
}

TEST_F(UiVersionTest, TheHolderOfACanvasIsSeenWhileTheCanvasLiesBelowIt) {
    // The parts' counts follow the canvas as it moves and as its parts go.
    // The holder is moved, which (unlike its activation) reaches none of
    // the objects below it.
    GameObject& shelf = S().CreateGameObject("Shelf");
    // Moves the holder away and back to the top, so the next step finds it under the same parent.
    // The version is read inside, which keeps the step's own change out of the answer.
    auto holderSeen = [&] {
        const uint64_t ui = S().uiVersion();
        holder->SetParent(&shelf);
        holder->SetParent(nullptr);
        return S().uiVersion() != ui;
    };
    // Taken now because a later step destroys the canvas component, while the object it sat on
    // lives on.
    GameObject& canvasObject = inner->gameObject();
    struct Step {
        const char* what;
        std::function<void()> apply;
        bool seen;
    };
    // The steps build on each other, so their order matters. The interface parts go one by one,
    // canvas, badge and rect, and the holder stops being seen only when the last is gone; a grid
    // then makes it seen again.
    const Step steps[] = {
        {"holding it", [] {}, true},
        {"moved out to the top", [&] { canvasObject.SetParent(nullptr); }, false},
        {"moved back", [&] { canvasObject.SetParent(holder); }, true},
        {"moved one deeper",
         [&] {
             // The canvas goes into Crate while that is still outside the holder, so moving Crate
             // must bring in the parts below it, not just its own.
             canvasObject.SetParent(crate);
             crate->SetParent(holder);
         },
         true},
        {"its canvas destroyed", [&] { S().Destroy(inner); }, true},  // the rects stay
        {"its element destroyed", [&] { S().Destroy(&badge->gameObject()); }, true},
        {"its rect destroyed too", [&] { S().Destroy(canvasObject.GetComponent<RectTransform>()); },
         false},
        {"a grid added below it",
         [&] { S().CreateGameObject("Row", &canvasObject).AddComponent<GridLayoutGroup>(); }, true},
        {"that object destroyed", [&] { S().Destroy(canvasObject.GetChild(0)); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.apply();
        // Frees what the step destroyed before the holder is tried. The last step needs this too:
        // with the badge freed, child 0 of the canvas object is Row.
        h.Step(1);
        EXPECT_EQ(holderSeen(), s.seen);
    }
}
