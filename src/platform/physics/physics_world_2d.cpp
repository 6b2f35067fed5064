#include "platform/physics/physics_world_2d.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_2d.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// A collider wider or taller than this many cells is tested by every query
// instead of being copied into all of them.
constexpr float kMaxSpanCells = 128.0f;
// The grid never holds more cells than this; a wider world coarsens it.
constexpr double kMaxCells = 16384.0;
// Empty cells kept around the colliders, so small moves do not rebuild.
constexpr int kPadCells = 2;
// Colliders also go into cells they come within this fraction of a cell of,
// so a ray's cell walk cannot step past them through rounding.
constexpr float kCellSlack = 1e-3f;
// A ray whose bounds cover at most this many cells tests them all instead of
// walking its cells in order (most of the balls' look-ahead rays).
constexpr int kFewCells = 4;
// Entries each cell has room for from the start.
constexpr size_t kCellRoom = 4;

std::vector<std::unique_ptr<PhysicsWorld2D>>& Worlds() {
    static std::vector<std::unique_ptr<PhysicsWorld2D>> worlds;
    return worlds;
}
// Physics2D's settings, as the queries read them (set through Configure).
bool g_bruteForce = false;
bool g_syncEveryQuery = false;

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// ---------------------------------------------------------------- registry

PhysicsWorld2D* PhysicsWorld2D::FindSlow(const Scene& scene) {
    for (auto& w : Worlds()) {
        if (w->scene_ == &scene) return lastFound_ = w.get();
    }
    return nullptr;
}

PhysicsWorld2D& PhysicsWorld2D::Of(Scene& scene) {
    if (PhysicsWorld2D* w = Find(scene)) return *w;
    Worlds().push_back(std::make_unique<PhysicsWorld2D>(scene));
    return *Worlds().back();
}

void PhysicsWorld2D::RebuildAll() {
    for (auto& w : Worlds()) w->needsRebuild_ = true;
}

void PhysicsWorld2D::Configure(bool bruteForce, bool syncEveryQuery) {
    g_bruteForce = bruteForce;
    g_syncEveryQuery = syncEveryQuery;
    // A step already synced under the old mode is looked at again.
    for (auto& w : Worlds()) w->syncedFixedTime_ = -1;
}

// ---------------------------------------------------------------- shapes

void PhysicsWorld2D::ComputeShape(Body& body, const Collider2D& collider) {
    const Transform& t = collider.transform();
    const Vector3 scale = t.lossyScale();
    switch (collider.kind()) {
        case ColliderKind2D::Box: {
            const auto& box = static_cast<const BoxCollider2D&>(collider);
            const Vector2 c = t.TransformPoint(collider.offset);
            body.cx = c.x;
            body.cy = c.y;
            body.hx = std::fabs(box.size.x * scale.x) * 0.5f;
            body.hy = std::fabs(box.size.y * scale.y) * 0.5f;
            const float degrees = t.rotation();
            body.axisAligned = std::fmod(degrees, 360.0f) == 0.0f;
            float ex = body.hx, ey = body.hy;
            if (body.axisAligned) {
                body.cosR = 1.0f;
                body.sinR = 0.0f;
            } else {
                const float r = degrees * Mathf::Deg2Rad;
                body.cosR = std::cos(r);
                body.sinR = std::sin(r);
                const float ac = std::fabs(body.cosR), as = std::fabs(body.sinR);
                ex = ac * body.hx + as * body.hy;
                ey = as * body.hx + ac * body.hy;
            }
            body.minX = body.cx - ex;
            body.maxX = body.cx + ex;
            body.minY = body.cy - ey;
            body.maxY = body.cy + ey;
            break;
        }
        case ColliderKind2D::Circle: {
            const auto& circle = static_cast<const CircleCollider2D&>(collider);
            const Vector2 c = t.TransformPoint(collider.offset);
            body.cx = c.x;
            body.cy = c.y;
            body.hx = std::fabs(circle.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
            body.minX = c.x - body.hx;
            body.maxX = c.x + body.hx;
            body.minY = c.y - body.hx;
            body.maxY = c.y + body.hx;
            break;
        }
        case ColliderKind2D::Edge: {
            const auto& edge = static_cast<const EdgeCollider2D&>(collider);
            body.points.clear();
            body.minX = body.minY = kInf;
            body.maxX = body.maxY = -kInf;
            for (Vector2 p : edge.points) {
                const Vector2 w = t.TransformPoint(p + collider.offset);
                body.points.push_back(w);
                body.minX = std::min(body.minX, w.x);
                body.maxX = std::max(body.maxX, w.x);
                body.minY = std::min(body.minY, w.y);
                body.maxY = std::max(body.maxY, w.y);
            }
            if (body.points.empty()) body.minX = body.minY = body.maxX = body.maxY = 0.0f;
            break;
        }
    }
}

Rect PhysicsWorld2D::WorldBounds(const Collider2D& collider) {
    Body body;
    ComputeShape(body, collider);
    return Rect{body.minX, body.minY, body.maxX - body.minX, body.maxY - body.minY};
}

// ---------------------------------------------------------------- membership

void PhysicsWorld2D::Add(Collider2D& collider) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(bodies_.size());
        bodies_.emplace_back();
        // Room for every slot to come free, so a removal never allocates.
        if (freeSlots_.capacity() < bodies_.size()) freeSlots_.reserve(bodies_.capacity());
    }
    Body& b = bodies_[slot];
    b = Body{};
    b.collider = &collider;
    b.object = &collider.gameObject();
    b.order = collider.creationOrder();
    b.kind = collider.kind();
    b.liveIndex = static_cast<uint32_t>(live_.size());
    live_.push_back(slot);
    collider.world_ = this;
    collider.slot_ = slot;
    Refresh(slot);
    recent_.push_back(Recent{slot, b.order});
    // Many adds and no query between (pools refilling): check them all now.
    if (recent_.size() > 2 * live_.size() + 16) CheckAll();
}

