// Pooled battle effects and floating texts: placement, scale, motion, the
// time each is returned after, and that a reused instance shows as new.

#include <functional>
#include <string>
#include <vector>

#include "effect_test_support.h"

namespace {

// Spawns pooled effects through the effect manager, steps the clock frame by frame and checks the
// newest world object at chosen frames of its life. Tables of show calls and lifetimes feed the
// parameterised tests, which pick a row by index, while single tests follow the motion of the
// rocket, the portal and the texts. Frames run at 60 a second, so a lifetime of 120 is 2 s. The
// reuse checks depend on order: the first instance has to be back in its pool before the second
// show call, or that call could not hand out the same object.
struct PooledCase {
    const char* name;
    std::function<void(EffectManager&, Vector3)> show;
    // Pointer to the manager's own string member; tests read it as effects->*c.prefab and use it
    // as the key for the pool's free count.
    std::string EffectManager::*prefab;
    float scale;
    // Frames from the show call to the return, exact to the frame: the effect is still out after
    // lifetimeFrames - 1 and back after one more.
    int lifetimeFrames;
};

// Builds a new table on each call. Tests refer to rows by index, so the order must be the same
// from call to call.
std::vector<PooledCase> PooledCases() {
    return {
        {"NovaRed", [](EffectManager& m, Vector3 p) { m.ShowNovaRedEffect(p); },
         &EffectManager::prefabNovaRedEffect, 0.045f, 120},
        {"ClusterRocketRed",
         [](EffectManager& m, Vector3 p) {
             // The rocket also needs a destination; two units above the start keeps the flight
             // from having zero length.
             m.ShowClusterRocketRedEffect(p, {p.x, p.y + 2, 0});
         },
         &EffectManager::prefabClusterRocketRedEffect, 0.07f, 30},
        {"SparkleGreen", [](EffectManager& m, Vector3 p) { m.ShowSparkleGreenEffect(p); },
         &EffectManager::prefabSparkleGreenEffect, 0.04f, 60},
        {"PowerupRingBlue", [](EffectManager& m, Vector3 p) { m.ShowPowerupRingBlueEffect(p); },
         &EffectManager::prefabSwirlyAuraBlueEffect, 0.025f, 18},
        {"MuzzleRoundPurple", [](EffectManager& m, Vector3 p) { m.ShowMuzzleRoundPurpleEffect(p); },
         &EffectManager::prefabMuzzleRoundPurpleEffect, 0.25f, 12},
        {"MuzzleSpikyPurple", [](EffectManager& m, Vector3 p) { m.ShowMuzzleSpikyPurpleEffect(p); },
         &EffectManager::prefabMuzzleSpikyPurpleEffect, 0.035f, 12},
        {"Explosion", [](EffectManager& m, Vector3 p) { m.ShowExplosionEffect(p); },
         &EffectManager::prefabExplosionEffect, 0.05f, 72},
    };
}

class PooledEffectTest : public EffectTest, public ::testing::WithParamInterface<size_t> {
  protected:
    // Returns a copy because the table is a temporary that dies at the end of this statement; a
    // reference into it would dangle.
    PooledCase Case() const { return PooledCases()[GetParam()]; }
};

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
    return PooledCases()[info.param].name;
}

}  // namespace

// Checks the state straight after the show call, before any frame has run, then brackets the
// return between two neighbouring frames.
TEST_P(PooledEffectTest, PlacedScaledAndReturnedOnTime) {
    const PooledCase c = Case();
    const Vector3 pos{1.25f, -0.5f, 0.0f};
    c.show(*effects, pos);
    GameObject* effect = NewestWorldEffect();
    // Stops the test here on null, since the lines below dereference the pointer.
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->parent(), &Background());
    EXPECT_TRUE(Pool().IsSpawned(*effect));
    ExpectNear(effect->transform().position(), pos);
    ExpectNear(effect->transform().localScale, Vector3::one() * c.scale);
    EXPECT_FLOAT_EQ(effect->transform().localRotation, 0.0f);
    // Only created effects may end themselves: a pooled one that destroyed
    // itself would be lost to its pool.
    EXPECT_EQ(effect->GetComponentInChildren<ExplosionEffect>(true), nullptr);
    EXPECT_EQ(effects->GetEffectCount(), 0);  // world effects are not counted

    // For a muzzle flash of 12 frames this runs 11, and the single frame below is the twelfth, on
    // which it must go back.
    Frames(c.lifetimeFrames - 1);
    EXPECT_TRUE(Pool().IsSpawned(*effect));
    EXPECT_TRUE(effect->activeInHierarchy());
    Frames(1);
    EXPECT_FALSE(Pool().IsSpawned(*effect));
    EXPECT_FALSE(effect->activeSelf());
    // Going back switches the object off but keeps it alive, which is why the pointer can still be
    // read here.
    EXPECT_FALSE(effect->destroyed());
    EXPECT_EQ(effects->GetPooledEffectCount(), 0);
}

