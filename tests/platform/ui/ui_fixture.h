#pragma once
// A canvas on a 1080 x 1920 screen and helpers to hang elements on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/input_driver.h"
#include "platform/ui/ui.h"

inline void ExpectRectNear(const Rect& got, const Rect& want, float eps = 0.01f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.width, want.width, eps);
    EXPECT_NEAR(got.height, want.height, eps);
}

class UiTest : public ::testing::Test {
  protected:
    UiHarness h;
    Canvas* canvas = nullptr;

    void SetUp() override {
        EventSystem::Ensure(h.scene());
        canvas = &Canvas::Create(h.scene(), "Canvas");
    }

    GameObject& Root() { return canvas->gameObject(); }

    // An element of `size` centred at `centre` (canvas units from the parent's
    // bottom left), with an image that takes taps unless told otherwise.
    RectTransform& Element(const std::string& name, GameObject* parent, Vector2 centre,
                           Vector2 size, bool image = true) {
        GameObject& go = h.scene().CreateGameObject(name, parent ? parent : &Root());
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
        rt.anchoredPosition = centre;
        rt.sizeDelta = size;
        if (image) go.AddComponent<Image>();
        return rt;
    }

    // Fills its parent.
    RectTransform& FullScreen(const std::string& name, GameObject* parent = nullptr,
                              bool image = true) {
        GameObject& go = h.scene().CreateGameObject(name, parent ? parent : &Root());
        auto& rt = go.AddComponent<RectTransform>();
        rt.StretchToParent();
        if (image) go.AddComponent<Image>();
        return rt;
    }

    // Canvas units to screen pixels (the same on 1080 x 1920).
    static Vector2 Px(Vector2 canvasPoint) { return Canvas::CanvasToScreen(canvasPoint); }
};
