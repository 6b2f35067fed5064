#pragma once
// 2D colliders: shapes on objects that the ray casts of Physics2D see.
//
// A collider follows its object's transform: world position, rotation about z
// and lossy scale (for boxes and edges the full transform; a circle's radius
// grows with the larger of |scale x| and |scale y|). It carries its object's
// tag and layer. It takes part in queries while it is enabled and its object
// is active in hierarchy; deactivating or destroying the object takes it out
// at once. There are no bodies and no contact callbacks.
//
// The shape fields can be changed at any time; the next query sees them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

class PhysicsWorld2D;

enum class ColliderKind2D : uint8_t { Box, Circle, Edge };

class Collider2D : public Behaviour {
  public:
    ~Collider2D() override;

    // Centre of the shape in the object's local space.
    Vector2 offset{};

    ColliderKind2D kind() const { return kind_; }
    const std::string& tag() const { return gameObject().tag; }
    int layer() const { return gameObject().layer; }
    // Creation order: the tie-break between hits at the same distance.
    uint64_t creationOrder() const { return creationOrder_; }
    // World-space bounding box as of now.
    Rect bounds() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    explicit Collider2D(ColliderKind2D kind);

  private:
    friend class PhysicsWorld2D;
    ColliderKind2D kind_;
    uint64_t creationOrder_;
    PhysicsWorld2D* world_ = nullptr;  // set while registered
    uint32_t slot_ = 0;
};

class BoxCollider2D final : public Collider2D {
  public:
    BoxCollider2D() : Collider2D(ColliderKind2D::Box) {}
    // Full width and height in local units; negative sizes count as positive.
    Vector2 size{1.0f, 1.0f};
};

class CircleCollider2D final : public Collider2D {
  public:
    CircleCollider2D() : Collider2D(ColliderKind2D::Circle) {}
    float radius = 0.5f;
};

// An open polyline: one segment between each pair of neighbouring points. It
// has no inside, so only rays that cross it hit it.
class EdgeCollider2D final : public Collider2D {
  public:
    EdgeCollider2D() : Collider2D(ColliderKind2D::Edge) {}
    std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};