// An instance that went back comes out again placed and scaled anew, and
// the wait of its earlier life does not return it early.
TEST_P(PooledEffectTest, ReusedInstanceLivesItsFullTimeAgain) {
    const PooledCase c = Case();
    c.show(*effects, {0, 0, 0});
    GameObject* first = NewestWorldEffect();
    first->transform().localRotation = 30.0f;  // as if something turned it
    Frames(c.lifetimeFrames);
    // With exactly one free instance under this key, the next show call has something to reuse;
    // without it the comparison of pointers below would mean nothing.
    ASSERT_EQ(Pool().freeCount(effects->*c.prefab), 1u);

    const Vector3 pos{-2.0f, 1.0f, 0.0f};
    c.show(*effects, pos);
    GameObject* second = NewestWorldEffect();
    EXPECT_EQ(second, first);  // the same object, from the pool
    EXPECT_EQ(Pool().freeCount(effects->*c.prefab), 0u);
    ExpectNear(second->transform().position(), pos);
    ExpectNear(second->transform().localScale, Vector3::one() * c.scale);
    EXPECT_FLOAT_EQ(second->transform().localRotation, 0.0f);
    // If a wait from the first life were still running, it could end the second one somewhere in
    // these frames.
    Frames(c.lifetimeFrames - 1);
    EXPECT_TRUE(Pool().IsSpawned(*second));
    Frames(1);
    EXPECT_FALSE(Pool().IsSpawned(*second));
}

// The range excludes its end, so seven rows give indices 0 to 6, and a new row is picked up
// without a change here.
INSTANTIATE_TEST_SUITE_P(Family, PooledEffectTest,
                         ::testing::Range<size_t>(0, PooledCases().size()), CaseName);

// Runs 180 frames, 3 s, well past both the return at 72 frames and the two seconds of the name.
// The object must survive in the pool, which the second show call proves by handing it out again.
TEST_F(EffectTest, ExplosionEffectOutlivesItsTwoSecondsInThePool) {
    effects->ShowExplosionEffect({0, 0, 0});
    GameObject* effect = NewestWorldEffect();
    Frames(180);
    EXPECT_FALSE(effect->destroyed());
    effects->ShowExplosionEffect({1, 0, 0});
    EXPECT_EQ(NewestWorldEffect(), effect);
}

// Requires the distance to shrink on each frame, so a rocket that pauses, overshoots or turns back
// fails.
TEST_F(EffectTest, RocketFliesToItsDestination) {
    const Vector3 from{0.0f, -2.0f, 0.0f}, to{1.0f, 2.0f, 0.0f};
    effects->ShowClusterRocketRedEffect(from, to);
    GameObject* rocket = NewestWorldEffect();
    float last = Vector2::Distance(from.xy(), to.xy());
    // Stops at 29 because the rocket goes back to the pool on frame 30.
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        const float d = Vector2::Distance(rocket->transform().position().xy(), to.xy());
        EXPECT_LT(d, last);
        last = d;
    }
    // The path is about 4.12 long. At a steady speed over 30 frames some 0.14 would remain after
    // 29, so this bound needs a flight that slows towards its end or arrives by then.
    EXPECT_LT(last, 0.01f);
}