void PhysicsWorld2D::Remove(Collider2D& collider) {
    const uint32_t slot = collider.slot_;
    collider.world_ = nullptr;
    Unbucket(slot);
    Body& b = bodies_[slot];
    const uint32_t last = live_.back();
    live_[b.liveIndex] = last;
    bodies_[last].liveIndex = b.liveIndex;
    live_.pop_back();
    deadLinks_ += b.linkCount;
    b = Body{};
    freeSlots_.push_back(slot);
    if (live_.empty()) {
        // Nothing refers to an empty world: drop it, so a scene that ends
        // leaves nothing behind. `this` is gone after this.
        auto& worlds = Worlds();
        if (lastFound_ == this) lastFound_ = nullptr;
        for (auto it = worlds.begin(); it != worlds.end(); ++it) {
            if (it->get() == this) {
                worlds.erase(it);
                return;
            }
        }
    }
}

// ---------------------------------------------------------------- sync

namespace {
uint32_t Bits(float v) {
    return std::bit_cast<uint32_t>(v);
}
}  // namespace

bool PhysicsWorld2D::Fresh(uint32_t slot) const {
    const Body& b = bodies_[slot];
    const Collider2D& c = *b.collider;
    uint32_t diff = (Bits(c.offset.x) ^ b.offsetX) | (Bits(c.offset.y) ^ b.offsetY);
    switch (b.kind) {
        case ColliderKind2D::Box: {
            const auto& box = static_cast<const BoxCollider2D&>(c);
            diff |= (Bits(box.size.x) ^ b.sizeA) | (Bits(box.size.y) ^ b.sizeB);
            break;
        }
        case ColliderKind2D::Circle:
            diff |= Bits(static_cast<const CircleCollider2D&>(c).radius) ^ b.sizeA;
            break;
        case ColliderKind2D::Edge:
            if (static_cast<const EdgeCollider2D&>(c).points != b.localPoints) return false;
            break;
    }
    if (diff) return false;
    const GameObject* o = b.object;
    const Link* l = links_.data() + b.linkStart;
    for (const Link* end = l + b.linkCount; l != end; ++l) {
        if (o != l->object) return false;
        const Transform& t = o->transform();
        if ((Bits(t.localPosition.x) ^ l->px) | (Bits(t.localPosition.y) ^ l->py) |
            (Bits(t.localRotation) ^ l->rot) | (Bits(t.localScale.x) ^ l->sx) |
            (Bits(t.localScale.y) ^ l->sy)) {
            return false;
        }
        o = o->parent();
    }
    return o == nullptr;
}

void PhysicsWorld2D::Snap(uint32_t slot) {
    Body& b = bodies_[slot];
    const Collider2D& c = *b.collider;
    b.offsetX = Bits(c.offset.x);
    b.offsetY = Bits(c.offset.y);
    switch (b.kind) {
        case ColliderKind2D::Box:
            b.sizeA = Bits(static_cast<const BoxCollider2D&>(c).size.x);
            b.sizeB = Bits(static_cast<const BoxCollider2D&>(c).size.y);
            break;
        case ColliderKind2D::Circle:
            b.sizeA = Bits(static_cast<const CircleCollider2D&>(c).radius);
            break;
        case ColliderKind2D::Edge:
            b.localPoints = static_cast<const EdgeCollider2D&>(c).points;
            break;
    }
    uint32_t depth = 0;
    for (const GameObject* o = b.object; o; o = o->parent()) ++depth;
    if (depth != b.linkCount) {
        // A new run at the end; the old one waits for compaction.
        deadLinks_ += b.linkCount;
        b.linkStart = static_cast<uint32_t>(links_.size());
        b.linkCount = depth;
        links_.resize(links_.size() + depth);
    }
    Link* l = links_.data() + b.linkStart;
    for (const GameObject* o = b.object; o; o = o->parent(), ++l) {
        const Transform& t = o->transform();
        *l = Link{o,
                  Bits(t.localPosition.x),
                  Bits(t.localPosition.y),
                  Bits(t.localRotation),
                  Bits(t.localScale.x),
                  Bits(t.localScale.y)};
    }
    if (deadLinks_ > 64 && deadLinks_ * 2 > links_.size()) CompactLinks();
}

void PhysicsWorld2D::CompactLinks() {
    // Into a kept second buffer: swapped, both keep their room, so a warm
    // world compacts without allocating.
    std::vector<Link>& packed = linkScratch_;
    packed.clear();
    packed.reserve(links_.capacity());
    for (uint32_t slot : live_) {
        Body& b = bodies_[slot];
        const uint32_t start = static_cast<uint32_t>(packed.size());
        packed.insert(packed.end(), links_.begin() + b.linkStart,
                      links_.begin() + b.linkStart + b.linkCount);
        b.linkStart = start;
    }
    links_.swap(packed);
    deadLinks_ = 0;
}

