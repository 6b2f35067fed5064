/*
 * Checks 2D ray casts and point queries against hand-computed hits, and the grid search against
 * brute force, which tests every collider. The fixture builds tagged shapes in a Harness scene;
 * the tests then cast through the static Physics2D interface and compare the collider, point,
 * normal and distance. Later tests move, disable or destroy objects between casts, also inside a
 * fixed step, to show when a change becomes visible. Two random comparisons with constant seeds
 * cover long casts and short ones near cell lines.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/testing/harness.h"

namespace {

// Every layer bit is set except bit 8, so objects on layer 8 are passed over.
constexpr int kIgnore8 = ~(1 << 8);
constexpr float kTol = 1e-5f;

class RaycastTest : public ::testing::Test {
  protected:
    // Physics2D is used through static calls, so the modes and grid one test sets would otherwise
    // be in force for the next. The reset after the test comes before the harness and its scene
    // are destroyed, because a fixture's members outlive TearDown.
    void SetUp() override { Physics2D::ResetForTests(); }
    void TearDown() override { Physics2D::ResetForTests(); }

    // Each object's tag is its name, so a hit names what it hit.
    GameObject& Object(const std::string& name, Vector2 at, GameObject* parent = nullptr,
                       bool active = true) {
        GameObject& go = h.scene().CreateGameObject(name, parent, active);
        go.tag = name;
        // The position is local: under a parent, the object lands at this offset from it, turned
        // and scaled with it.
        go.transform().localPosition = at;
        return go;
    }
    BoxCollider2D& Box(const std::string& name, Vector2 at, Vector2 size,
                       GameObject* parent = nullptr) {
        auto& c = Object(name, at, parent).AddComponent<BoxCollider2D>();
        c.size = size;
        return c;
    }
    CircleCollider2D& Circle(const std::string& name, Vector2 at, float radius) {
        auto& c = Object(name, at).AddComponent<CircleCollider2D>();
        c.radius = radius;
        return c;
    }
    EdgeCollider2D& Edge(const std::string& name, Vector2 at, std::vector<Vector2> points) {
        auto& c = Object(name, at).AddComponent<EdgeCollider2D>();
        c.points = std::move(points);
        return c;
    }

    Harness h;
};

// What a row expects: nothing, or a hit on the object of that name.
struct Expect {
    std::string name;
    Vector2 point;
    Vector2 normal;
    float distance;
};

struct Row {
    const char* what;
    Vector2 origin;
    Vector2 direction;
    float distance;
    int mask;
    // Empty means the ray must miss.
    std::optional<Expect> hit;
};

// The assertion in here returns from this function only, so one failed row does not keep the later
// rows from being checked; the trace names the row that failed.
void CheckRow(const Row& r, const RaycastHit2D& hit) {
    SCOPED_TRACE(r.what);
    if (!r.hit) {
        EXPECT_FALSE(hit) << "hit " << hit.tag;
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.tag, r.hit->name);
    EXPECT_EQ(hit.collider->gameObject().name(), r.hit->name);
    // The hit carries the collider both as a pointer and as a handle, and the two must agree.
    EXPECT_EQ(hit.colliderHandle.Get(), hit.collider);
    EXPECT_NEAR(hit.point.x, r.hit->point.x, kTol);
    EXPECT_NEAR(hit.point.y, r.hit->point.y, kTol);
    EXPECT_NEAR(hit.normal.x, r.hit->normal.x, kTol);
    EXPECT_NEAR(hit.normal.y, r.hit->normal.y, kTol);
    EXPECT_NEAR(hit.distance, r.hit->distance, kTol);
    // The fraction is the share of the cast's length used up at the hit: 4 of 10 gives 0.4, and a
    // hit at full length gives 1. For an infinite, zero or negative length there is no such share,
    // and 0 is expected.
    const float fraction =
        std::isfinite(r.distance) && r.distance > 0 ? r.hit->distance / r.distance : 0.0f;
    EXPECT_NEAR(hit.fraction, fraction, kTol);
}

}  // namespace

// Distances are in world units whatever the length of the direction. The oblique ray from (-4, -3)
// along (4, 3) has the unit direction (0.8, 0.6): it needs 3 / 0.8 = 3.75 to reach x = -1, and is
// then at y = -3 + 0.6 * 3.75 = -0.75. The off-centre circle ray passes 0.6 beside the centre, so
// it meets the circle at y = -0.8, which is 4.2 from its start.
TEST_F(RaycastTest, TableOfCases) {
    const float inf = Physics2D::kInfinity;
    const int all = Physics2D::kAllLayers;
    Box("Box", {0, 0}, {2, 2});  // [-1, 1] x [-1, 1]
    Circle("Circle", {10, 0}, 1);
    Edge("Edge", {20, 0}, {{0, -1}, {0, 1}});
    Box("Masked", {0, 10}, {2, 2}).gameObject().layer = 8;
    Object("Inactive", {0, 20}, nullptr, false).AddComponent<BoxCollider2D>().size = {2, 2};
    Box("Disabled", {0, 25}, {2, 2}).SetEnabled(false);
    Box("Near", {30, 0}, {2, 2});  // left face at 29
    Box("Far", {31, 0}, {2, 2});   // left face at 30, overlapping Near
    // The two boxes share the band from y = -0.5 to 0.5 and the left face x = 39, so a ray along y
    // = 0 meets both at the same distance.
    Box("TieFirst", {40, 0.5f}, {2, 2});
    Box("TieSecond", {40, -0.5f}, {2, 2});  // same left face, made later

    // The rows fix the borderline rules. Sliding along a face or only touching a circle or corner
    // is a miss. A start inside hits at distance 0 with the normal against the ray, or a zero
    // normal if there is no direction. A start on the boundary hits only when the ray goes in and
    // has some length. The end of the ray counts: length 4 reaches a face 4 away, 3.9999 does not.
    // At a box corner the larger direction component picks the face, and equal components pick the
    // x face.
    const Row rows[] = {
        {"left face", {-5, 0}, {1, 0}, 10, all, Expect{"Box", {-1, 0}, {-1, 0}, 4}},
        {"right face", {5, 0.5f}, {-1, 0}, 10, all, Expect{"Box", {1, 0.5f}, {1, 0}, 4}},
        {"bottom face", {0.25f, -5}, {0, 1}, 10, all, Expect{"Box", {0.25f, -1}, {0, -1}, 4}},
        {"top face", {-0.5f, 5}, {0, -1}, 10, all, Expect{"Box", {-0.5f, 1}, {0, 1}, 4}},
        {"oblique, direction not unit",
         {-4, -3},
         {4, 3},
         10,
         all,
         Expect{"Box", {-1, -0.75f}, {-1, 0}, 3.75f}},
        {"circle, head on", {5, 0}, {1, 0}, 10, all, Expect{"Circle", {9, 0}, {-1, 0}, 4}},
        {"circle, off centre",
         {10.6f, -5},
         {0, 1},
         10,
         all,
         Expect{"Circle", {10.6f, -0.8f}, {0.6f, -0.8f}, 4.2f}},
        {"edge from the left", {15, 0.5f}, {1, 0}, 10, all, Expect{"Edge", {20, 0.5f}, {-1, 0}, 5}},
        {"edge from the right", {25, 0}, {-1, 0}, 10, all, Expect{"Edge", {20, 0}, {1, 0}, 5}},
        {"edge at its end point", {15, 1}, {1, 0}, 10, all, Expect{"Edge", {20, 1}, {-1, 0}, 5}},
        {"along a box face", {-5, 1}, {1, 0}, 10, all, std::nullopt},
        {"along a side face", {-1, -5}, {0, 1}, 8, all, std::nullopt},
        {"along the edge", {20, -5}, {0, 1}, 10, all, std::nullopt},
        {"touching a circle", {5, 1}, {1, 0}, 10, all, std::nullopt},
        {"grazing a corner", {-2, 0}, {1, -1}, 10, all, std::nullopt},
        {"start inside a box",
         {0.5f, 0.5f},
         {1, 0},
         10,
         all,
         Expect{"Box", {0.5f, 0.5f}, {-1, 0}, 0}},
        {"start inside, other way",
         {0.5f, 0.5f},
         {0, 3},
         10,
         all,
         Expect{"Box", {0.5f, 0.5f}, {0, -1}, 0}},
        {"start inside a circle",
         {10.2f, 0},
         {0, -1},
         10,
         all,
         Expect{"Circle", {10.2f, 0}, {0, 1}, 0}},
        {"on the boundary, going in", {-1, 0}, {1, 0}, 10, all, Expect{"Box", {-1, 0}, {-1, 0}, 0}},
        {"on the boundary, going out", {-1, 0}, {-1, 0}, 10, all, std::nullopt},
        {"on a circle, going in", {9, 0}, {1, 0}, 10, all, Expect{"Circle", {9, 0}, {-1, 0}, 0}},
        {"on a circle, going out", {9, 0}, {-1, 0}, 5, all, std::nullopt},
        {"on the edge, crossing", {20, 0}, {1, 0}, 10, all, Expect{"Edge", {20, 0}, {-1, 0}, 0}},
        {"zero length inside",
         {0.5f, 0.5f},
         {1, 0},
         0,
         all,
         Expect{"Box", {0.5f, 0.5f}, {-1, 0}, 0}},
        {"zero direction inside",
         {0.5f, 0.5f},
         {0, 0},
         5,
         all,
         Expect{"Box", {0.5f, 0.5f}, {0, 0}, 0}},
        {"zero length inside a circle",
         {10, 0},
         {0, 1},
         0,
         all,
         Expect{"Circle", {10, 0}, {0, -1}, 0}},
        {"zero length outside", {-1.5f, 0}, {1, 0}, 0, all, std::nullopt},
        {"zero length on the boundary", {-1, 0}, {1, 0}, 0, all, std::nullopt},
        {"zero length on the edge", {20, 0}, {1, 0}, 0, all, std::nullopt},
        {"negative length is zero",
         {0.5f, 0.5f},
         {1, 0},
         -3,
         all,
         Expect{"Box", {0.5f, 0.5f}, {-1, 0}, 0}},
        {"exactly at full length", {-5, 0}, {1, 0}, 4, all, Expect{"Box", {-1, 0}, {-1, 0}, 4}},
        {"just short of it", {-5, 0}, {1, 0}, 3.9999f, all, std::nullopt},
        {"infinite length", {-5, 0}, {1, 0}, inf, all, Expect{"Box", {-1, 0}, {-1, 0}, 4}},
        {"corner, equal components: x face",
         {-3, -3},
         {1, 1},
         10,
         all,
         Expect{"Box", {-1, -1}, {-1, 0}, 2.828427f}},
        {"corner, x larger: x face",
         {-3, -2},
         {2, 1},
         10,
         all,
         Expect{"Box", {-1, -1}, {-1, 0}, 2.236068f}},
        {"corner, y larger: y face",
         {-2, -3},
         {1, 2},
         10,
         all,
         Expect{"Box", {-1, -1}, {0, -1}, 2.236068f}},
        {"masked layer", {-5, 10}, {1, 0}, 10, kIgnore8, std::nullopt},
        {"same layer unmasked", {-5, 10}, {1, 0}, 10, all, Expect{"Masked", {-1, 10}, {-1, 0}, 4}},
        {"inactive object", {-5, 20}, {1, 0}, 10, all, std::nullopt},
        {"disabled collider", {-5, 25}, {1, 0}, 10, all, std::nullopt},
        {"overlapping: nearer wins", {25, 0}, {1, 0}, 10, all, Expect{"Near", {29, 0}, {-1, 0}, 4}},
        {"overlapping, from inside both",
         {30.5f, 0},
         {1, 0},
         10,
         all,
         Expect{"Near", {30.5f, 0}, {-1, 0}, 0}},
        {"overlapping, far side first",
         {36, 0},
         {-1, 0},
         10,
         all,
         Expect{"Far", {32, 0}, {1, 0}, 4}},
        {"equal distance: made first",
         {35, 0},
         {1, 0},
         10,
         all,
         Expect{"TieFirst", {39, 0}, {-1, 0}, 4}},
        {"nothing there", {-5, 50}, {1, 0}, inf, all, std::nullopt},
    };
    // The same rows run in both search modes, so a rule that holds in only one of them is caught.
    for (bool brute : {false, true}) {
        Physics2D::SetBruteForce(brute);
        for (const Row& r : rows) {
            SCOPED_TRACE(brute ? "brute force" : "grid");
            CheckRow(r, Physics2D::Raycast(r.origin, r.direction, r.distance, r.mask));
        }
    }
}

TEST_F(RaycastTest, CreationOrderDecidesTiesEvenAfterReenabling) {
    // Both boxes have their left face at x = -1 and cover y = 0, so only their age can decide
    // between them.
    auto& first = Box("First", {0, 0.5f}, {2, 2});
    Box("Second", {0, -0.5f}, {2, 2});
    // Re-enabling moves it to a later slot and bucket position; its age stays.
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 10).tag, "First");
    // A zero-length cast from inside both boxes is also a tie, at distance 0, and is settled the
    // same way.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 0).tag, "First");
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), &first);
}

TEST_F(RaycastTest, FollowsMovesOfTheObjectAndItsParentAtOnce) {
    GameObject& grid = Object("Grid", {0, 0});
    auto& box = Box("Block", {0, 0}, {1, 1}, &grid);
    // Casting before the move makes sure the collider has been found at its old place, so the next
    // cast would show a stale position.
    ASSERT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}, 10));

    // Far away in one jump, into cells the grid did not cover.
    box.transform().localPosition = {100, 3};
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 10));
    RaycastHit2D hit = Physics2D::Raycast({90, 3}, {1, 0}, 20);
    ASSERT_TRUE(hit);
    // The box is one unit wide, so its left face is half a unit before x = 100.
    EXPECT_FLOAT_EQ(hit.point.x, 99.5f);

    // The parent moves and scales: the child follows in world space.
    grid.transform().localPosition = {0, -3};
    grid.transform().localScale = {2, 2, 1};
    // Child at 2 * (100, 3) + (0, -3) = (200, 3), two units wide.
    hit = Physics2D::Raycast({190, 3}, {1, 0}, 20);
    ASSERT_TRUE(hit);
    // The doubled box reaches one unit to the left of x = 200, which is 9 from the start at x =
    // 190.
    EXPECT_FLOAT_EQ(hit.point.x, 199.0f);
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);

    // Reparenting is seen too.
    box.gameObject().SetParent(nullptr);
    // The hit near x = 100 also shows that SetParent keeps the local position: without the parent,
    // (100, 3) is read as a world position again.
    hit = Physics2D::Raycast({90, 3}, {1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit.point.x, 99.5f);

    // And a change of size.
    box.size = {3, 3};
    hit = Physics2D::Raycast({90, 3}, {1, 0}, 20);
    ASSERT_TRUE(hit);
    // Half of the new width of 3 is 1.5, which puts the left face at 98.5.
    EXPECT_FLOAT_EQ(hit.point.x, 98.5f);
}

TEST_F(RaycastTest, DestroyedAndDeactivatedObjectsLeaveAtOnce) {
    auto& a = Box("A", {0, 0}, {1, 1});
    auto& b = Box("B", {3, 0}, {1, 1});
    // The handle shows when the object is really gone: it is checked only after the step, while
    // the cast must stop seeing the collider straight after Destroy.
    Handle<Collider2D> handleA(&a);
    ASSERT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 20).tag, "A");
    h.scene().Destroy(&a.gameObject());
    // The ray now passes the place of A and goes on to B behind it.
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 20).tag, "B");  // before the frame ends
    h.Step();
    EXPECT_FALSE(handleA);

    b.gameObject().SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 20));
    b.gameObject().SetActive(true);
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 20).tag, "B");

    // Deactivating a parent takes the child's collider out as well.
    GameObject& holder = Object("Holder", {0, 5});
    // Its local position is zero, so it sits at the holder's (0, 5), clear of B, which is active
    // again.
    Box("Child", {0, 0}, {1, 1}, &holder);
    ASSERT_EQ(Physics2D::Raycast({-5, 5}, {1, 0}, 20).tag, "Child");
    holder.SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({-5, 5}, {1, 0}, 20));
}

// Nothing but the object's fields changes between these casts, so a layer or tag remembered from
// when the collider was added would fail here.
TEST_F(RaycastTest, LayerAndTagAreReadAtQueryTime) {
    auto& box = Box("Box", {0, 0}, {1, 1});
    box.gameObject().layer = 8;
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 10, kIgnore8));
    box.gameObject().layer = 3;
    box.gameObject().tag = "Floor";
    RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {1, 0}, 10, kIgnore8);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.tag, "Floor");
    // A mask is a set of layer bits: with the box on layer 3, bit 2 alone misses it and bit 3
    // alone finds it.
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 10, 1 << 2));
    EXPECT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}, 10, 1 << 3));
}

TEST_F(RaycastTest, RotatedAndScaledShapes) {
    // A 4 x 1 box turned a quarter: 1 wide, 4 tall.
    auto& tall = Box("Tall", {0, 0}, {4, 1});
    tall.transform().localRotation = 90;
    // At y = 1.5 the ray passes above the unturned box, which reaches only to y = 0.5, so a hit
    // proves that the rotation was applied. The later cast at y = 2.5 clears the turned box, whose
    // top is at y = 2.
    RaycastHit2D hit = Physics2D::Raycast({-5, 1.5f}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -0.5f, kTol);
    EXPECT_NEAR(hit.normal.x, -1.0f, kTol);
    EXPECT_NEAR(hit.normal.y, 0.0f, kTol);
    EXPECT_FALSE(Physics2D::Raycast({-5, 2.5f}, {1, 0}, 10));
    // The bounds enclose the turned shape, so the width and height of the box change places.
    const Rect bounds = tall.bounds();
    EXPECT_NEAR(bounds.width, 1.0f, kTol);
    EXPECT_NEAR(bounds.height, 4.0f, kTol);

    // A unit box turned 45 degrees is met at its left vertex, on a slanted face.
    auto& diamond = Box("Diamond", {10, 0}, {1, 1});
    diamond.transform().localRotation = 45;
    hit = Physics2D::Raycast({5, 0.1f}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    // Half the diagonal of a unit box is sqrt(0.5), about 0.7071, so the left vertex is at 9.2929.
    // The face rises at 45 degrees from there, so at y = 0.1 it lies 0.1 further right, at about
    // 9.3929.
    EXPECT_NEAR(hit.point.x, 10 - std::sqrt(0.5f) + 0.1f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), kTol);
    EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), kTol);  // upper-left face

    // A circle takes the larger scale; an offset scales with the object.
    auto& circle = Circle("Circle", {20, 0}, 0.5f);
    circle.offset = {0, 1};
    // The larger scale, 3, turns the radius 0.5 into 1.5, while the offset (0, 1) is scaled by
    // axis and becomes (0, 3). The ray at y = 3 therefore meets the circle at 20 - 1.5 = 18.5.
    circle.transform().localScale = {1, 3, 1};  // radius 1.5, centre (20, 3)
    hit = Physics2D::Raycast({10, 3}, {1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 18.5f, kTol);

    // An edge follows rotation and scale of its object.
    auto& edge = Edge("Edge", {30, 0}, {{-1, 0}, {1, 0}});
    edge.transform().localRotation = 90;
    // The scale acts along the object's own x axis before the turn: the ends at -1 and 1 move to
    // -2 and 2 and are then turned upright. Casts at y = 1.9 and y = 2.1 lie just inside and just
    // outside the upper end.
    edge.transform().localScale = {2, 1, 1};  // from (30, -2) to (30, 2)
    hit = Physics2D::Raycast({25, 1.9f}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 30.0f, kTol);
    EXPECT_FALSE(Physics2D::Raycast({25, 2.1f}, {1, 0}, 10));
}

TEST_F(RaycastTest, PolylineVertexTakesTheEarlierSegment) {
    // A roof: up from (0, 0) to (1, 1), down to (2, 0).
    Edge("Roof", {0, 0}, {{0, 0}, {1, 1}, {2, 0}});
    // The ray comes straight down on the vertex (1, 1), which both segments reach at distance 4.
    // The expected normal, up and to the left, belongs to the first segment.
    RaycastHit2D hit = Physics2D::Raycast({1, 5}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 4.0f, kTol);
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), kTol);
    EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), kTol);
    // Under the roof the second segment faces the ray.
    hit = Physics2D::Raycast({1.5f, 0.1f}, {0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 0.5f, kTol);
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), kTol);
    EXPECT_NEAR(hit.normal.y, -std::sqrt(0.5f), kTol);
}

TEST_F(RaycastTest, OverlapPointTakesTheInsideOnly) {
    auto& box = Box("Box", {0, 0}, {2, 2});
    // The circle covers x from -0.5 to 1.5 on the axis, so 0.9 lies in both shapes and 1.2 in the
    // circle alone; masking layer 8 then leaves nothing at 1.2.
    Circle("Circle", {0.5f, 0}, 1).gameObject().layer = 8;
    Edge("Edge", {5, 0}, {{0, -1}, {0, 1}});
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), &box);  // both hold it: the older one
    EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 0})->gameObject().name(), "Circle");
    EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 0}, kIgnore8), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-1, 0}), nullptr);  // on the boundary
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);   // an edge has no inside
    EXPECT_EQ(Physics2D::OverlapPoint({50, 50}), nullptr);
}

TEST_F(RaycastTest, NoCollidersMeansNoHit) {
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    auto& box = Box("Box", {0, 0}, {1, 1});
    // Removing the last collider must leave the same empty state as having had none.
    h.scene().Destroy(&box.gameObject());
    h.Step();
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 10));
}

TEST_F(RaycastTest, RecalledBallInsideTheFloorReportsIt) {
    // The floor under the shooter, and a ball parked at its centre with Speed 0.
    auto& floor = Box("Floor", {0, -4.6f}, {6.6f, 0.156f});
    floor.gameObject().tag = "Floor";
    const Vector2 parked = floor.transform().position().xy();
    const float speed = 0.0f;
    // With speed 0 the cast has length 0, whatever the other factors are. Such a cast must not be
    // dropped as empty: because it starts inside the floor, it still reports the floor, at
    // distance 0.
    RaycastHit2D hit = Physics2D::Raycast(parked, {0.6f, 0.8f}, speed * 0.02f * 1.2f, kIgnore8);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.tag, "Floor");
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(RaycastTest, GridMatchesBruteForceOnARandomWorld) {
    // The constant seed repeats the world and the casts on every run, so the cast number in a
    // failure message is enough to find the case again. Adding or removing a draw changes
    // everything drawn after it.
    RandomStream rng(1234);
    auto range = [&](float lo, float hi) { return rng.Range(lo, hi); };
    for (int i = 0; i < 60; ++i) {
        const Vector2 at{range(-8, 8), range(-8, 8)};
        const std::string name = "C" + std::to_string(i);
        // The four kinds take turns, 15 of each: upright boxes, turned boxes, circles and edges of
        // two segments.
        switch (i % 4) {
            case 0:
                Box(name, at, {range(0.1f, 2), range(0.1f, 2)});
                break;
            case 1:
                Box(name, at, {range(0.1f, 3), range(0.1f, 1)}).transform().localRotation =
                    range(0, 360);
                break;
            case 2:
                Circle(name, at, range(0.1f, 1.2f));
                break;
            default:
                Edge(name, at,
                     {{0, 0}, {range(-2, 2), range(-2, 2)}, {range(-2, 2), range(-2, 2)}});
                break;
        }
    }
    Box("Wide", {0, -9}, {500, 0.5f});  // wider than the grid takes: tested apart
    struct Setting {
        float cell;
        Vector2 anchor;
        bool farAway;  // one collider far off: the grid must coarsen
    };
    // The same colliders are kept while the grid changes under them, so each setting has to file
    // them anew. The far box is added only in the last setting and therefore does not affect the
    // earlier ones.
    for (Setting s : {Setting{1.0f, {}, false}, Setting{0.37f, {0.1f, -0.2f}, false},
                      Setting{5.0f, {2.5f, 2.5f}, false}, Setting{0.5f, {}, true}}) {
        if (s.farAway) Box("FarAway", {40000, -30000}, {1, 1});
        Physics2D::SetGrid(s.cell, s.anchor);
        int hits = 0, starts = 0;
        for (int i = 0; i < 3000; ++i) {
            const Vector2 o{range(-12, 12), range(-12, 12)};
            const Vector2 d{range(-1, 1), range(-1, 1)};
            // Of every ten casts one is infinite, one has length zero and eight have a random
            // length of up to 6. The zero-length ones can hit only by starting inside a shape.
            const float len =
                i % 10 == 0 ? Physics2D::kInfinity : (i % 10 == 1 ? 0.0f : range(0, 6));
            // Brute force gives the reference, and the grid must repeat it for the same ray. Both
            // casts see the same world, as nothing moves between them.
            Physics2D::SetBruteForce(true);
            const RaycastHit2D want = Physics2D::Raycast(o, d, len);
            Physics2D::SetBruteForce(false);
            const RaycastHit2D got = Physics2D::Raycast(o, d, len);
            // The first mismatch ends the test. Two misses compare equal here, since neither has a
            // collider, and the loop then skips the other fields.
            ASSERT_EQ(got.collider, want.collider) << "cast " << i << " cell " << s.cell;
            if (!want) continue;
            ++hits;
            if (want.distance == 0.0f) ++starts;
            // Exact equality, with no tolerance: the grid may only choose which colliders are
            // tested, not change the numbers of the hit.
            EXPECT_EQ(got.distance, want.distance);
            EXPECT_EQ(got.point, want.point);
            EXPECT_EQ(got.normal, want.normal);
        }
        // The comparison means something only if many casts hit, some from inside.
        EXPECT_GT(hits, 1000);
        EXPECT_GT(starts, 200);
    }
}

namespace {
// In each fixed step: cast, move the box far away, cast again.
struct StepCaster : Behaviour {
    // Must be set before the first fixed step, which uses it unchecked.
    GameObject* box = nullptr;
    bool syncAfterMove = false;
    std::vector<std::string> seen;
    void Cast() {
        RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {1, 0}, 10);
        seen.push_back(hit ? hit.tag : "-");
    }
    void FixedUpdate() override {
        Cast();
        // A shift of 100 takes the box far beyond the reach of the ray, which ends at x = 5, so a
        // later hit can only come from its old position.
        box->transform().localPosition.x += 100;
        if (syncAfterMove) Physics2D::SyncTransforms();
        Cast();
    }
};
}  // namespace

TEST_F(RaycastTest, InsideAFixedStepMovesShowFromTheNextStep) {
    struct Case {
        TransformSync2D mode;
        bool syncAfterMove;
        std::vector<std::string> seen;
    };
    // Each list holds two fixed steps of two casts. With one sync per step, the second cast of the
    // first step still finds the box, and the move shows in the next step. SyncTransforms in
    // between, or a sync for every query, makes that second cast miss.
    const Case cases[] = {
        {TransformSync2D::OncePerFixedStep, false, {"Box", "Box", "-", "-"}},
        {TransformSync2D::OncePerFixedStep, true, {"Box", "-", "-", "-"}},
        {TransformSync2D::EveryQuery, false, {"Box", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        // A fresh harness for each case puts the box back at the origin and gives the caster an
        // empty list.
        Harness local;
        Physics2D::SetTransformSync(c.mode);
        GameObject& box = local.scene().CreateGameObject("Box");
        box.tag = "Box";
        box.AddComponent<BoxCollider2D>();
        auto& caster = local.scene().CreateGameObject("Caster").AddComponent<StepCaster>();
        caster.box = &box;
        caster.syncAfterMove = c.syncAfterMove;
        local.StepSeconds(0.02);  // Start only: no fixed step before a component starts
        local.StepSeconds(0.02);
        local.StepSeconds(0.02);
        EXPECT_EQ(caster.seen, c.seen) << "mode " << int(c.mode) << " sync " << c.syncAfterMove;
    }
}

TEST_F(RaycastTest, InsideAFixedStepDeactivationAndCreationCountAtOnce) {
    // Switching a collider off and on shows in the very next cast of the same step, with no call
    // to SyncTransforms in between.
    struct Toggler : Behaviour {
        GameObject* box = nullptr;
        std::vector<bool> seen;
        void FixedUpdate() override {
            seen.push_back(bool(Physics2D::Raycast({-5, 0}, {1, 0}, 10)));
            box->SetActive(false);
            seen.push_back(bool(Physics2D::Raycast({-5, 0}, {1, 0}, 10)));
            box->SetActive(true);
            seen.push_back(bool(Physics2D::Raycast({-5, 0}, {1, 0}, 10)));
            // Added, then shaped and placed: the casts of this step see it as it ends up.
            GameObject& fresh = scene().CreateGameObject("Fresh");
            // From here on the name means the new collider and hides the member pointer used
            // above.
            auto& box = fresh.AddComponent<BoxCollider2D>();
            seen.push_back(bool(Physics2D::Raycast({-5, 5}, {1, 0}, 10)));
            // Centred on the origin, the box now reaches from y = -6 to 6 and so covers the ray at
            // y = 5, which the default size did not. Moved to y = 20 it covers 14 to 26, and the
            // ray misses again.
            box.size = {1, 12};
            seen.push_back(bool(Physics2D::Raycast({-5, 5}, {1, 0}, 10)));
            fresh.transform().localPosition = {0, 20};
            seen.push_back(bool(Physics2D::Raycast({-5, 5}, {1, 0}, 10)));
        }
        Scene& scene() { return gameObject().scene(); }
    };
    auto& box = Box("Box", {0, 0}, {1, 1});
    auto& toggler = Object("Toggler", {0, 0}).AddComponent<Toggler>();
    toggler.box = &box.gameObject();
    // The first step only starts the component, so the second runs FixedUpdate once and yields the
    // six results.
    h.StepSeconds(0.02);
    h.StepSeconds(0.02);
    EXPECT_EQ(toggler.seen, (std::vector<bool>{true, false, true, false, true, false}));
}

namespace {
// One world of the short-cast comparison: where its colliders are and how
// its grid lies.
struct ShortCastWorld {
    const char* what;
    float cell;
    Vector2 anchor;
    // When false, the world holds randomly placed shapes of four kinds instead.
    bool field;    // blocks on the cell lines inside walls, some missing
    float spread;  // the shapes' world stretched this far along x
};
}  // namespace

// Short casts, most from empty cells next to colliders, some from right on
// or beside a cell line, against testing every collider: the same hit or miss
// with every field the same bit for bit.
TEST_F(RaycastTest, ShortCastsMatchBruteForceAroundEmptyCells) {
    // The values 0.625, -0.3125 and 0.1875 are exact in binary, so those cell lines fall on exact
    // floats; 0.37 is not, so its lines are rounded. The two kinds test the handling of cell
    // borders differently.
    const ShortCastWorld worlds[] = {
        {"field, a block a cell", 1.0f, {0, 0}, true, 1},
        {"field, cells of 0.625", 0.625f, {-0.3125f, 0.1875f}, true, 1},
        {"sparse shapes, cells of 1", 1.0f, {0, 0}, false, 1},
        {"sparse shapes, cells of 0.37", 0.37f, {0.1f, -0.2f}, false, 1},
        // Far from the origin the cast's own slack is wider.
        {"sparse shapes out to x = 300", 1.0f, {0, 0}, false, 25},
    };
    for (const ShortCastWorld& w : worlds) {
        SCOPED_TRACE(w.what);
        Physics2D::ResetForTests();
        // Each world under its own root, destroyed when done: its colliders leave at once.
        GameObject& root = h.scene().CreateGameObject("World");
        // The Circle and Edge helpers take no parent, so these shapes are built here under the
        // root; a shape outside it would survive into the next world.
        auto shape = [&](const std::string& name, Vector2 at) -> GameObject& {
            GameObject& go = Object(name, at, &root);
            return go;
        };
        RandomStream rng(77);
        auto range = [&](float lo, float hi) { return rng.Range(lo, hi); };
        const float s = w.cell;
        if (w.field) {
            // Blocks 0.9 of a cell on the cells of rows 4..8, every third missing;
            // walls whose inner faces lie on the outer cell lines.
            for (int row = 4; row < 9; ++row) {
                for (int col = 0; col < 9; ++col) {
                    // As row * 9 is a multiple of 3, the column alone decides: columns 0, 3 and 6
                    // stay empty in all five rows. That leaves 30 blocks with open lanes beside
                    // them.
                    if ((row * 9 + col) % 3 == 0) continue;
                    // The centre of the cell. A block of 0.9 cells leaves 0.05 free on each side,
                    // so the lines between the cells touch no block.
                    const Vector2 at{w.anchor.x + (col + 0.5f) * s, w.anchor.y + (row + 0.5f) * s};
                    Box("B" + std::to_string(row * 9 + col), at, {0.9f * s, 0.9f * s}, &root);
                }
            }
            // Each wall's centre lies half its thickness outside the field, which puts its inner
            // face right on the outer line: with the anchor at 0, the left wall runs from x = -0.5
            // to 0. The walls are longer than the field by their thickness at both ends, so the
            // corners are closed.
            const float wide = 9 * s, tall = 12 * s, t = 0.5f;
            const Vector2 a = w.anchor;
            Box("Left", {a.x - t / 2, a.y + tall / 2}, {t, tall + 2 * t}, &root);
            Box("Right", {a.x + wide + t / 2, a.y + tall / 2}, {t, tall + 2 * t}, &root);
            Box("Top", {a.x + wide / 2, a.y + tall + t / 2}, {wide + 2 * t, t}, &root);
            Box("Floor", {a.x + wide / 2, a.y - t / 2}, {wide + 2 * t, t}, &root);
            // It stands alone in a row without blocks, in the middle of its cell: casts that leave
            // out layer 8 must see that cell as empty, the others must hit.
            Box("Masked", {a.x + 4.5f * s, a.y + 2.5f * s}, {0.5f * s, 0.5f * s}, &root)
                .gameObject()
                .layer = 8;
        } else {
            // The number of shapes grows with the width, so the density stays the same: 12 shapes
            // over 12 units, or 300 over 300.
            for (int i = 0; i < static_cast<int>(12 * w.spread); ++i) {
                const Vector2 at{range(0, 12) * w.spread, range(0, 12)};
                const std::string name = "S" + std::to_string(i);
                switch (i % 4) {
                    case 0:
                        Box(name, at, {range(0.1f, 1.5f), range(0.1f, 1.5f)}, &root);
                        break;
                    case 1:
                        Box(name, at, {range(0.1f, 2), range(0.1f, 1)}, &root)
                            .transform()
                            .localRotation = range(0, 360);
                        break;
                    case 2:
                        shape(name, at).AddComponent<CircleCollider2D>().radius = range(0.1f, 0.8f);
                        break;
                    default:
                        shape(name, at).AddComponent<EdgeCollider2D>().points = {
                            {0, 0}, {range(-1, 1), range(-1, 1)}};
                        break;
                }
            }
        }
        Physics2D::SetGrid(s, w.anchor);

        int hits = 0, misses = 0;
        for (int i = 0; i < 6000; ++i) {
            // Starts may lie a little outside the area of the shapes, where the grid may have no
            // cells. In the field world they are drawn again between the walls.
            Vector2 o{range(-0.5f, 12.5f) * w.spread, range(-0.5f, 12.5f)};
            if (w.field) o = {w.anchor.x + range(0, 9) * s, w.anchor.y + range(0, 12) * s};
            if (i % 4 == 1) {
                // On a cell line, or a rounding step to either side of it.
                const float line = w.anchor.x + std::round((o.x - w.anchor.x) / s) * s;
                // Casts 1 and 9 of every 16 start exactly on the nearest line, cast 5 one float
                // below it and cast 13 one float above. A start so close can be put into the wrong
                // cell by rounding.
                o.x = i % 8 == 1 ? line : std::nextafter(line, i % 16 < 8 ? -1e9f : 1e9f);
            } else if (i % 4 == 2) {
                const float line = w.anchor.y + std::round((o.y - w.anchor.y) / s) * s;
                // The same for horizontal lines: casts 2 and 10 are on the line, 6 just below and
                // 14 just above. The other half of the casts keep their random start.
                o.y = i % 8 == 2 ? line : std::nextafter(line, i % 16 < 8 ? -1e9f : 1e9f);
            }
            const float a = range(0, 2 * Mathf::PI);
            Vector2 d{std::cos(a), std::sin(a)};
            // A cast without direction can hit only what it starts in.
            if (i % 50 == 0) d = {};
            if (i % 13 == 0) d = {d.x * 7, d.y * 7};  // not a unit direction
            // At most 1.3 cells long, so a cast often ends in the cell where it began or in the
            // next one.
            const float len = i % 31 == 0 ? 0.0f : range(0, 1.3f) * s;
            const int mask = i % 3 == 0 ? kIgnore8 : Physics2D::kAllLayers;
            Physics2D::SetBruteForce(true);
            const RaycastHit2D want = Physics2D::Raycast(o, d, len, mask);
            Physics2D::SetBruteForce(false);
            const RaycastHit2D got = Physics2D::Raycast(o, d, len, mask);
            ASSERT_EQ(got.collider, want.collider)
                << "cast " << i << " from " << o.x << ", " << o.y << " length " << len;
            if (!want) {
                ++misses;
                continue;
            }
            ++hits;
            EXPECT_EQ(got.tag, want.tag);
            EXPECT_EQ(got.colliderHandle.id(), want.colliderHandle.id());
            // Comparing the bits is stricter than ==, which takes 0.0 and -0.0 as equal.
            EXPECT_EQ(std::bit_cast<uint32_t>(got.distance),
                      std::bit_cast<uint32_t>(want.distance));
            EXPECT_EQ(std::bit_cast<uint32_t>(got.fraction),
                      std::bit_cast<uint32_t>(want.fraction));
            EXPECT_EQ(std::bit_cast<uint32_t>(got.point.x), std::bit_cast<uint32_t>(want.point.x));
            EXPECT_EQ(std::bit_cast<uint32_t>(got.point.y), std::bit_cast<uint32_t>(want.point.y));
            EXPECT_EQ(std::bit_cast<uint32_t>(got.normal.x),
                      std::bit_cast<uint32_t>(want.normal.x));
            EXPECT_EQ(std::bit_cast<uint32_t>(got.normal.y),
                      std::bit_cast<uint32_t>(want.normal.y));
        }
        // Both outcomes in numbers, or the comparison says little.
        EXPECT_GT(hits, 300);
        EXPECT_GT(misses, 1500);
        // Takes every shape of this world along with it; the step then completes the destruction
        // before the next world is built in the same scene.
        h.scene().Destroy(&root);
        h.Step(1);
    }
}