// Follows one life of 120 frames: grown from 0.02 to 0.8 by frame 30, still 0.8 at frame 90, part
// closed at 105, out at 119 and returned at 120.
TEST_F(EffectTest, PortalOpensHoldsAndCloses) {
    effects->ShowPortalBlueEffectLocal();
    GameObject* portal = NewestWorldEffect();
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->parent(), &Background());
    // The portal takes no position from the caller; it sits at the origin of its parent, so the
    // local position is what counts.
    ExpectNear(portal->transform().localPosition, Vector3::zero());
    ExpectNear(portal->transform().localScale, Vector3::one() * 0.02f);
    Frames(30);
    ExpectNear(portal->transform().localScale, Vector3::one() * 0.8f);
    Frames(60);  // 1.5 s: still open
    ExpectNear(portal->transform().localScale, Vector3::one() * 0.8f);
    Frames(15);
    EXPECT_LT(portal->transform().localScale.x, 0.8f);
    EXPECT_GT(portal->transform().localScale.x, 0.0f);
    Frames(14);
    EXPECT_TRUE(Pool().IsSpawned(*portal));
    Frames(1);  // 2 s
    EXPECT_FALSE(Pool().IsSpawned(*portal));
    // Out again: it starts small, not where the last one ended.
    effects->ShowPortalBlueEffectLocal();
    EXPECT_EQ(NewestWorldEffect(), portal);
    ExpectNear(portal->transform().localScale, Vector3::one() * 0.02f);
    Frames(30);
    ExpectNear(portal->transform().localScale, Vector3::one() * 0.8f);
}

// Each of the 40 effects has its own wait, and waits that end on the same frame must not drop one
// another.
TEST_F(EffectTest, ManyEffectsInOneFrameAllReturnAndAreReused) {
    for (int i = 0; i < 40; ++i) effects->ShowNovaRedEffect({0.1f * i, 0, 0});
    EXPECT_EQ(effects->GetPooledEffectCount(), 40);
    Frames(120);
    EXPECT_EQ(effects->GetPooledEffectCount(), 0);
    EXPECT_EQ(Pool().freeCount(effects->prefabNovaRedEffect), 40u);
    for (int i = 0; i < 40; ++i) effects->ShowNovaRedEffect({0, 0.1f * i, 0});
    // Forty were free and forty were shown, so zero left means that none was created anew; a
    // single new object would leave one free.
    EXPECT_EQ(Pool().freeCount(effects->prefabNovaRedEffect), 0u);
    EXPECT_EQ(effects->GetPooledEffectCount(), 40);
}

// ------------------------------------------------------------ floating texts

namespace {

// Reaches the text and icon of a reward number through its GoldEffect component. The object must
// carry one, as those from ShowGoldTextEffect do, because the pointers are dereferenced unchecked.
class FloatingTextTest : public EffectTest {
  protected:
    GoldEffect& Gold(GameObject& o) { return *o.GetComponent<GoldEffect>(); }
    TextMesh& GoldText(GameObject& o) { return *Gold(o).text.Get(); }
    SpriteRenderer& GoldIcon(GameObject& o) { return *Gold(o).sprite.Get(); }
};

// One reward and what it must look like. The text is compared exactly, including the leading space
// in \" 1\" and \" 2\".
struct RewardNumber {
    GoldTextEffectType type;
    int64_t reward;
    const char* text;
    Color colour;
    std::string SpriteManager::*sprite;
};

class RewardNumberTest : public FloatingTextTest,
                         public ::testing::WithParamInterface<RewardNumber> {};

}  // namespace

TEST_P(RewardNumberTest, ShowsTheAmountByKind) {
    const RewardNumber r = GetParam();
    effects->ShowGoldTextEffect({1.0f, 2.0f, 0.0f}, r.reward, r.type);
    GameObject& number = *NewestWorldEffect();
    // The number stands 0.1 to the left of the requested point: x 1.0 becomes 0.9, with y
    // unchanged.
    ExpectNear(number.transform().position(), {0.9f, 2.0f, 0.0f});
    EXPECT_EQ(GoldText(number).text, r.text);
    ExpectColor(GoldText(number).color, r.colour);
    EXPECT_EQ(GoldIcon(number).sprite, sprites->*r.sprite);
    // Guards the comparison above, which would also pass if both names were empty.
    EXPECT_FALSE(GoldIcon(number).sprite.empty());
}

