// The root canvases and the main camera are kept by the scene between
// changes; every kind of change must show at once, as a fresh walk of the
// scene would find it.
#include <functional>

#include "ui_fixture.h"

namespace {

// What the root canvases are by a walk of the whole scene: active roots in
// hierarchy order, then by sorting order (stable).
void Walk(const GameObject& o, std::vector<Canvas*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas()) {
        out.push_back(c);
        return;
    }
    for (const auto& child : o.children()) Walk(*child, out);
}
std::vector<Canvas*> WalkedRoots(const Scene& scene) {
    std::vector<Canvas*> out;
    for (const auto& root : scene.roots()) Walk(*root, out);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

class SceneCacheTest : public UiTest {
  public:
    // For the cases' changes.
    GameObject& First() { return Root(); }
    Scene& S() { return h.scene(); }
    Canvas* second = nullptr;
    Canvas* third = nullptr;
    Camera* camA = nullptr;
    Camera* camB = nullptr;

  protected:
    void SetUp() override {
        UiTest::SetUp();
        second = &Canvas::Create(h.scene(), "Second");
        GameObject& holder = h.scene().CreateGameObject("Holder");  // no rect: a root below it
        third = &Canvas::Create(h.scene(), "Third", &holder);
        camA = &h.scene().CreateGameObject("CamA").AddComponent<Camera>();
        camB = &h.scene().CreateGameObject("CamB").AddComponent<Camera>();
        h.Step(1);
        // Asked once, so the caches hold what came before each change.
        (void)Canvas::RootCanvases(h.scene());
        (void)Camera::main();
    }

    void ExpectFresh(const char* change) {
        SCOPED_TRACE(change);
        EXPECT_EQ(Canvas::RootCanvases(h.scene()), WalkedRoots(h.scene()));
        EXPECT_EQ(Camera::main(), Camera::FindMain());
    }
};

TEST_F(SceneCacheTest, EveryChangeShowsAtOnce) {
    struct Case {
        const char* change;
        std::function<void(SceneCacheTest&)> apply;
    };
    const Case cases[] = {
        {"canvas object deactivated",
         [](SceneCacheTest& t) { t.second->gameObject().SetActive(false); }},
        {"canvas object activated",
         [](SceneCacheTest& t) { t.second->gameObject().SetActive(true); }},
        {"canvas disabled", [](SceneCacheTest& t) { t.third->SetEnabled(false); }},
        {"canvas enabled", [](SceneCacheTest& t) { t.third->SetEnabled(true); }},
        {"ancestor deactivated",
         [](SceneCacheTest& t) { t.third->gameObject().parent()->SetActive(false); }},
        {"ancestor activated",
         [](SceneCacheTest& t) { t.third->gameObject().parent()->SetActive(true); }},
        {"sorting order raised",
         [](SceneCacheTest& t) { t.First().GetComponent<Canvas>()->sortingOrder = 3; }},
        {"sibling order changed",
         [](SceneCacheTest& t) { t.second->gameObject().SetAsFirstSibling(); }},
        {"rect added to a root's parent",
         [](SceneCacheTest& t) { t.third->gameObject().parent()->AddComponent<RectTransform>(); }},
        {"canvas moved under an element",
         [](SceneCacheTest& t) { t.second->gameObject().SetParent(&t.First()); }},
        {"canvas moved back to the top",
         [](SceneCacheTest& t) { t.second->gameObject().SetParent(nullptr); }},
        {"canvas added", [](SceneCacheTest& t) { Canvas::Create(t.S(), "Late"); }},
        {"canvas component destroyed", [](SceneCacheTest& t) { t.S().Destroy(t.second); }},
        {"canvas object destroyed", [](SceneCacheTest& t) { t.S().Destroy(&t.First()); }},
        {"camera tagged main", [](SceneCacheTest& t) { t.camB->gameObject().tag = "MainCamera"; }},
        {"main camera disabled", [](SceneCacheTest& t) { t.camB->SetEnabled(false); }},
        {"main camera enabled", [](SceneCacheTest& t) { t.camB->SetEnabled(true); }},
        {"main camera's object deactivated",
         [](SceneCacheTest& t) { t.camB->gameObject().SetActive(false); }},
        {"camera added",
         [](SceneCacheTest& t) {
             GameObject& go = t.S().CreateGameObject("CamC");
             go.tag = "MainCamera";
             go.AddComponent<Camera>();
         }},
        {"first camera destroyed", [](SceneCacheTest& t) { t.S().Destroy(&t.camA->gameObject()); }},
    };
    for (const Case& c : cases) {
        c.apply(*this);
        ExpectFresh(c.change);
    }
    h.Step(1);  // the destroyed ones are freed
    ExpectFresh("after the frame");
}

TEST_F(SceneCacheTest, ElementsAddedOrMovedAreSyncedByTheNextSync) {
    Canvas::ForceUpdateCanvases(h.scene());
    RectTransform& late = Element("Late", nullptr, {100, 200}, {50, 50});
    Canvas::ForceUpdateCanvases(h.scene());
    const Vector2 want = Root().GetComponent<Canvas>()->CanvasToWorld({100, 200});
    EXPECT_NEAR(late.transform().position().x, want.x, 1e-3f);
    EXPECT_NEAR(late.transform().position().y, want.y, 1e-3f);

    // Into a stretched panel placed elsewhere: placed in its new parent's rect.
    RectTransform& panel = Element("Panel", nullptr, {300, 400}, {200, 200}, false);
    Canvas::ForceUpdateCanvases(h.scene());
    late.gameObject().SetParent(&panel.gameObject());
    late.anchoredPosition = {10, 20};
    Canvas::ForceUpdateCanvases(h.scene());
    // The panel's rect runs from -100 to 100 about its centre; anchors at its
    // bottom left.
    const Vector2 inPanel =
        Root().GetComponent<Canvas>()->CanvasToWorld({300 - 100 + 10, 400 - 100 + 20});
    EXPECT_NEAR(late.transform().position().x, inPanel.x, 1e-3f);
    EXPECT_NEAR(late.transform().position().y, inPanel.y, 1e-3f);
}

}  // namespace
