#include "platform/physics/collider_2d.h"

#include "platform/core/process_state.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world_2d.h"

namespace {
uint64_t g_nextColliderOrder = 1;
// Only the relative order matters; a new process counts from 1 again.
const ProcessState::Registrar kReset("Collider order", [] { g_nextColliderOrder = 1; });
}  // namespace

Collider2D::Collider2D(ColliderKind2D kind) : kind_(kind), creationOrder_(g_nextColliderOrder++) {}

Collider2D::~Collider2D() {
    // Scene teardown frees objects without disable handlers.
    if (world_) world_->Remove(*this);
}

void Collider2D::OnEnable() {
    if (!world_) PhysicsWorld2D::Of(gameObject().scene()).Add(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->Remove(*this);
}

Rect Collider2D::bounds() const {
    return PhysicsWorld2D::WorldBounds(*this);
}