// The amount of twelve billion does not fit in 32 bits, so it fails if the reward is narrowed on
// its way to the text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RewardNumberTest,
    ::testing::Values(RewardNumber{GoldTextEffectType::Jewel, 1, " 1", Color::blue(),
                                   &SpriteManager::jewelSpr},
                      RewardNumber{GoldTextEffectType::Gold, 1234567, "1,234,567", Color::yellow(),
                                   &SpriteManager::goldSpr},
                      RewardNumber{GoldTextEffectType::Gold, 999, "999", Color::yellow(),
                                   &SpriteManager::goldSpr},
                      RewardNumber{GoldTextEffectType::Gold, 12'000'000'000LL, "12,000,000,000",
                                   Color::yellow(), &SpriteManager::goldSpr},
                      RewardNumber{GoldTextEffectType::Reputation, 2, " 2", Color::yellow(),
                                   &SpriteManager::reputationSpr}));

// Timeline in frames: grown by 18, unchanged to 60, fading and rising by 0.02 until 90, then
// invisible until the return at 96.
TEST_F(FloatingTextTest, RewardNumberGrowsThenFadesAndDrifts) {
    effects->ShowGoldTextEffect({0, 0, 0}, 50, GoldTextEffectType::Gold);
    GameObject& number = *NewestWorldEffect();
    const float y0 = number.transform().localPosition.y;
    ExpectNear(number.transform().localScale, Vector3::zero());
    Frames(18);  // 0.3 s
    ExpectNear(number.transform().localScale, Vector3::one() * 0.12f);
    Frames(42);  // 1.0 s: nothing has faded or moved yet
    EXPECT_FLOAT_EQ(GoldText(number).color.a, 1.0f);
    EXPECT_FLOAT_EQ(GoldIcon(number).color.a, 1.0f);
    EXPECT_FLOAT_EQ(number.transform().localPosition.y, y0);
    Frames(15);
    EXPECT_LT(GoldText(number).color.a, 1.0f);
    EXPECT_GT(GoldText(number).color.a, 0.0f);
    EXPECT_GT(number.transform().localPosition.y, y0);
    Frames(15);  // 1.5 s
    EXPECT_FLOAT_EQ(GoldText(number).color.a, 0.0f);
    EXPECT_FLOAT_EQ(GoldIcon(number).color.a, 0.0f);
    EXPECT_NEAR(number.transform().localPosition.y, y0 + 0.02f, 1e-5f);
    Frames(5);
    EXPECT_TRUE(Pool().IsSpawned(number));
    Frames(1);  // 1.6 s
    EXPECT_FALSE(Pool().IsSpawned(number));
}

// The next reward shown by a reused number starts from the template: grown
// from nothing, opaque, with its own amount and icon; and a kind that fills
// nothing shows an empty number, not the last one.
TEST_F(FloatingTextTest, ReusedRewardNumberShowsAsNew) {
    effects->ShowGoldTextEffect({0, 0, 0}, 7, GoldTextEffectType::Jewel);
    GameObject* number = NewestWorldEffect();
    Frames(96);
    // Must hold before the next show call, otherwise that call would get a different object and
    // test no reuse.
    ASSERT_FALSE(Pool().IsSpawned(*number));

    effects->ShowGoldTextEffect({2, 2, 0}, 12345, GoldTextEffectType::Gold);
    ASSERT_EQ(NewestWorldEffect(), number);
    EXPECT_EQ(GoldText(*number).text, "12,345");
    ExpectColor(GoldText(*number).color, Color::yellow());
    // White includes full alpha. The first life ended with the icon faded to zero, so this fails
    // if the fade is not undone.
    ExpectColor(GoldIcon(*number).color, Color::white());
    EXPECT_EQ(GoldIcon(*number).sprite, sprites->goldSpr);
    ExpectNear(number->transform().localScale, Vector3::zero());
    ExpectNear(number->transform().position(), {1.9f, 2.0f, 0.0f});
    Frames(96);

    // The value 9 matches none of the kinds used elsewhere in these tests. Text and icon have to
    // be cleared before the kind is looked at, or \"12,345\" and the gold icon would remain.
    effects->ShowGoldTextEffect({0, 0, 0}, 5, static_cast<GoldTextEffectType>(9));
    ASSERT_EQ(NewestWorldEffect(), number);
    EXPECT_EQ(GoldText(*number).text, "");
    EXPECT_EQ(GoldIcon(*number).sprite, "");
    EXPECT_FLOAT_EQ(GoldText(*number).color.a, 1.0f);
}

