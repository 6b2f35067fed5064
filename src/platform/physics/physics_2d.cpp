/*
 * Forwards queries to the physics world of the current engine's scene and holds the settings
 * shared by all worlds. The sync mode and brute-force flag are pushed to the worlds through
 * Configure, while the grid values are read back from here when a world rebuilds.
 */
#include "platform/physics/physics_2d.h"

#include <ostream>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/physics/physics_world_2d.h"

namespace {
struct Settings {
    float cellSize = 1.0f;
    Vector2 anchor{};
    TransformSync2D sync = TransformSync2D::OncePerFixedStep;
    bool bruteForce = false;
};
Settings& S() {
    static Settings s;
    return s;
}

// Uses Find, which creates nothing: a scene without registered colliders may have no world, and
// queries then report a miss.
PhysicsWorld2D* CurrentWorld() {
    if (!Engine::HasCurrent()) return nullptr;
    return PhysicsWorld2D::Find(Engine::Current().scene());
}
}  // namespace

std::ostream& operator<<(std::ostream& out, TagView t) {
    return out << t.text_;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    if (!Engine::HasCurrent()) return {};
    PhysicsWorld2D* w = PhysicsWorld2D::Find(Engine::Current().scene());
    return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    PhysicsWorld2D* w = CurrentWorld();
    return w ? w->OverlapPoint(point, layerMask) : nullptr;
}

void Physics2D::SyncTransforms() {
    // Forces a check of every collider, even in a fixed step that is already synced. If one has
    // left the grid, the rebuild waits for the next query.
    if (PhysicsWorld2D* w = CurrentWorld()) w->Sync(true);
}

void Physics2D::SetTransformSync(TransformSync2D mode) {
    S().sync = mode;
    // Configure takes both flags, so the other one is passed on unchanged. It also makes worlds
    // already synced for this step check again.
    PhysicsWorld2D::Configure(S().bruteForce, mode == TransformSync2D::EveryQuery);
}
TransformSync2D Physics2D::transformSync() {
    return S().sync;
}

void Physics2D::SetGrid(float cellSize, Vector2 anchor) {
    // The negated comparison also rejects NaN; a refused call keeps the old grid.
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize) || !std::isfinite(anchor.x) ||
        !std::isfinite(anchor.y)) {
        Debug::LogError("Physics2D::SetGrid: the cell size must be positive and finite");
        return;
    }
    S().cellSize = cellSize;
    S().anchor = anchor;
    // Only marks the worlds; the next query rebuilds. A cell size of 2 with anchor x 0.5 puts
    // lines at 0.5, 2.5 and 4.5.
    PhysicsWorld2D::RebuildAll();
}

float Physics2D::gridCellSize() {
    return S().cellSize;
}
Vector2 Physics2D::gridAnchor() {
    return S().anchor;
}

void Physics2D::SetBruteForce(bool on) {
    S().bruteForce = on;
    PhysicsWorld2D::Configure(on, S().sync == TransformSync2D::EveryQuery);
}
bool Physics2D::bruteForce() {
    return S().bruteForce;
}

void Physics2D::ResetForTests() {
    S() = Settings{};
    // Must match the defaults in Settings, as the worlds' code keeps its own copy of both flags.
    PhysicsWorld2D::Configure(false, false);
    PhysicsWorld2D::RebuildAll();
}

namespace {
const ProcessState::Registrar kReset("Physics2D", [] { Physics2D::ResetForTests(); });
}
