#pragma once
// The scene: every live object, the lifecycle plumbing and the queries.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"

class Engine;

class Scene {
  public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }

    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr,
                                 bool active = true);
    // Deactivates (disable handlers run, routines stop) and detaches at once;
    // OnDestroy and freeing happen at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // An object by path from a root ("Canvas/Lobby/BattleButton"), active or not.
    GameObject* Find(std::string_view path) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // The first component of type T in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Templates are factory functions that build an object tree.
    using Template = std::function<GameObject&(Scene&, GameObject* parent)>;
    void RegisterTemplate(std::string name, Template factory);
    bool HasTemplate(std::string_view name) const;
    GameObject& Instantiate(const Template& factory, GameObject* parent = nullptr);
    GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr);

    // Gives the object, its components and its subtree fresh handles, so old
    // handles to it resolve to null (pools call this when reusing an instance).
    void ReissueHandles(GameObject& object);

    size_t componentCount() const { return liveComponents_; }

    // Moves whenever the hierarchy changes: objects created, attached,
    // reordered, activated, deactivated, destroyed or freed; components
    // added, enabled, disabled, destroyed or freed. Caches of what is derived
    // from the whole hierarchy compare it; the canvas compares uiVersion.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Moves when a component is added, destroyed or freed.
    uint64_t componentVersion() const { return componentVersion_; }
    // Moves on the hierarchy changes the interface can see: any change to an
    // object that holds a UI part (RectTransform, Canvas, GridLayoutGroup),
    // lies below one or has one in its subtree, and any UI part added,
    // enabled, disabled, destroyed or freed. World objects that hold and lie
    // under none come and go without moving it (the battle's pools).
    uint64_t uiVersion() const { return uiVersion_; }

    // Derived data that engine parts above the core keep per scene, one of
    // each type, made on first use and gone with the scene.
    class Cache {
      public:
        virtual ~Cache() = default;
    };
    template <class T>
    T& cache() const;
    bool constructing() const { return constructionDepth_ > 0; }

    // Called by the engine's frame, in its order.
    void BeginFrame();
    void RunFixedUpdates();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void FlushDestroyed();
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);
    void BroadcastQuit();

  private:
    friend class GameObject;
    friend class Component;
    friend class ConstructionScope;

    void RegisterComponent(Component& c);
    void PropagateActive(GameObject& object);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void MarkDestroyed(GameObject& object);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void Attach(std::unique_ptr<GameObject> object, GameObject* parent, int index);
    void FreeObject(std::unique_ptr<GameObject> object);
    void Forget(Component& c);
    void CallOnDestroy(GameObject& object);
    void EndConstruction(size_t wakeFrom);
    void TouchHierarchy() {
        ++hierarchyVersion_;
        ++uiVersion_;
    }
    void TouchComponents() {
        TouchHierarchy();
        ++componentVersion_;
    }
    // The same for a change to one object or component, which moves
    // uiVersion only where the interface can see it.
    static bool SeenByUi(const GameObject& object);
    static bool SeenByUi(const Component& c) { return c.uiPart_ || SeenByUi(c.gameObject()); }
    template <class Changed>
    void TouchHierarchy(const Changed& changed) {
        ++hierarchyVersion_;
        if (SeenByUi(changed)) ++uiVersion_;
    }
    template <class Changed>
    void TouchComponents(const Changed& changed) {
        TouchHierarchy(changed);
        ++componentVersion_;
    }
    // Adds to the UI part counts of `from` and its ancestors.
    static void CountUi(GameObject* from, int64_t delta);

    Engine* engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> behaviours_;  // creation order; null once freed
    // Per phase, the components that may run in it, in creation order, so a
    // phase visits the few that run rather than every component. One is
    // listed when it is enabled, unless it already ran that phase's empty
    // default, and dropped when a walk finds it off (or when it is freed);
    // the walk still asks each one whether it runs, at its turn.
    struct PhaseEntry {
        uint64_t order;
        Component* component;  // null once dropped
    };
    struct PhaseList {
        std::vector<PhaseEntry> entries;
        uint64_t version = 0;  // moves when entries move within the list
        size_t holes = 0;      // dropped entries, removed when no walk runs
    };
    static constexpr uint8_t kPhaseBits[] = {Component::kQuietUpdate, Component::kQuietLateUpdate,
                                             Component::kQuietFixedUpdate};
    static constexpr size_t PhaseIndex(uint8_t bit) { return bit == 1 ? 0 : bit == 2 ? 1 : 2; }
    PhaseList phaseLists_[3];
    int phaseWalks_ = 0;
    void ListForPhases(Component& c);
    void DropFromPhase(PhaseList& list, PhaseEntry& entry, uint8_t bit);
    void UnlistFromPhases(Component& c);
    void CompactPhaseLists();
    template <void (Component::*Phase)(), uint8_t Bit>
    void RunPhase();
    std::vector<HandleId> startQueue_;
    size_t startsDue_ = 0;  // how many of the queue were there when the frame began
    std::vector<HandleId> pendingWake_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<std::unique_ptr<GameObject>> flushObjects_;  // FlushDestroyed's
    std::vector<std::unique_ptr<Component>> flushComponents_;
    std::map<std::string, Template, std::less<>> templates_;
    uint64_t nextOrder_ = 1;
    size_t liveComponents_ = 0;
    size_t freedSinceCompact_ = 0;
    int constructionDepth_ = 0;
    // Reused lists of the activation walk, one per nesting depth.
    struct WalkScratch {
        std::vector<Component*> components;
        std::vector<GameObject*> children;
    };
    std::deque<WalkScratch> walkScratch_;
    size_t walkDepth_ = 0;
    bool tearingDown_ = false;
    uint64_t hierarchyVersion_ = 1;
    uint64_t componentVersion_ = 1;
    uint64_t uiVersion_ = 1;
    mutable std::vector<std::unique_ptr<Cache>> caches_;
};

inline bool Scene::SeenByUi(const GameObject& object) {
    // O(depth): a world object's own count is 0 and no ancestor holds a part.
    if (object.uiBelow_ > 0) return true;
    for (const GameObject* up = object.parent_; up; up = up->parent_) {
        if (up->uiOwn_ > 0) return true;
    }
    return false;
}

inline void Scene::CountUi(GameObject* from, int64_t delta) {
    for (GameObject* o = from; o; o = o->parent_)
        o->uiBelow_ = static_cast<uint32_t>(static_cast<int64_t>(o->uiBelow_) + delta);
}

template <class T>
T& Scene::cache() const {
    for (const auto& c : caches_) {
        if (typeid(*c) == typeid(T)) return static_cast<T&>(*c);
    }
    caches_.push_back(std::make_unique<T>());
    return static_cast<T&>(*caches_.back());
}

// While one is open, objects and components that become active do not wake;
// they all wake (Awake, OnEnable) in creation order when the outermost closes.
class ConstructionScope {
  public:
    explicit ConstructionScope(Scene& scene) : scene_(scene), wakeFrom_(scene.pendingWake_.size()) {
        ++scene_.constructionDepth_;
    }
    ~ConstructionScope() { scene_.EndConstruction(wakeFrom_); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

  private:
    Scene& scene_;
    size_t wakeFrom_;  // wakes queued before it belong to a batch being woken
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (Component* c : behaviours_) {
        if (!c || c->destroyed_) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        if (auto* t = CachedCast<T>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : behaviours_) {
        if (!c || c->destroyed_) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        if (auto* t = CachedCast<T>(c)) out.push_back(t);
    }
    return out;
}