// The text stays put for 30 frames, rises by at most 0.02 and goes back on frame 60.
TEST_F(FloatingTextTest, CriticalTextWaitsThenDriftsUp) {
    const Vector3 pos{0.5f, 1.5f, 0.0f};
    effects->ShowCriticalTextEffect(pos);
    GameObject& text = *NewestWorldEffect();
    ExpectNear(text.transform().position(), pos);
    auto* mesh = text.GetComponent<TextMesh>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->text.empty());
    Frames(30);
    EXPECT_FLOAT_EQ(text.transform().position().y, pos.y);
    Frames(29);
    EXPECT_GT(text.transform().position().y, pos.y);
    EXPECT_LE(text.transform().position().y, pos.y + 0.02f + 1e-5f);
    EXPECT_TRUE(Pool().IsSpawned(text));
    Frames(1);  // 1 s
    EXPECT_FALSE(Pool().IsSpawned(text));
    // Out again at a new place, it waits and drifts from there.
    effects->ShowCriticalTextEffect({-1.0f, 0.0f, 0.0f});
    ASSERT_EQ(NewestWorldEffect(), &text);
    ExpectNear(text.transform().position(), {-1.0f, 0.0f, 0.0f});
    // A drift left over from the first life, or one measured from the old place, would move the
    // text during this wait.
    Frames(30);
    ExpectNear(text.transform().position(), {-1.0f, 0.0f, 0.0f});
}

TEST_F(FloatingTextTest, IngameTextShowsTheCallersTextAndColour) {
    effects->ShowIngameTextEffect({0, 1, 0}, "+1 rank", Color::green());
    GameObject& text = *NewestWorldEffect();
    // The reference is still good after the text goes back, since the pool keeps the object; the
    // second half reads the same mesh through it.
    TextMesh& mesh = *text.GetComponent<IngameTextEffect>()->text.Get();
    EXPECT_EQ(mesh.text, "+1 rank");
    ExpectColor(mesh.color, Color::green());
    Frames(60);
    EXPECT_FALSE(Pool().IsSpawned(text));
    effects->ShowIngameTextEffect({0, 1, 0}, "Max", Color::red());
    ASSERT_EQ(NewestWorldEffect(), &text);
    EXPECT_EQ(mesh.text, "Max");
    ExpectColor(mesh.color, Color::red());
}

// ------------------------------------------------------------ exactly as new

