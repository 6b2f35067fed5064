#pragma once
// The colliders of one scene and their broad-phase grid. Internal to the
// physics part: the game talks to Physics2D.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"

class Scene;
class GameObject;

class PhysicsWorld2D {
  public:
    // The world of a scene, made on first use; null when it has none yet.
    static PhysicsWorld2D& Of(Scene& scene);
    static PhysicsWorld2D* Find(const Scene& scene) {
        // Casts come in runs against one scene.
        if (lastFound_ && lastFound_->scene_ == &scene) return lastFound_;
        return FindSlow(scene);
    }
    // Rebuilds every world's grid (after a grid setting changed).
    static void RebuildAll();
    // The settings the queries follow (Physics2D passes them on).
    static void Configure(bool bruteForce, bool syncEveryQuery);
    // A cast in the scene's world; a miss when it has none.
    static RaycastHit2D RaycastIn(const Scene& scene, Vector2 origin, Vector2 direction,
                                  float distance, int layerMask);
    // A collider's world bounding box as of now, registered or not.
    static Rect WorldBounds(const Collider2D& collider);

    explicit PhysicsWorld2D(Scene& scene) : scene_(&scene) {}

    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    bool empty() const { return live_.empty(); }

    // Re-buckets what moved; `force` checks even if this fixed step did.
    void Sync(bool force);
    void CheckAll();
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask);
    Collider2D* OverlapPoint(Vector2 point, int layerMask);

  private:
    static PhysicsWorld2D* FindSlow(const Scene& scene);
    static inline PhysicsWorld2D* lastFound_ = nullptr;  // the world last found

    // The world-space shape as the narrow phase reads it.
    struct Body {
        // What the narrow phase reads, in the first cache line.
        uint32_t stamp = 0;  // last query that tested it
        ColliderKind2D kind = ColliderKind2D::Box;
        bool axisAligned = true;
        bool oversized = false;  // not in the grid: tested by every query
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        float cx = 0, cy = 0;  // box and circle centre
        float hx = 0, hy = 0;  // box half extents, or circle radius in hx
        float cosR = 1, sinR = 0;
        uint64_t order = 0;
        GameObject* object = nullptr;
        // The rest.
        Collider2D* collider = nullptr;                        // null: free slot
        int cellX0 = 0, cellY0 = 0, cellX1 = -1, cellY1 = -1;  // buckets it is in
        uint32_t liveIndex = 0;
        std::vector<Vector2> points;  // edge, world space
        // The inputs, as last seen.
        uint32_t offsetX = 0, offsetY = 0, sizeA = 0, sizeB = 0;  // size, or radius in sizeA
        uint32_t linkStart = 0, linkCount = 0;
        std::vector<Vector2> localPoints;  // edge
    };
    // What a body's shape was computed from, compared bit for bit: the
    // collider's own fields (in its body) and the local transform of every
    // object from the collider's up to the root (a run of links).
    struct Link {
        const GameObject* object;  // compared, never followed
        uint32_t px, py, rot, sx, sy;
    };
    struct Best;
    // A collider's place in one cell. Axis-aligned boxes (most of a field)
    // carry their bounds, so a cast tests them without reading their body.
    struct CellEntry {
        float minX, minY, maxX, maxY;
        uint32_t slot;
        uint32_t simple;  // an axis-aligned box: the bounds are its shape
        uint64_t order;
    };

    bool Fresh(uint32_t slot) const;
    void Refresh(uint32_t slot);
    void Snap(uint32_t slot);
    void CompactLinks();
    static void ComputeShape(Body& body, const Collider2D& collider);
    void Bucket(uint32_t slot);
    void UpdateEntries(uint32_t slot);
    static CellEntry EntryOf(const Body& body, uint32_t slot);
    void Unbucket(uint32_t slot);
    bool CellRange(const Body& body, int& x0, int& y0, int& x1, int& y1) const;
    void Rebuild();
    struct RayArgs;
    void Test(uint32_t slot, const RayArgs& ray, Best& best);
    void Scan(const CellEntry* begin, const CellEntry* end, const RayArgs& ray, Best& best);
    void Pack();
    bool ScanFew(const RayArgs& ray, Best& best);
    // The cells a short cast from o can look at (false: not a short cast,
    // or too near the grid's border).
    struct CellSpan {
        int x0, y0, x1, y1;
        bool empty;
    };
    bool ShortCells(Vector2 o, Vector2 direction, float distance, CellSpan& span) const;
    bool Inside(const Body& body, Vector2 point) const;
    Collider2D* FirstInside(Vector2 point, unsigned mask) const;
    Collider2D* FirstInsideIn(Vector2 point, unsigned mask, const CellSpan& span) const;
    bool Passes(const Body& body, unsigned mask) const;
    void SyncIfDue();

    Scene* scene_;
    std::vector<Body> bodies_;
    std::vector<Link> links_;
    std::vector<Link> linkScratch_;  // CompactLinks's other buffer
    size_t deadLinks_ = 0;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> live_;       // slots in use
    std::vector<uint32_t> oversized_;  // slots not in the grid
    uint32_t stamp_ = 0;

    // Grid: cell (i, j) covers [originX + i * cell, originX + (i + 1) * cell) ...
    float cell_ = 1.0f;
    float invCell_ = 1.0f;
    float originX_ = 0, originY_ = 0;
    int nx_ = 0, ny_ = 0;
    std::vector<std::vector<CellEntry>> cells_;
    // The cells' entries back to back, for the casts: cell i's are
    // packed_[packedStart_[i] .. packedStart_[i + 1]). Redone after changes.
    std::vector<uint32_t> packedStart_;
    std::vector<CellEntry> packed_;
    // Short casts (under shortLimit_ long): their slack and reach per unit
    // of length, in cells. Set by Rebuild.
    float shortSlack_ = 0, shortScale_ = 0, shortLimit_ = 0;
    bool packedDirty_ = true;
    bool needsRebuild_ = true;

    // The fixed step whose first query synced (its engine fixed time).
    int64_t syncedFixedTime_ = -1;
    // Colliders added since the last full check: builders set their fields
    // after adding them, so these are checked by every query until then.
    struct Recent {
        uint32_t slot;
        uint64_t order;
    };
    std::vector<Recent> recent_;
};
