/*
 * Checks the mapping between screen pixels and world units for an orthographic camera, and how the
 * main camera is chosen. The fixture tests place a camera, set the screen size and compare
 * converted points with values worked out by hand; one of them also compares canvas elements with
 * the camera's view. The last test uses a bare harness, because it has to begin with no camera in
 * the scene.
 */
#include "ui_fixture.h"

class CameraTest : public UiTest {
  protected:
    // Tagged so that Camera::main() finds it, and set back to z -10 while converted points are
    // expected on the z 0 plane.
    Camera& MakeCamera(Vector2 at, float size) {
        GameObject& go = h.scene().CreateGameObject("Main Camera");
        go.tag = "MainCamera";
        go.transform().localPosition = {at.x, at.y, -10.0f};
        auto& cam = go.AddComponent<Camera>();
        cam.orthographicSize = size;
        return cam;
    }
};

TEST_F(CameraTest, ScreenToWorldAndBack) {
    struct Case {
        int screenW, screenH;
        Vector2 camAt;
        float size;
        Vector2 screen;
        Vector2 world;
    };
    // Screen points count from the bottom left. The size is half the view's height and the half
    // width follows the aspect ratio: 5 * 1080 / 1920 = 2.8125. In the fourth row (270, 585) is a
    // quarter of the way along both axes, so the point lies half a half-extent below and left of
    // the camera: y = 2 - 3.5 = -1.5.
    const Case cases[] = {
        {1080, 1920, {0, 0}, 5, {540, 960}, {0, 0}},
        {1080, 1920, {0, 0}, 5, {0, 0}, {-2.8125f, -5}},
        {1080, 1920, {0, 0}, 5, {1080, 1920}, {2.8125f, 5}},
        {1080, 2340, {1, 2}, 7, {270, 585}, {1 - 0.5f * 7 * 1080.0f / 2340.0f, 2 - 3.5f}},
        {540, 960, {0, -3}, 5, {540, 480}, {2.8125f, -3}},
    };
    Camera& cam = MakeCamera({0, 0}, 5);
    EXPECT_EQ(Camera::main(), &cam);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.x);
        Screen::SetResolution(c.screenW, c.screenH);
        // The same camera is moved and resized between rows, so a conversion that kept values from
        // an earlier row would fail here.
        cam.transform().localPosition = {c.camAt.x, c.camAt.y, -10.0f};
        cam.orthographicSize = c.size;
        const Vector3 w = cam.ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_FLOAT_EQ(w.z, 0.0f);
        const Vector2 back = cam.WorldToScreen(w);
        // Pixels get a wider tolerance than world units, since one unit covers 192 pixels on a
        // 1920 high screen at size 5.
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    }
    // The field the battle sizes itself from.
    Screen::SetResolution(1080, 1920);
    cam.transform().localPosition = {0, 0, -10};
    cam.orthographicSize = 5;
    const Rect field = cam.VisibleWorldRect();
    ExpectRectNear(field, {-2.8125f, -5, 5.625f, 10}, 1e-4f);
}

TEST_F(CameraTest, CanvasSpansTheCameraSoWorldPointsAgree) {
    Screen::SetResolution(1080, 2340);
    // Off the origin on purpose: a canvas laid out around (0, 0) instead of around the camera
    // would miss in both axes.
    Camera& cam = MakeCamera({0.5f, 1.0f}, 5);
    auto& piece = Element("Piece", nullptr, {300, 400}, {100, 100});
    // A piece's world position is where the camera puts its screen point.
    const Vector2 screen = piece.ScreenCenter();
    const Vector3 viaCamera = cam.ScreenToWorld(screen);
    const Vector3 world = piece.transform().position();
    EXPECT_NEAR(world.x, viaCamera.x, 1e-4f);
    EXPECT_NEAR(world.y, viaCamera.y, 1e-4f);
    // An icon placed at the world point under the finger shows under the finger.
    auto& icon = Element("Icon", nullptr, {0, 0}, {100, 100}, false);
    const Vector3 finger = cam.ScreenToWorld(Vector2{700, 1500});
    icon.transform().SetPosition({finger.x, finger.y, 0});
    const Vector2 at = icon.ScreenCenter();
    EXPECT_NEAR(at.x, 700, 0.01f);
    EXPECT_NEAR(at.y, 1500, 0.01f);
    // The canvas fills the camera's view: 10 world units high.
    const auto corners = FullScreen("Full").GetWorldCorners();
    // Corner 0 is the bottom left and corner 1 the top left, so their difference in y is the
    // height, twice the size of 5.
    EXPECT_NEAR(corners[1].y - corners[0].y, 10.0f, 1e-4f);
    EXPECT_NEAR(corners[0].x, cam.VisibleWorldRect().x, 1e-4f);
}

TEST_F(CameraTest, UnusableSizeFallsBackToFive) {
    Camera& cam = MakeCamera({0, 0}, 0);
    // The top edge of the screen lies one size above the camera, so the y read here shows which
    // size was really used.
    const Vector3 w = cam.ScreenToWorld(Vector2{540, 1920});
    EXPECT_NEAR(w.y, 5.0f, 1e-5f);
    EXPECT_EQ(h.LogCount("orthographic size"), 1u);
    cam.ScreenToWorld(Vector2{0, 0});
    EXPECT_EQ(h.LogCount("orthographic size"), 1u);  // once
}

TEST(CameraMainTest, PrefersTheTaggedCamera) {
    Harness h;
    EXPECT_EQ(Camera::main(), nullptr);
    auto& first = h.scene().CreateGameObject("A").AddComponent<Camera>();
    // With no tagged camera around, an untagged one is accepted.
    EXPECT_EQ(Camera::main(), &first);
    GameObject& go = h.scene().CreateGameObject("B");
    go.tag = "MainCamera";
    auto& tagged = go.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &tagged);
    // Deactivating the object takes its camera out of the choice even though the tag remains, so
    // the untagged one is returned again.
    go.SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
}