namespace {

// Everything a spawn can leave behind in an instance's tree.
std::string Snapshot(const GameObject& o) {
    // Writes the object and its children, depth first, into one string, so that two moments can be
    // compared with a plain ==. Only name, active flag, local transform, sprite and text mesh go
    // in; state in other components does not show.
    std::string s = o.name() + (o.activeSelf() ? "+" : "-");
    const Transform& t = o.transform();
    // std::to_string gives six decimals, so differences smaller than that are not seen.
    auto num = [&s](float v) { s += " " + std::to_string(v); };
    for (float v : {t.localPosition.x, t.localPosition.y, t.localPosition.z, t.localScale.x,
                    t.localScale.y, t.localScale.z, t.localRotation})
        num(v);
    if (const auto* sr = o.GetComponent<SpriteRenderer>()) {
        s += " sprite=" + sr->sprite;
        for (float v : {sr->color.r, sr->color.g, sr->color.b, sr->color.a, sr->size.x, sr->size.y})
            num(v);
    }
    if (const auto* tm = o.GetComponent<TextMesh>()) {
        s += " text=" + tm->text;
        for (float v : {tm->color.r, tm->color.g, tm->color.b, tm->color.a}) num(v);
    }
    // The braces mark the nesting, so a child that moved to another parent changes the string even
    // if its values do not.
    s += " {";
    for (const auto& child : o.children()) s += Snapshot(*child) + ";";
    return s + "}";
}

// A show call with its arguments fixed inside it, so both lives start from the same input and
// their snapshots can be compared.
struct Reuse {
    const char* name;
    std::function<void(EffectManager&)> show;
    int lifetimeFrames;
};

std::vector<Reuse> ReuseCases() {
    // Captured by value below, because the lambdas are called after this function has returned.
    const Vector3 p{0.75f, -1.25f, 0.0f};
    return {
        {"PortalBlue", [](EffectManager& m) { m.ShowPortalBlueEffectLocal(); }, 120},
        {"NovaRed", [p](EffectManager& m) { m.ShowNovaRedEffect(p); }, 120},
        {"ClusterRocketRed",
         [p](EffectManager& m) {
             m.ShowClusterRocketRedEffect(p, {0, 3, 0});
         },
         30},
        {"SparkleGreen", [p](EffectManager& m) { m.ShowSparkleGreenEffect(p); }, 60},
        {"PowerupRingBlue", [p](EffectManager& m) { m.ShowPowerupRingBlueEffect(p); }, 18},
        {"MuzzleRoundPurple", [p](EffectManager& m) { m.ShowMuzzleRoundPurpleEffect(p); }, 12},
        {"MuzzleSpikyPurple", [p](EffectManager& m) { m.ShowMuzzleSpikyPurpleEffect(p); }, 12},
        {"Explosion", [p](EffectManager& m) { m.ShowExplosionEffect(p); }, 72},
        {"CriticalText", [p](EffectManager& m) { m.ShowCriticalTextEffect(p); }, 60},
        {"IngameText", [p](EffectManager& m) { m.ShowIngameTextEffect(p, "x2", Color::red()); },
         60},
        {"GoldText",
         [p](EffectManager& m) { m.ShowGoldTextEffect(p, 4321, GoldTextEffectType::Gold); }, 96},
        {"JewelText",
         [p](EffectManager& m) { m.ShowGoldTextEffect(p, 3, GoldTextEffectType::Jewel); }, 96},
    };
}

class ReuseTest : public EffectTest, public ::testing::WithParamInterface<size_t> {};

}  // namespace

// A reused instance is, when it comes out, what a fresh one was: at each of
// a few moments of its life its whole tree matches the fresh one's.
TEST_P(ReuseTest, ComesBackFromThePoolExactlyAsNew) {
    const Reuse c = ReuseCases()[GetParam()];
    // Snapshots at these frames after the spawn, then on to its return.
    auto life = [&](GameObject& effect) {
        std::vector<std::string> shots;
        int done = 0;
        // Must be in rising order, as each step runs only the difference. A lifetime of 12 gives
        // frames 0, 1, 6 and 11, and the first snapshot is taken before any frame runs.
        for (int at : {0, 1, c.lifetimeFrames / 2, c.lifetimeFrames - 1}) {
            Frames(at - done);
            done = at;
            shots.push_back(Snapshot(effect));
        }
        Frames(c.lifetimeFrames - done);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda has to
        // return its snapshots.
        EXPECT_FALSE(Pool().IsSpawned(effect));
        return shots;
    };
    c.show(*effects);
    GameObject* first = NewestWorldEffect();
    ASSERT_NE(first, nullptr);
    const std::vector<std::string> fresh = life(*first);

    c.show(*effects);
    // If another object came out, life() would sample the first one while it lies idle in the
    // pool.
    ASSERT_EQ(NewestWorldEffect(), first);
    EXPECT_EQ(life(*first), fresh);
}

INSTANTIATE_TEST_SUITE_P(EveryPooledEffect, ReuseTest,
                         ::testing::Range<size_t>(0, ReuseCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // The literal behind name outlives the temporary table, so it can be
                             // copied into the string here.
                             return std::string(ReuseCases()[info.param].name);
                         });