void PhysicsWorld2D::Refresh(uint32_t slot) {
    Body& b = bodies_[slot];
    ComputeShape(b, *b.collider);
    Snap(slot);
    int x0, y0, x1, y1;
    if (!b.oversized && !needsRebuild_ && CellRange(b, x0, y0, x1, y1) && x0 == b.cellX0 &&
        y0 == b.cellY0 && x1 == b.cellX1 && y1 == b.cellY1) {
        UpdateEntries(slot);  // still in the same cells
        return;
    }
    Unbucket(slot);
    Bucket(slot);
}

void PhysicsWorld2D::Sync(bool force) {
    if (!force && !g_syncEveryQuery) {
        const Engine& e = scene_->engine();  // the world's own
        if (e.inFixedStep()) {
            if (e.fixedTimeMicros() == syncedFixedTime_) {
                for (const Recent& r : recent_) {
                    const Body& b = bodies_[r.slot];
                    if (b.collider && b.order == r.order && !Fresh(r.slot)) Refresh(r.slot);
                }
                return;
            }
            syncedFixedTime_ = e.fixedTimeMicros();
        }
    }
    CheckAll();
}

void PhysicsWorld2D::CheckAll() {
    for (uint32_t slot : live_) {
        if (!Fresh(slot)) Refresh(slot);
    }
    recent_.clear();
}

// ---------------------------------------------------------------- grid

bool PhysicsWorld2D::CellRange(const Body& b, int& x0, int& y0, int& x1, int& y1) const {
    if (nx_ == 0) return false;
    const float fx0 = std::floor((b.minX - originX_) / cell_ - kCellSlack);
    const float fx1 = std::floor((b.maxX - originX_) / cell_ + kCellSlack);
    const float fy0 = std::floor((b.minY - originY_) / cell_ - kCellSlack);
    const float fy1 = std::floor((b.maxY - originY_) / cell_ + kCellSlack);
    // Written so that NaN fails too.
    if (!(fx0 >= 0.0f && fy0 >= 0.0f && fx1 < static_cast<float>(nx_) &&
          fy1 < static_cast<float>(ny_))) {
        return false;
    }
    x0 = static_cast<int>(fx0);
    x1 = static_cast<int>(fx1);
    y0 = static_cast<int>(fy0);
    y1 = static_cast<int>(fy1);
    return true;
}

void PhysicsWorld2D::Bucket(uint32_t slot) {
    Body& b = bodies_[slot];
    if (needsRebuild_) return;  // the rebuild places it
    const float span = kMaxSpanCells * Physics2D::gridCellSize();
    const bool finite = Finite(b.minX) && Finite(b.minY) && Finite(b.maxX) && Finite(b.maxY);
    if (!finite || b.maxX - b.minX > span || b.maxY - b.minY > span) {
        b.oversized = true;
        oversized_.push_back(slot);
        return;
    }
    int x0, y0, x1, y1;
    if (!CellRange(b, x0, y0, x1, y1)) {
        needsRebuild_ = true;
        return;
    }
    b.cellX0 = x0;
    b.cellY0 = y0;
    b.cellX1 = x1;
    b.cellY1 = y1;
    const CellEntry entry = EntryOf(b, slot);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) cells_[static_cast<size_t>(y) * nx_ + x].push_back(entry);
    }
    packedDirty_ = true;
}

PhysicsWorld2D::CellEntry PhysicsWorld2D::EntryOf(const Body& b, uint32_t slot) {
    const bool simple = b.kind == ColliderKind2D::Box && b.axisAligned;
    return CellEntry{b.minX, b.minY, b.maxX, b.maxY, slot, simple ? 1u : 0u, b.order};
}

void PhysicsWorld2D::UpdateEntries(uint32_t slot) {
    const Body& b = bodies_[slot];
    if (b.oversized) return;
    const CellEntry entry = EntryOf(b, slot);
    packedDirty_ = true;
    for (int y = b.cellY0; y <= b.cellY1; ++y) {
        for (int x = b.cellX0; x <= b.cellX1; ++x) {
            for (CellEntry& e : cells_[static_cast<size_t>(y) * nx_ + x]) {
                if (e.slot == slot) e = entry;
            }
        }
    }
}

void PhysicsWorld2D::Unbucket(uint32_t slot) {
    Body& b = bodies_[slot];
    if (b.oversized) {
        oversized_.erase(std::find(oversized_.begin(), oversized_.end(), slot));
        b.oversized = false;
        return;
    }
    for (int y = b.cellY0; y <= b.cellY1; ++y) {
        for (int x = b.cellX0; x <= b.cellX1; ++x) {
            auto& list = cells_[static_cast<size_t>(y) * nx_ + x];
            packedDirty_ = true;
            auto it = std::find_if(list.begin(), list.end(),
                                   [slot](const CellEntry& e) { return e.slot == slot; });
            *it = list.back();
            list.pop_back();
        }
    }
    b.cellX0 = b.cellY0 = 0;
    b.cellX1 = b.cellY1 = -1;
}

