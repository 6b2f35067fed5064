#pragma once
// 2D physics queries: ray casts and point tests against the colliders of the
// current engine's scene. Queries never change the scene; the caller acts on
// the result.
//
// Ray cast rules (Raycast):
// - The direction is normalised; a zero direction or a distance of 0 (or
//   less, or NaN) makes a zero-length ray. An infinite distance is allowed.
// - A ray that starts strictly inside a box or circle reports it at distance
//   0, with point = origin and normal = the reverse of the direction (zero for
//   a zero direction). Edges have no inside.
// - A zero-length ray reports only a collider it starts inside.
// - A point on the boundary is not inside: a ray from there hits at distance 0
//   with the face's normal if it goes into the shape, and misses if it leaves
//   or runs along the face.
// - A ray must pass through the inside to hit: one that runs along a face,
//   grazes a corner or touches a circle misses. An edge is hit when the ray
//   crosses it (its end points included) and missed when parallel to it.
// - A hit at exactly the full distance counts.
// - Through a box corner the face is the one whose normal opposes the larger
//   component of the direction; x when they are equal.
// - Where two segments of one edge meet, the earlier segment gives the normal.
// - The nearest hit wins; at equal distance the collider created first wins.
// - Colliders that are disabled, whose object is inactive, or whose layer is
//   not in the mask are not hit. Layers outside 0..31 are never hit.
//
// Broad phase: a uniform grid with its lines at anchor + k * cellSize.
// Colliders that are created, destroyed, enabled, disabled, activated or
// deactivated count from the next query on. Moves and shape changes are
// found by comparing each collider's transform chain with what was last
// seen, which costs a look at every collider: outside fixed steps every
// query does it; inside a fixed step (by default) the first query of the
// step does it for the whole step, so moves made during a step by fixed
// update code show from the next step on, as a physics step would have it
// (colliders added during the step are followed at every query, so a builder
// may set their fields after adding them).
// TransformSync2D::EveryQuery checks on every query instead; SyncTransforms
// checks now. A cast costs the cells its ray crosses: put the cell lines
// between the blocks (SetGrid(step, a block corner)) so each block is in one
// cell. Colliders wider than 128 cells are tested by every cast, and a world
// too wide for 16,384 cells gets coarser cells.

#include <cmath>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/collider_2d.h"

enum class TransformSync2D { OncePerFixedStep, EveryQuery };

// The tag of a hit's object, read in place: a cast copies no text. It reads
// and compares as the text it shows, and converts to a std::string to keep.
class TagView {
  public:
    TagView() = default;
    TagView(const char* text) : text_(text) {}
    TagView(const std::string& text) : text_(text) {}
    explicit TagView(std::string_view text) : text_(text) {}

    std::string_view view() const { return text_; }
    std::string str() const { return std::string(text_); }
    operator std::string() const { return str(); }
    bool empty() const { return text_.empty(); }
    size_t size() const { return text_.size(); }

    friend bool operator==(TagView a, TagView b) { return a.text_ == b.text_; }
    friend bool operator==(TagView a, std::string_view b) { return a.text_ == b; }
    friend bool operator==(TagView a, const char* b) { return a.text_ == b; }
    friend bool operator==(TagView a, const std::string& b) { return a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, TagView t);

  private:
    std::string_view text_;
};

struct RaycastHit2D {
    // Valid for the duration of the call that produced it, the tag too (it is
    // the object's own); keep the handle.
    Collider2D* collider = nullptr;
    Handle<Collider2D> colliderHandle;
    TagView tag;
    Vector2 point{};
    Vector2 normal{};
    float distance = 0.0f;
    // distance / the ray's length (0 for zero-length and infinite rays).
    float fraction = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
  public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int layerMask = kAllLayers);
    // The first collider (in creation order) whose inside holds the point.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);

    // Re-buckets colliders that moved or changed shape since they were last seen.
    static void SyncTransforms();
    static void SetTransformSync(TransformSync2D mode);
    static TransformSync2D transformSync();

    // Grid of the broad phase; changing it rebuilds the grids.
    static void SetGrid(float cellSize, Vector2 anchor = {});
    static float gridCellSize();
    static Vector2 gridAnchor();

    // For comparisons and tests: test every collider instead of the grid.
    static void SetBruteForce(bool on);
    static bool bruteForce();

    static void ResetForTests();
};
