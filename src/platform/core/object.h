#pragma once
// Objects with components: the scene's building blocks.
//
// Lifecycle of a component (all calls on the main thread):
//   Awake     once, when its object is first active in hierarchy (at creation
//             when created active; else at its first activation). Objects
//             built inside a ConstructionScope (scene building, Instantiate)
//             wake together when the outermost scope closes, so builders can
//             fill fields first.
//   OnEnable  on every real change to active-and-enabled.
//   Start     once, before the first Update, in the frame after the component
//             was created or first enabled (never inside the creating call).
//   Update / LateUpdate / FixedUpdate  each frame while active and enabled.
//   OnDisable on every real change away from active-and-enabled.
//   OnDestroy once, at the end of the frame the object was destroyed in
//             (only for components that woke).
// Deactivating an object stops the routines of every object in its subtree;
// disabling a component alone does not.

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

class Scene;
class GameObject;
class Component;

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId handleId() const { return handleId_; }
    // Set by Destroy, at once; the memory lasts to the end of the frame. A
    // component's flag is set when it or its object is destroyed.
    bool destroyed() const { return destroyed_; }

  protected:
    friend class Scene;
    HandleId handleId_{};
    bool destroyed_ = false;
};

// Position, rotation about z (degrees) and scale, local to the parent.
class Transform {
  public:
    Vector3 localPosition{};
    float localRotation = 0.0f;
    Vector3 localScale{1.0f, 1.0f, 1.0f};

    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;  // world rotation about z, degrees
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;
    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;
    void Translate(Vector3 delta) { localPosition += delta; }

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

  private:
    GameObject* owner_;
};

// Implemented by components that take messages sent up the hierarchy.
class MessageReceiver {
  public:
    virtual ~MessageReceiver() = default;
    // Returns true when the message was handled.
    virtual bool OnMessage(std::string_view message, const std::any& payload) = 0;
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs the routine up to its first wait and keeps it with this object.
    // Refused (null handle, warning) while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // A delayed call on scaled time; it is a routine, so it stops with the object.
    RoutineHandle Invoke(std::function<void()> fn, float seconds);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark the component, so the scene stops calling a phase
    // its class does not use.
    virtual void Update() { quietPhases_ |= kQuietUpdate; }
    virtual void LateUpdate() { quietPhases_ |= kQuietLateUpdate; }
    virtual void FixedUpdate() { quietPhases_ |= kQuietFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class Scene;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledNotified_ = false;  // OnEnable ran without a matching OnDisable
    static constexpr uint8_t kQuietUpdate = 1, kQuietLateUpdate = 2, kQuietFixedUpdate = 4;
    uint8_t quietPhases_ = 0;   // phases whose default (empty) body ran
    uint8_t listedPhases_ = 0;  // phases whose run list holds it
    uint64_t order_ = 0;        // creation order
    size_t listIndex_ = 0;      // place in the scene's frame list
};

// The base of the game's scripts.
class Behaviour : public Component {};

class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Room for this many children, so that moving them here allocates nothing.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    // Keeps local values; index -1 appends.
    void SetParent(GameObject* parent, int index = -1);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const GameObject& ancestor) const;

    // A child by relative path ("Panel/Button"), active or not.
    GameObject* Find(std::string_view path) const;
    // "Canvas/Lobby/BattleButton"
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then children depth first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then ancestors.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls OnMessage on the receivers of this object and its ancestors
    // (active objects only). No receiver is fine; returns whether one took it.
    bool SendMessageUpwards(std::string_view message, const std::any& payload = {});

    Handle<GameObject> handle() const { return Handle<GameObject>(handleId_); }

  private:
    friend class Scene;
    friend class Component;
    void AddComponentImpl(std::unique_ptr<Component> c);

    Scene* scene_;
    std::string name_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

template <class T>
Handle<T>::Handle(const T* target) : id_(target ? target->handleId() : HandleId{}) {}

template <class T>
T* Handle<T>::Live() const {
    T* t = Get();
    return t && !t->destroyed() ? t : nullptr;
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AddComponentImpl(std::move(c));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = CachedCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = CachedCast<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) {
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