void PhysicsWorld2D::Rebuild() {
    needsRebuild_ = false;
    packedDirty_ = true;
    cells_.clear();
    oversized_.clear();
    nx_ = ny_ = 0;
    shortLimit_ = 0.0f;
    const float cell = Physics2D::gridCellSize();
    const Vector2 anchor = Physics2D::gridAnchor();
    const float span = kMaxSpanCells * cell;

    float minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
    for (uint32_t slot : live_) {
        Body& b = bodies_[slot];
        b.oversized = false;
        b.cellX0 = b.cellY0 = 0;
        b.cellX1 = b.cellY1 = -1;
        const bool finite = Finite(b.minX) && Finite(b.minY) && Finite(b.maxX) && Finite(b.maxY);
        if (!finite || b.maxX - b.minX > span || b.maxY - b.minY > span) continue;
        minX = std::min(minX, b.minX);
        minY = std::min(minY, b.minY);
        maxX = std::max(maxX, b.maxX);
        maxY = std::max(maxY, b.maxY);
    }
    if (minX <= maxX) {
        // Cell lines at anchor + k * cell; in double so far-off colliders
        // cannot overflow the cell counts.
        double i0 = std::floor((double(minX) - anchor.x) / cell) - kPadCells;
        double i1 = std::floor((double(maxX) - anchor.x) / cell) + kPadCells;
        double j0 = std::floor((double(minY) - anchor.y) / cell) - kPadCells;
        double j1 = std::floor((double(maxY) - anchor.y) / cell) + kPadCells;
        double k = 1.0;
        const double count = (i1 - i0 + 1) * (j1 - j0 + 1);
        if (count > kMaxCells) {
            // Coarser cells, still on the anchor's lines.
            k = std::ceil(std::sqrt(count / kMaxCells));
            i0 = std::floor(i0 / k);
            i1 = std::floor(i1 / k);
            j0 = std::floor(j0 / k);
            j1 = std::floor(j1 / k);
        }
        cell_ = static_cast<float>(cell * k);
        invCell_ = 1.0f / cell_;
        originX_ = static_cast<float>(anchor.x + i0 * cell * k);
        originY_ = static_cast<float>(anchor.y + j0 * cell * k);
        nx_ = static_cast<int>(i1 - i0 + 1);
        ny_ = static_cast<int>(j1 - j0 + 1);
        // Short casts: the slack, in cells, covers the cast's own slack for any
        // origin in the grid and any short length, and rounding; a short ray
        // with it stays within two cells each way.
        const float coords = std::fabs(originX_) + std::fabs(originY_) + float(nx_ + ny_) * cell_;
        shortSlack_ = 2e-4f * (1.0f + coords + cell_) * invCell_ + 4.0f * kCellSlack;
        shortScale_ = 1.001f * invCell_;
        shortLimit_ = (1.0f - 2.0f * shortSlack_) / shortScale_;
        cells_.resize(static_cast<size_t>(nx_) * ny_);
        // A few places in every cell up front: colliders moving into a cell
        // (inside a fixed step, where the move is first seen) then find room.
        for (auto& c : cells_) c.reserve(kCellRoom);
    }
    for (uint32_t slot : live_) {
        Bucket(slot);
        if (needsRebuild_) {
            // Rounding put it outside the fresh grid: keep it out of the grid.
            needsRebuild_ = false;
            Body& b = bodies_[slot];
            b.oversized = true;
            oversized_.push_back(slot);
        }
    }
}

// ---------------------------------------------------------------- narrow phase

struct PhysicsWorld2D::Best {
    float t = kInf;
    uint64_t order = std::numeric_limits<uint64_t>::max();
    uint32_t slot = 0;
    bool found = false;
    bool inside = false;
    Vector2 normal{};
    Vector2 point{};

    bool Beats(float candidateT, uint64_t candidateOrder) const {
        return !found || candidateT < t || (candidateT == t && candidateOrder < order);
    }
};

// A ray with a unit direction; inv holds 1 / d (unused where d is 0).
struct PhysicsWorld2D::RayArgs {
    Vector2 o;
    Vector2 d;
    Vector2 inv;
    float maxDist;
    unsigned mask;
    // The segment's bounds, a little wider than rounding could take a hit
    // point; infinite for an infinite ray.
    float loX, loY, hiX, hiY;
};

