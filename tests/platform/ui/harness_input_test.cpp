/*
 * Tests the harness's own input helpers and its scene dump. Tap and Drag take scene paths, play
 * pointer events over several frames and return whether that worked; a refused tap also logs its
 * reason. The dump turns the live scene into JSON, and the last test runs the input helper with a
 * frame callback of its own.
 */
#include <string>

#include "platform/automation/scene_dump.h"
#include "ui_fixture.h"

class HarnessInputTest : public UiTest {};

TEST_F(HarnessInputTest, TapClicksAndSaysWhenCovered) {
    auto& rt = Element("Start", nullptr, {540, 300}, {300, 120});
    int clicks = 0;
    rt.gameObject().AddComponent<Button>().onClick.Connect([&] { ++clicks; });
    const uint64_t before = h.engine().frameCount();
    EXPECT_TRUE(h.Tap("Canvas/Start"));
    EXPECT_EQ(clicks, 1);
    // One frame for the press and one for the release.
    EXPECT_EQ(h.engine().frameCount(), before + 2);

    FullScreen("Dimmer");
    EXPECT_FALSE(h.Tap("Canvas/Start"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(h.LogContains("covered by Canvas/Dimmer"));

    EXPECT_FALSE(h.Tap("Canvas/Nowhere"));
    EXPECT_TRUE(h.LogContains("no object at Canvas/Nowhere"));
    h.Find("Canvas/Dimmer")->SetActive(false);
    EXPECT_FALSE(h.Tap("Canvas/Dimmer"));
    EXPECT_TRUE(h.LogContains("is not active"));
}

TEST_F(HarnessInputTest, TapFindsElementsLaidOutThisFrame) {
    auto& sheet = Element("Sheet", nullptr, {540, 960}, {600, 200}, false);
    auto& grid = sheet.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {200, 200};
    int clicked = -1;
    for (int i = 0; i < 3; ++i) {
        // The cells start on top of each other at 10 x 10, and no frame runs before the tap. Cell2
        // can be hit only if the tap lays out the grid before it picks its point.
        auto& cell = Element("Cell" + std::to_string(i), &sheet.gameObject(), {0, 0}, {10, 10});
        // The index is captured by value, as the loop variable is gone when the click arrives.
        cell.gameObject().AddComponent<Button>().onClick.Connect([&clicked, i] { clicked = i; });
    }
    EXPECT_TRUE(h.Tap("Canvas/Sheet/Cell2"));
    EXPECT_EQ(clicked, 2);
}

TEST_F(HarnessInputTest, DragCarriesAPieceToACell) {
    struct Piece : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
        int drags = 0;
        bool ended = false;
        void OnBeginDrag(PointerEventData&) override {}
        void OnDrag(PointerEventData&) override { ++drags; }
        void OnEndDrag(PointerEventData&) override { ended = true; }
    };
    struct Slot : Behaviour, IDropHandler {
        std::string got;
        void OnDrop(PointerEventData& e) override {
            got = e.pointerDrag.Get() ? e.pointerDrag.Get()->name() : "";
        }
    };
    auto& from = Element("From", nullptr, {200, 200}, {150, 150});
    auto& piece = Element("Piece", &from.gameObject(), {75, 75}, {100, 100})
                      .gameObject()
                      .AddComponent<Piece>();
    auto& to = Element("To", nullptr, {800, 1200}, {150, 150});
    auto& slot = to.gameObject().AddComponent<Slot>();
    EXPECT_TRUE(h.Drag("Canvas/From/Piece", "Canvas/To"));
    EXPECT_EQ(slot.got, "Piece");
    // One drag event for each move frame: no step may be lost to the drag threshold or sent twice.
    EXPECT_EQ(piece.drags, h.input.moveFrames);
    EXPECT_TRUE(piece.ended);
    EXPECT_FALSE(h.Drag("Canvas/From/Piece", "Canvas/Gone"));
}

TEST_F(HarnessInputTest, DumpShowsActiveElementsWithTheirTexts) {
    auto& panel = Element("Panel", nullptr, {540, 960}, {400, 400});
    auto& label = Element("Label", &panel.gameObject(), {200, 200}, {300, 80}, false);
    label.gameObject().AddComponent<Text>().text = "<color=red>OUT</color> 3";
    auto& hidden = Element("Hidden", &panel.gameObject(), {200, 100}, {100, 100}, false);
    hidden.gameObject().AddComponent<Text>().text = "secret";
    hidden.gameObject().SetActive(false);
    panel.gameObject().GetComponent<Image>()->sprite = "panel_bg";
    panel.gameObject().AddComponent<Button>().interactable = false;
    // Created outside the canvas, so it is expected under "world" and not among the UI objects.
    GameObject& ball = h.scene().CreateGameObject("Ball");
    ball.transform().localPosition = {1.0f, 2.0f, 0.0f};
    ball.AddComponent<SpriteRenderer>().sprite = "ball";
    ball.AddComponent<TextMesh>().text = "12";

    const nlohmann::json dump = h.DumpScene();
    EXPECT_EQ(dump["screen"], nlohmann::json({1080.0, 1920.0}));
    const auto& objects = dump["objects"];
    std::string paths;
    for (const auto& o : objects) paths += o["path"].get<std::string>() + ";";
    // Parents come before their children and the inactive Hidden is left out. The checks below
    // rely on this order: index 1 is the panel, index 2 its label.
    EXPECT_EQ(paths, "Canvas;Canvas/Panel;Canvas/Panel/Label;");
    EXPECT_EQ(objects[2]["text"], "<color=red>OUT</color> 3");
    EXPECT_EQ(objects[1]["sprite"], "panel_bg");
    EXPECT_EQ(objects[1]["button"]["interactable"], false);
    // Bottom left corner and size: 540 - 200 = 340 and 960 - 200 = 760.
    EXPECT_EQ(objects[1]["rect"], nlohmann::json({340.0, 760.0, 400.0, 400.0}));
    ASSERT_EQ(dump["world"].size(), 1u);
    EXPECT_EQ(dump["world"][0]["text"], "12");
    EXPECT_EQ(dump["world"][0]["sprite"], "ball");
    EXPECT_EQ(Text::StripRichText(objects[2]["text"].get<std::string>()), "OUT 3");
}

TEST(InputDriverTest, WorksWithAnyStepper) {
    Harness h;
    int frames = 0;
    // The driver runs frames solely through this callback, which counts them and passes them on to
    // the harness. A back key should then cost two frames, one down and one up.
    InputDriver input(h.engine(), [&](int n) {
        frames += n;
        h.Step(n);
    });
    input.KeyBack();
    EXPECT_EQ(frames, 2);
    EXPECT_NE(EventSystem::current(), nullptr);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}
