/*
 * Runs the UI tween helpers inside a stepped scene and checks the component fields they write.
 * Build puts an image and a label under a canvas plus a world object outside it, then the tests
 * start tweens on those parts and advance frames with Step. Durations are 0.2 seconds, which takes
 * twelve steps, so the step counts below are chosen around that number. The tests cover exact end
 * values, fields a tween must leave alone, and tweens whose component is destroyed.
 */
#include "platform/tween/ui_tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui.h"

namespace {
struct Parts {
    Image* image;
    Text* text;
    SpriteRenderer* sprite;
    TextMesh* mesh;
    RectTransform* rect;
};

// The returned pointers refer to components in the harness's scene, so they are usable only while
// that harness lives and until a test destroys them. The text sits on a child object of its own,
// which lets a test destroy it without touching the image.
Parts Build(Harness& h) {
    Canvas& canvas = Canvas::Create(h.scene(), "Canvas");
    GameObject& banner = h.scene().CreateGameObject("Banner", &canvas.gameObject());
    Parts p{};
    p.rect = &banner.AddComponent<RectTransform>();
    p.rect->anchoredPosition = {10.0f, 20.0f};
    p.image = &banner.AddComponent<Image>();
    // Alpha, fill and position start away from the values the tests tween to, so a helper that
    // does nothing cannot pass.
    p.image->color = Color::blue().WithAlpha(0.8f);
    p.image->fillAmount = 0.25f;
    GameObject& label = h.scene().CreateGameObject("Label", &banner);
    label.AddComponent<RectTransform>();
    p.text = &label.AddComponent<Text>();
    GameObject& world = h.scene().CreateGameObject("Reward");
    p.sprite = &world.AddComponent<SpriteRenderer>();
    p.mesh = &world.AddComponent<TextMesh>();
    return p;
}
}  // namespace

TEST(UiTweensTest, EachHelperEndsOnItsValue) {
    struct Case {
        const char* name;
        std::function<Tween(Parts&)> make;
        std::function<float(Parts&)> read;
        float to;
    };
    // A new row needs a target that differs from the starting value of the field it reads, or the
    // check before the last step fails. Colour rows read one channel that changes: blue to red is
    // seen in r, going from 0 to 1.
    const Case cases[] = {
        {"image fade", [](Parts& p) { return DoFade(*p.image, 0.0f, 0.2f); },
         [](Parts& p) { return p.image->color.a; }, 0.0f},
        {"image colour", [](Parts& p) { return DoColor(*p.image, Color::red(), 0.2f); },
         [](Parts& p) { return p.image->color.r; }, 1.0f},
        {"image fill", [](Parts& p) { return DoFillAmount(*p.image, 1.0f, 0.2f); },
         [](Parts& p) { return p.image->fillAmount; }, 1.0f},
        {"text colour", [](Parts& p) { return DoColor(*p.text, Color::black(), 0.2f); },
         [](Parts& p) { return p.text->color.g; }, 0.0f},
        {"text fade", [](Parts& p) { return DoFade(*p.text, 0.3f, 0.2f); },
         [](Parts& p) { return p.text->color.a; }, 0.3f},
        {"sprite fade", [](Parts& p) { return DoFade(*p.sprite, 0.0f, 0.2f); },
         [](Parts& p) { return p.sprite->color.a; }, 0.0f},
        {"sprite colour", [](Parts& p) { return DoColor(*p.sprite, Color::yellow(), 0.2f); },
         [](Parts& p) { return p.sprite->color.g; }, Color::yellow().g},
        {"text mesh fade", [](Parts& p) { return DoFade(*p.mesh, 0.0f, 0.2f); },
         [](Parts& p) { return p.mesh->color.a; }, 0.0f},
        {"text mesh colour", [](Parts& p) { return DoColor(*p.mesh, Color::blue(), 0.2f); },
         [](Parts& p) { return p.mesh->color.r; }, 0.0f},
        {"anchored position",
         [](Parts& p) {
             return DoAnchorPos(*p.rect, {-540.0f, 300.0f}, 0.2f);
         },
         [](Parts& p) { return p.rect->anchoredPosition.y; }, 300.0f},
        {"anchored x", [](Parts& p) { return DoAnchorPosX(*p.rect, -540.0f, 0.2f); },
         [](Parts& p) { return p.rect->anchoredPosition.x; }, -540.0f},
        {"anchored y", [](Parts& p) { return DoAnchorPosY(*p.rect, 7.0f, 0.2f); },
         [](Parts& p) { return p.rect->anchoredPosition.y; }, 7.0f},
    };
    for (const auto& c : cases) {
        // A fresh scene per row keeps one row's tween from altering the values the next one starts
        // with.
        Harness h;
        Parts p = Build(h);
        bool done = false;
        c.make(p).OnComplete([&] { done = true; });
        // Eleven of the twelve steps: the tween must still be short of its end, which catches one
        // that jumps or finishes early.
        h.Step(11);
        EXPECT_FALSE(done) << c.name;
        EXPECT_NE(c.read(p), c.to) << c.name;
        h.Step();
        EXPECT_TRUE(done) << c.name;
        // Compared exactly, so the last step has to land on the target itself and not on a rounded
        // interpolation.
        EXPECT_EQ(c.read(p), c.to) << c.name;
    }
}

TEST(UiTweensTest, FadeKeepsTheTintAndAnchorMoveKeepsTheTransformInStep) {
    Harness h;
    Parts p = Build(h);
    // Linear easing makes the halfway state easy to work out: after six steps alpha has gone from
    // 0.8 to 0.4 and x from 10 to 60.
    DoFade(*p.image, 0.0f, 0.2f).SetEase(Ease::Linear);
    DoAnchorPosX(*p.rect, 110.0f, 0.2f).SetEase(Ease::Linear);
    h.Step(6);
    p.image->color = Color::green().WithAlpha(p.image->color.a);  // re-tinted mid-fade
    h.Step(6);
    // Green survives only if the fade writes alpha alone; writing back a whole colour captured at
    // the start would restore blue.
    EXPECT_EQ(p.image->color, Color::green().WithAlpha(0.0f));
    EXPECT_EQ(p.rect->anchoredPosition, (Vector2{110.0f, 20.0f}));
    // Pushes the anchored position into the transform, so the local x read next reflects the
    // tween's final value.
    p.rect->SyncTransform();
    EXPECT_FLOAT_EQ(p.rect->transform().localPosition.x, 110.0f);
}

TEST(UiTweensTest, ARemovedComponentEndsItsTweenSilently) {
    Harness h;
    Parts p = Build(h);
    bool called = false;
    Tween fill = DoFillAmount(*p.image, 1.0f, 0.2f).OnComplete([&] { called = true; });
    Tween fade = DoFade(*p.text, 0.0f, 0.2f).OnComplete([&] { called = true; });
    h.Step(3);
    h.scene().Destroy(p.image);                // the component alone
    h.scene().Destroy(&p.text->gameObject());  // the label's object
    // Far more than the nine steps left, so a tween that outlived its target would have completed
    // and set the flag.
    h.Step(20);
    EXPECT_FALSE(called);
    EXPECT_FALSE(fill.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(TweenManager::Current().activeCount(), 0u);
}