namespace {

struct Hit {
    float t;
    bool inside;
    Vector2 normal;
    Vector2 point;
};

Vector2 Inverse(Vector2 d) {
    return {d.x != 0.0f ? 1.0f / d.x : 0.0f, d.y != 0.0f ? 1.0f / d.y : 0.0f};
}

// A ray against an axis-aligned box [minX, maxX] x [minY, maxY].
[[gnu::always_inline]] inline bool RayBox(Vector2 o, Vector2 d, Vector2 inv, float maxDist,
                                          float minX, float minY, float maxX, float maxY,
                                          Hit& hit) {
    float tx1 = -kInf, tx2 = kInf, ty1 = -kInf, ty2 = kInf;
    if (d.x == 0.0f) {
        if (!(o.x > minX && o.x < maxX)) return false;  // along or outside the x faces
    } else {
        const float a = (minX - o.x) * inv.x, b = (maxX - o.x) * inv.x;
        tx1 = std::min(a, b);
        tx2 = std::max(a, b);
    }
    if (d.y == 0.0f) {
        if (!(o.y > minY && o.y < maxY)) return false;
    } else {
        const float a = (minY - o.y) * inv.y, b = (maxY - o.y) * inv.y;
        ty1 = std::min(a, b);
        ty2 = std::max(a, b);
    }
    const float enter = std::max(tx1, ty1);
    const float exit = std::min(tx2, ty2);
    // Grazing (enter == exit), behind, or leaving from the boundary: no hit.
    if (!(enter < exit) || !(exit > 0.0f)) return false;
    if (enter < 0.0f) {
        hit = Hit{0.0f, true, {-d.x, -d.y}, o};
        return true;
    }
    if (enter > maxDist) return false;
    const bool xFace = tx1 > ty1 || (tx1 == ty1 && std::fabs(d.x) >= std::fabs(d.y));
    if (xFace) {
        const float face = d.x > 0.0f ? minX : maxX;
        hit = Hit{enter, false, {d.x > 0.0f ? -1.0f : 1.0f, 0.0f}, {face, o.y + d.y * enter}};
    } else {
        const float face = d.y > 0.0f ? minY : maxY;
        hit = Hit{enter, false, {0.0f, d.y > 0.0f ? -1.0f : 1.0f}, {o.x + d.x * enter, face}};
    }
    return true;
}

bool RayCircle(Vector2 o, Vector2 d, float maxDist, float cx, float cy, float r, Hit& hit) {
    if (!(r > 0.0f)) return false;
    const float px = o.x - cx, py = o.y - cy;
    const float c = px * px + py * py - r * r;
    if (c < 0.0f) {
        hit = Hit{0.0f, true, {-d.x, -d.y}, o};
        return true;
    }
    const float b = px * d.x + py * d.y;
    if (!(b < 0.0f)) return false;  // outside or on it, and not heading in
    const float disc = b * b - c;
    if (!(disc > 0.0f)) return false;           // passes by or touches
    const float t = c / (std::sqrt(disc) - b);  // the nearer root, without cancellation
    if (t > maxDist) return false;
    const Vector2 p{o.x + d.x * t, o.y + d.y * t};
    const float nx = p.x - cx, ny = p.y - cy;
    const float len = std::sqrt(nx * nx + ny * ny);
    hit = Hit{t, false, len > 0.0f ? Vector2{nx / len, ny / len} : Vector2{-d.x, -d.y}, p};
    return true;
}

bool RayEdge(Vector2 o, Vector2 d, float maxDist, const std::vector<Vector2>& pts, Hit& hit) {
    bool found = false;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vector2 a = pts[i];
        const float ex = pts[i + 1].x - a.x, ey = pts[i + 1].y - a.y;
        const float denom = d.x * ey - d.y * ex;
        if (denom == 0.0f) continue;  // parallel, or a segment of no length
        const float ax = a.x - o.x, ay = a.y - o.y;
        const float t = (ax * ey - ay * ex) / denom;
        const float u = (ax * d.y - ay * d.x) / denom;
        if (!(t >= 0.0f && t <= maxDist && u >= 0.0f && u <= 1.0f)) continue;
        if (found && !(t < hit.t)) continue;  // the earlier segment keeps a tie
        float nx = -ey, ny = ex;
        if (nx * d.x + ny * d.y > 0.0f) {
            nx = -nx;
            ny = -ny;
        }
        const float len = std::sqrt(nx * nx + ny * ny);
        hit = Hit{t, false, {nx / len, ny / len}, {o.x + d.x * t, o.y + d.y * t}};
        found = true;
    }
    return found;
}

}  // namespace

bool PhysicsWorld2D::Passes(const Body& b, unsigned mask) const {
    const int layer = b.object->layer;
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
    // Registered means enabled; the object may be mid-deactivation, though.
    return b.object->activeInHierarchy();
}

bool PhysicsWorld2D::Inside(const Body& b, Vector2 p) const {
    switch (b.kind) {
        case ColliderKind2D::Box: {
            if (b.axisAligned) return p.x > b.minX && p.x < b.maxX && p.y > b.minY && p.y < b.maxY;
            const float dx = p.x - b.cx, dy = p.y - b.cy;
            const float lx = dx * b.cosR + dy * b.sinR, ly = -dx * b.sinR + dy * b.cosR;
            return std::fabs(lx) < b.hx && std::fabs(ly) < b.hy;
        }
        case ColliderKind2D::Circle: {
            const float dx = p.x - b.cx, dy = p.y - b.cy;
            return dx * dx + dy * dy < b.hx * b.hx;
        }
        case ColliderKind2D::Edge:
            return false;
    }
    return false;
}

inline void PhysicsWorld2D::Test(uint32_t slot, const RayArgs& r, Best& best) {
    Body& b = bodies_[slot];
    if (b.stamp == stamp_) return;
    b.stamp = stamp_;
    Hit hit;
    bool ok = false;
    switch (b.kind) {
        case ColliderKind2D::Box:
            if (b.axisAligned) {
                ok = RayBox(r.o, r.d, r.inv, r.maxDist, b.minX, b.minY, b.maxX, b.maxY, hit);
            } else {
                // In the box's own frame, then back.
                const float dx = r.o.x - b.cx, dy = r.o.y - b.cy;
                const Vector2 lo{dx * b.cosR + dy * b.sinR, -dx * b.sinR + dy * b.cosR};
                const Vector2 ld{r.d.x * b.cosR + r.d.y * b.sinR, -r.d.x * b.sinR + r.d.y * b.cosR};
                ok = RayBox(lo, ld, Inverse(ld), r.maxDist, -b.hx, -b.hy, b.hx, b.hy, hit);
                if (ok && !hit.inside) {
                    const Vector2 n = hit.normal;
                    hit.normal = {n.x * b.cosR - n.y * b.sinR, n.x * b.sinR + n.y * b.cosR};
                    hit.point = {r.o.x + r.d.x * hit.t, r.o.y + r.d.y * hit.t};
                } else if (ok) {
                    hit.normal = {-r.d.x, -r.d.y};
                    hit.point = r.o;
                }
            }
            break;
        case ColliderKind2D::Circle:
            ok = RayCircle(r.o, r.d, r.maxDist, b.cx, b.cy, b.hx, hit);
            break;
        case ColliderKind2D::Edge:
            ok = RayEdge(r.o, r.d, r.maxDist, b.points, hit);
            break;
    }
    // The mask and activity last: most candidates miss on shape alone.
    if (!ok || !best.Beats(hit.t, b.order) || !Passes(b, r.mask)) return;
    best.found = true;
    best.t = hit.t;
    best.order = b.order;
    best.slot = slot;
    best.inside = hit.inside;
    best.normal = hit.normal;
    best.point = hit.point;
}

