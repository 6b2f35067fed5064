/*
 * Implements objects, their transforms and their components, and leaves activation and the frame
 * order to the scene. Objects own their children and components through unique pointers, while
 * other code refers to them by registered handles. Transforms store local values and work out
 * world values by walking up the parents on each call, so no cached result needs refreshing after
 * a move. Changes of active or enabled state set the flag first and then let the scene or the
 * callbacks react. Routines go to the engine's scheduler, reached through the object's scene.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

Object::Object() {
    handleId_ = ObjectRegistry::Register(this);
}
// The base destructor runs last, so the handle still resolves while derived destructors run.
Object::~Object() {
    ObjectRegistry::Unregister(handleId_);
}

bool IsLive(HandleId id) {
    const Object* o = ObjectRegistry::Resolve(id);
    return o && !o->destroyed();
}

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

namespace {
// Positive angles turn counterclockwise with y up: (1, 0) by 90 degrees gives about (0, 1). Zero
// returns early, which keeps the coordinates exact and saves the trigonometry.
Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Scale, then rotation, then translation, then the same for each ancestor. With scale 2, rotation
// 90 and position (5, 0), the point (1, 0) becomes (2, 0), (0, 2) and finally (5, 2).
Vector2 Transform::TransformPoint(Vector2 local) const {
    Vector2 p{local.x * localScale.x, local.y * localScale.y};
    p = Rotate(p, localRotation);
    p = p + localPosition.xy();
    if (Transform* up = parent()) return up->TransformPoint(p);
    return p;
}

// Undoes TransformPoint in reverse order, starting at the outermost ancestor. An axis with zero
// scale cannot be inverted and yields 0.
Vector2 Transform::InverseTransformPoint(Vector2 world) const {
    Vector2 p = world;
    if (Transform* up = parent()) p = up->InverseTransformPoint(p);
    p = p - localPosition.xy();
    p = Rotate(p, -localRotation);
    return {localScale.x != 0.0f ? p.x / localScale.x : 0.0f,
            localScale.y != 0.0f ? p.y / localScale.y : 0.0f};
}

Vector3 Transform::position() const {
    float z = localPosition.z;
    // z is a plain sum up the chain; parent scale and rotation affect x and y but not z.
    for (Transform* up = parent(); up; up = up->parent()) z += up->localPosition.z;
    Vector2 xy = parent() ? parent()->TransformPoint(localPosition.xy()) : localPosition.xy();
    return {xy.x, xy.y, z};
}

void Transform::SetPosition(Vector3 world) {
    if (Transform* up = parent()) {
        Vector2 local = up->InverseTransformPoint(world.xy());
        float z = world.z;
        // Mirrors the sum in position(): world z 10 under ancestors at 2 and 3 is stored as 5.
        for (Transform* a = up; a; a = a->parent()) z -= a->localPosition.z;
        localPosition = {local.x, local.y, z};
    } else {
        localPosition = world;
    }
}

float Transform::rotation() const {
    float r = localRotation;
    for (Transform* up = parent(); up; up = up->parent()) r += up->localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    float above = 0.0f;
    for (Transform* up = parent(); up; up = up->parent()) above += up->localRotation;
    // A world angle of 90 under ancestors that add up to 30 is stored as 60.
    localRotation = worldDegrees - above;
}

// Multiplies the scales axis by axis and ignores rotation, so it does not describe the skew that a
// rotated child gets under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (Transform* up = parent(); up; up = up->parent()) {
        s.x *= up->localScale.x;
        s.y *= up->localScale.y;
        s.z *= up->localScale.z;
    }
    return s;
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::isActiveAndEnabled() const {
    // The owner pointer is null until the component has been added to an object, hence the check.
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    Scene& scene = gameObject_->scene();
    scene.TouchHierarchy(*this);
    if (on) {
        // A component that has not woken yet just keeps the flag here, so OnEnable cannot come
        // before Awake.
        if (gameObject_->activeInHierarchy() && awoken_) scene.ActivateComponent(*this);
    } else if (enabledNotified_) {
        // Cleared before the call, so code run from OnDisable already sees the pair as closed.
        enabledNotified_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine) return {};
    if (destroyed_ || !gameObject_->activeInHierarchy()) {
        Debug::LogWarning("A routine cannot start on the inactive object " + gameObject_->name());
        return {};
    }
    return gameObject_->scene().engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    gameObject_->scene().engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    gameObject_->scene().engine().routines().StopAllOfComponent(gameObject_->handleId(),
                                                                handleId());
}

namespace {
// The callback is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle by the time it is called.
Routine InvokeRoutine(std::function<void()> fn, float seconds) {
    co_await WaitSeconds(seconds);
    fn();
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> fn, float seconds) {
    return StartRoutine(InvokeRoutine(std::move(fn), seconds));
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    scene_->PropagateActive(*this);
}

void GameObject::AddComponentImpl(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner is set and the component stored before registration, because Awake can run during
    // it and may use the game object.
    ref.gameObject_ = this;
    components_.push_back(std::move(c));
    scene_->RegisterComponent(ref);
}

void GameObject::SetParent(GameObject* parent, int index) {
    // Joining itself or one of its own descendants would form a cycle of owners, so such calls do
    // nothing.
    if (parent == this || (parent && parent->IsChildOf(*this)) || destroyed_) return;
    if (parent && parent->destroyed_) {
        // It goes with the tree it joins. Attached, it would be freed with it
        // unmarked, without OnDestroy once that part of the tree had its turn.
        scene_->Destroy(this);
        return;
    }
    if (parent == parent_ && index < 0) {
        SetAsLastSibling();
        return;
    }
    // The local pointer owns the subtree between the two lists. Active state is settled after
    // attaching, since the new ancestors decide it.
    auto self = scene_->Detach(*this);
    scene_->Attach(std::move(self), parent, index);
    scene_->PropagateActive(*this);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int from = GetSiblingIndex();
    if (from < 0) return;
    // The target is a position in the final list. Moving A to 2 in A B C D erases it, leaving B C
    // D, and inserts it to give B C A D; the clamp keeps the insertion point valid after the
    // erase.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
    scene_->TouchHierarchy(*this);
}

void GameObject::SetAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

namespace {
// Siblings may share a name, so a match whose remaining path fails does not end the search: for
// "Panel/Button" a second Panel is tried when the first has no Button. A trailing slash is
// ignored.
GameObject* FindBelow(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view path) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& child : list) {
        if (child->name() != head) continue;
        if (rest.empty()) return child.get();
        if (GameObject* found = FindBelow(child->children(), rest)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    return FindBelow(children_, path);
}

GameObject* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    return FindBelow(roots_, path);
}

std::string GameObject::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

bool GameObject::SendMessageUpwards(std::string_view message, const std::any& payload) {
    bool handled = false;
    Handle<GameObject> self(this);
    for (GameObject* o = this; o; o = o->parent_) {
        // Inactive levels are skipped, but the walk goes on, since an ancestor further up can
        // still be active.
        if (!o->activeInHierarchy_) continue;
        // Receivers may change the hierarchy; walk a snapshot of handles.
        std::vector<Handle<Component>> receivers;
        for (const auto& c : o->components_) {
            if (dynamic_cast<MessageReceiver*>(c.get())) receivers.emplace_back(c.get());
        }
        for (auto& h : receivers) {
            Component* c = h.Get();
            // An earlier receiver may have destroyed this one, whether or not its memory is
            // already gone.
            if (!c || c->destroyed_) continue;
            // The call stands left of the "or", so later receivers get the message even after one
            // has handled it.
            handled = dynamic_cast<MessageReceiver*>(c)->OnMessage(message, payload) || handled;
        }
        // Stops if a receiver caused the sending object itself to be freed.
        if (!self) break;
    }
    return handled;
}
