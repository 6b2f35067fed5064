// A scroll view inside a panel that is scaled to 0 (a popup at the start of
// its scale-in) still takes a position: scrolling is measured through the
// transforms between the view and its content, not through the screen.

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

class ScrollRectScaleTest : public UiTest {
  protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RectTransform* panel = nullptr;

    // A panel holding a viewport of 800 x 1000 and content 3000 high.
    void Build(float panelScale) {
        panel = &Element("Panel", nullptr, {540, 960}, {900, 1200}, false);
        panel->transform().localScale = {panelScale, panelScale, 1.0f};
        RectTransform& view = Element("View", &panel->gameObject(), {450, 600}, {800, 1000});
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        GameObject& c = h.scene().CreateGameObject("Content", &view.gameObject());
        content = &c.AddComponent<RectTransform>();
        content->anchorMin = {0.0f, 1.0f};
        content->anchorMax = {1.0f, 1.0f};
        content->pivot = {0.5f, 1.0f};
        content->sizeDelta = {0.0f, 3000.0f};
        scroll->content = Handle<RectTransform>(content);
    }
};

TEST_F(ScrollRectScaleTest, APositionSetWhileAnAncestorIsAtScaleZeroHolds) {
    for (float scale : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(scale);
        Build(scale);
        EXPECT_NEAR(scroll->maxScrollOffset(), 2000.0f, 0.01f);
        scroll->SetVerticalNormalizedPosition(0.0f);  // the content's bottom in view
        EXPECT_NEAR(scroll->scrollOffset(), 2000.0f, 0.01f);
        EXPECT_NEAR(content->anchoredPosition.y, 2000.0f, 0.01f);
        // Scaled in afterwards, the content stays where it was put.
        panel->transform().localScale = {1.0f, 1.0f, 1.0f};
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 0.0001f);
        scroll->SetVerticalNormalizedPosition(0.5f);
        EXPECT_NEAR(scroll->scrollOffset(), 1000.0f, 0.01f);
        h.scene().Destroy(&panel->gameObject());
        h.Step(1);
    }
}

}  // namespace