[[gnu::always_inline]] inline void PhysicsWorld2D::Scan(const CellEntry* e, const CellEntry* end,
                                                        const RayArgs& r, Best& best) {
    for (; e != end; ++e) {
        if (!e->simple) {
            Test(e->slot, r, best);
            continue;
        }
        // Boxes away from the ray's bounds are passed over before the slab
        // test. A box in several cells may be tested again: it gives the
        // same hit, which does not beat itself.
        // One branch for the four tests: which of them fails is unpredictable.
        if ((e->minX > r.hiX) | (e->maxX < r.loX) | (e->minY > r.hiY) | (e->maxY < r.loY)) continue;
        Hit hit;
        if (!RayBox(r.o, r.d, r.inv, r.maxDist, e->minX, e->minY, e->maxX, e->maxY, hit)) continue;
        if (!best.Beats(hit.t, e->order) || !Passes(bodies_[e->slot], r.mask)) continue;
        best.found = true;
        best.t = hit.t;
        best.order = e->order;
        best.slot = e->slot;
        best.inside = hit.inside;
        best.normal = hit.normal;
        best.point = hit.point;
    }
}

void PhysicsWorld2D::Pack() {
    packedDirty_ = false;
    packedStart_.resize(cells_.size() + 1);
    packed_.clear();
    for (size_t i = 0; i < cells_.size(); ++i) {
        packedStart_[i] = static_cast<uint32_t>(packed_.size());
        packed_.insert(packed_.end(), cells_[i].begin(), cells_[i].end());
    }
    packedStart_[cells_.size()] = static_cast<uint32_t>(packed_.size());
}

// ---------------------------------------------------------------- queries

[[gnu::always_inline]] inline bool PhysicsWorld2D::ScanFew(const RayArgs& r, Best& best) {
    // The ray's bounds in cell units, widened by the slack colliders are
    // bucketed with.
    const float ax0 = (r.loX - originX_) * invCell_ - kCellSlack;
    const float ax1 = (r.hiX - originX_) * invCell_ + kCellSlack;
    const float ay0 = (r.loY - originY_) * invCell_ - kCellSlack;
    const float ay1 = (r.hiY - originY_) * invCell_ + kCellSlack;
    // Written so that NaN and infinite rays take the walk.
    if (!(ax1 - ax0 < float(kFewCells) && ay1 - ay0 < float(kFewCells))) return false;
    // Clamped to one cell beyond the grid, where truncation is the floor.
    const float hx = static_cast<float>(nx_), hy = static_cast<float>(ny_);
    const int x0 = std::max(0, static_cast<int>(std::clamp(ax0, -1.0f, hx) + 1.0f) - 1);
    const int x1 = std::min(nx_ - 1, static_cast<int>(std::clamp(ax1, -1.0f, hx) + 1.0f) - 1);
    const int y0 = std::max(0, static_cast<int>(std::clamp(ay0, -1.0f, hy) + 1.0f) - 1);
    const int y1 = std::min(ny_ - 1, static_cast<int>(std::clamp(ay1, -1.0f, hy) + 1.0f) - 1);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kFewCells) return false;
    for (int y = y0; y <= y1; ++y) {
        const uint32_t* row = packedStart_.data() + static_cast<size_t>(y) * nx_;
        Scan(packed_.data() + row[x0], packed_.data() + row[x1 + 1], r, best);
    }
    return true;
}

inline bool PhysicsWorld2D::ShortCells(Vector2 o, Vector2 direction, float distance,
                                       CellSpan& span) const {
    // Written so that NaN fails too.
    if (!(distance < shortLimit_) || g_bruteForce || !oversized_.empty()) return false;
    // The origin in cells, and how far the cells a cast (or a point test)
    // looks at can lie from it: along the direction the ray's length (its
    // direction is a unit one within rounding) and the slack, against it the
    // slack alone.
    const float fx = (o.x - originX_) * invCell_;
    const float fy = (o.y - originY_) * invCell_;
    const float reach = distance * shortScale_ + shortSlack_;
    const float x0 = fx - (direction.x < 0.0f ? reach : shortSlack_);
    const float x1 = fx + (direction.x > 0.0f ? reach : shortSlack_);
    const float y0 = fy - (direction.y < 0.0f ? reach : shortSlack_);
    const float y1 = fy + (direction.y > 0.0f ? reach : shortSlack_);
    // Inside the grid, where truncation is the floor; near its border the full cast decides.
    if (!(x0 >= 0.0f && y0 >= 0.0f && x1 < static_cast<float>(nx_) &&
          y1 < static_cast<float>(ny_))) {
        return false;
    }
    span.x0 = static_cast<int>(x0);
    span.x1 = static_cast<int>(x1);
    span.y0 = static_cast<int>(y0);
    span.y1 = static_cast<int>(y1);
    // A row's cells are packed back to back.
    uint32_t entries = 0;
    for (int y = span.y0; y <= span.y1; ++y) {
        const uint32_t* row = packedStart_.data() + static_cast<size_t>(y) * nx_;
        entries |= row[span.x1 + 1] - row[span.x0];
    }
    span.empty = entries == 0;
    return true;
}

void PhysicsWorld2D::SyncIfDue() {
    Sync(false);
    if (needsRebuild_) Rebuild();
    if (packedDirty_) Pack();
    if (++stamp_ == 0) {
        for (Body& b : bodies_) b.stamp = 0;
        stamp_ = 1;
    }
}

RaycastHit2D PhysicsWorld2D::RaycastIn(const Scene& scene, Vector2 origin, Vector2 direction,
                                       float distance, int layerMask) {
    PhysicsWorld2D* w = Find(scene);
    return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

RaycastHit2D PhysicsWorld2D::Raycast(Vector2 o, Vector2 direction, float distance, int layerMask) {
    const Engine& engine = scene_->engine();
    if (engine.inFixedStep() && engine.fixedTimeMicros() == syncedFixedTime_ && recent_.empty() &&
        !needsRebuild_ && !packedDirty_ && !g_syncEveryQuery && stamp_ + 1 != 0) {
        ++stamp_;  // synced for this step: all SyncIfDue would do
    } else {
        SyncIfDue();
    }
    RaycastHit2D out;
    if (!Finite(o.x) || !Finite(o.y)) return out;
    if (!(distance > 0.0f)) distance = 0.0f;
    // A short ray: the cells it can reach, found before its direction is
    // normalised; none of them holding anything is a miss.
    CellSpan span;
    const bool isShort = ShortCells(o, direction, distance, span);
    if (isShort && span.empty) return out;
    const unsigned mask = static_cast<unsigned>(layerMask);
    // A point (no length or no direction: balls waiting at the shooter) hits
    // only what it starts inside; the direction is normalised only when it does.
    const bool point = distance == 0.0f || (direction.x == 0.0f && direction.y == 0.0f);
    Collider2D* inside = nullptr;
    if (point) {
        inside = isShort ? FirstInsideIn(o, mask, span) : FirstInside(o, mask);
        if (!inside) return out;
    }
    Vector2 d{};
    const float len2 = direction.x * direction.x + direction.y * direction.y;
    if (len2 > 1e-30f && len2 < 1e30f) {
        const float invLen = 1.0f / std::sqrt(len2);
        d = {direction.x * invLen, direction.y * invLen};
    } else {
        // Tiny or huge: in double, where the square cannot underflow or overflow.
        const double dlen2 = double(direction.x) * direction.x + double(direction.y) * direction.y;
        if (dlen2 > 0.0 && std::isfinite(dlen2)) {
            const double invLen = 1.0 / std::sqrt(dlen2);
            d = {static_cast<float>(direction.x * invLen),
                 static_cast<float>(direction.y * invLen)};
        }
    }

    if (point || (d.x == 0.0f && d.y == 0.0f)) {
        // A short cast's cells hold the origin's cell.
        Collider2D* c =
            point ? inside : (isShort ? FirstInsideIn(o, mask, span) : FirstInside(o, mask));
        if (!c) return out;
        out.collider = c;
        out.colliderHandle = Handle<Collider2D>(c);
        out.tag = c->tag();
        out.point = o;
        out.normal = (d.x == 0.0f && d.y == 0.0f) ? Vector2{} : Vector2{-d.x, -d.y};
        return out;
    }

    const float reachX = d.x != 0.0f ? d.x * distance : 0.0f;
    const float reachY = d.y != 0.0f ? d.y * distance : 0.0f;
    const float slackX = 1e-4f * (1.0f + std::fabs(o.x) + std::fabs(reachX));
    const float slackY = 1e-4f * (1.0f + std::fabs(o.y) + std::fabs(reachY));
    const RayArgs ray{o,
                      d,
                      Inverse(d),
                      distance,
                      mask,
                      std::min(o.x, o.x + reachX) - slackX,
                      std::min(o.y, o.y + reachY) - slackY,
                      std::max(o.x, o.x + reachX) + slackX,
                      std::max(o.y, o.y + reachY) + slackY};
    Best best;
    for (size_t i = 0; i < oversized_.size(); ++i) Test(oversized_[i], ray, best);

    if (isShort) {
        // Those cells hold every cell the ray's bounds cover.
        for (int y = span.y0; y <= span.y1; ++y) {
            const uint32_t* row = packedStart_.data() + static_cast<size_t>(y) * nx_;
            Scan(packed_.data() + row[span.x0], packed_.data() + row[span.x1 + 1], ray, best);
        }
    } else if (g_bruteForce) {
        for (uint32_t slot : live_) Test(slot, ray, best);
    } else if (nx_ > 0 && ScanFew(ray, best)) {
        // A short ray: the few cells its bounds cover are tested.
    } else if (nx_ > 0) {
        // Clip the ray to the grid, then walk its cells in order.
        const float gx0 = originX_, gy0 = originY_;
        const float gx1 = originX_ + nx_ * cell_, gy1 = originY_ + ny_ * cell_;
        float lo = 0.0f, hi = distance;
        bool overlaps = true;
        if (d.x == 0.0f) {
            overlaps = o.x >= gx0 && o.x <= gx1;
        } else {
            const float a = (gx0 - o.x) * ray.inv.x, b = (gx1 - o.x) * ray.inv.x;
            lo = std::max(lo, std::min(a, b));
            hi = std::min(hi, std::max(a, b));
        }
        if (d.y == 0.0f) {
            overlaps = overlaps && o.y >= gy0 && o.y <= gy1;
        } else {
            const float a = (gy0 - o.y) * ray.inv.y, b = (gy1 - o.y) * ray.inv.y;
            lo = std::max(lo, std::min(a, b));
            hi = std::min(hi, std::max(a, b));
        }
        if (overlaps && lo <= hi) {
            const float invCell = invCell_;
            const float sx = o.x + d.x * lo, sy = o.y + d.y * lo;
            int ix = static_cast<int>(
                Mathf::Clamp(std::floor((sx - originX_) * invCell), 0.0f, float(nx_ - 1)));
            int iy = static_cast<int>(
                Mathf::Clamp(std::floor((sy - originY_) * invCell), 0.0f, float(ny_ - 1)));
            const int stepX = d.x > 0.0f ? 1 : (d.x < 0.0f ? -1 : 0);
            const int stepY = d.y > 0.0f ? 1 : (d.y < 0.0f ? -1 : 0);
            const float slack = cell_ * kCellSlack;
            float enter = lo;
            for (int guard = nx_ + ny_ + 2; guard > 0; --guard) {
                if (best.found && enter > best.t + slack) break;
                const size_t cell = static_cast<size_t>(iy) * nx_ + ix;
                Scan(packed_.data() + packedStart_[cell], packed_.data() + packedStart_[cell + 1],
                     ray, best);
                // Where the ray leaves this cell, in x and in y.
                const float nextX =
                    stepX ? (originX_ + float(ix + (stepX > 0)) * cell_ - o.x) * ray.inv.x : kInf;
                const float nextY =
                    stepY ? (originY_ + float(iy + (stepY > 0)) * cell_ - o.y) * ray.inv.y : kInf;
                if (nextX < nextY) {
                    enter = nextX;
                    ix += stepX;
                    if (ix < 0 || ix >= nx_) break;
                } else {
                    enter = nextY;
                    iy += stepY;
                    if (iy < 0 || iy >= ny_) break;
                }
                if (!(enter <= hi)) break;
            }
        }
    }

    if (!best.found) return out;
    const Body& b = bodies_[best.slot];
    out.collider = b.collider;
    out.colliderHandle = Handle<Collider2D>(b.collider);
    out.tag = b.object->tag;
    out.point = best.point;
    out.normal = best.normal;
    out.distance = best.t;
    out.fraction = std::isfinite(distance) ? best.t / distance : 0.0f;
    return out;
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 p, int layerMask) {
    SyncIfDue();
    if (!Finite(p.x) || !Finite(p.y)) return nullptr;
    return FirstInside(p, static_cast<unsigned>(layerMask));
}

Collider2D* PhysicsWorld2D::FirstInsideIn(Vector2 p, unsigned mask, const CellSpan& span) const {
    // As FirstInside, over cells that hold p's cell (the grid is packed and
    // nothing is oversized, as ShortCells requires).
    const Body* found = nullptr;
    for (int y = span.y0; y <= span.y1; ++y) {
        const uint32_t* row = packedStart_.data() + static_cast<size_t>(y) * nx_;
        const CellEntry* e = packed_.data() + row[span.x0];
        const CellEntry* end = packed_.data() + row[span.x1 + 1];
        for (; e != end; ++e) {
            if (e->simple && !(p.x > e->minX && p.x < e->maxX && p.y > e->minY && p.y < e->maxY))
                continue;
            const Body& b = bodies_[e->slot];
            if (found && found->order < b.order) continue;
            if (Inside(b, p) && Passes(b, mask)) found = &b;
        }
    }
    return found ? found->collider : nullptr;
}

Collider2D* PhysicsWorld2D::FirstInside(Vector2 p, unsigned mask) const {
    const Body* found = nullptr;
    auto consider = [&](uint32_t slot) {
        const Body& b = bodies_[slot];
        if (found && found->order < b.order) return;
        if (Inside(b, p) && Passes(b, mask)) found = &b;
    };
    for (uint32_t slot : oversized_) consider(slot);
    if (g_bruteForce) {
        for (uint32_t slot : live_) consider(slot);
    } else if (nx_ > 0) {
        const float fx = std::floor((p.x - originX_) / cell_);
        const float fy = std::floor((p.y - originY_) / cell_);
        if (fx >= 0.0f && fy >= 0.0f && fx < float(nx_) && fy < float(ny_)) {
            const size_t cell = static_cast<size_t>(fy) * nx_ + static_cast<size_t>(fx);
            // The packed copy when it is current (a cast's sync keeps it so):
            // an axis-aligned box's entry bounds are its shape, so most
            // entries are settled without reading their body.
            if (!packedDirty_) {
                const CellEntry* e = packed_.data() + packedStart_[cell];
                const CellEntry* end = packed_.data() + packedStart_[cell + 1];
                for (; e != end; ++e) {
                    if (e->simple &&
                        !(p.x > e->minX && p.x < e->maxX && p.y > e->minY && p.y < e->maxY)) {
                        continue;
                    }
                    consider(e->slot);
                }
            } else {
                for (const CellEntry& e : cells_[cell]) consider(e.slot);
            }
        }
    }
    return found ? found->collider : nullptr;
}
