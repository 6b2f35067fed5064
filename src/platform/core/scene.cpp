#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/core/engine.h"

Scene::Scene(Engine& engine) : engine_(&engine) {
    // Room for a frame's destructions, which may come inside a fixed step
    // (FlushDestroyed keeps it).
    graveyard_.reserve(64);
    flushObjects_.reserve(64);
    componentGraveyard_.reserve(16);
    flushComponents_.reserve(16);
}

Scene::~Scene() {
    tearingDown_ = true;
    TouchComponents();
    // Free everything without running handlers: the engine is going away.
    roots_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
}

GameObject& Scene::CreateGameObject(std::string name, GameObject* parent, bool active) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    ref.activeSelf_ = active;
    if (parent && parent->destroyed_) parent = nullptr;
    Attach(std::move(object), parent, -1);
    PropagateActive(ref);
    return ref;
}

void Scene::RegisterComponent(Component& c) {
    c.order_ = nextOrder_++;
    c.listIndex_ = behaviours_.size();
    behaviours_.push_back(&c);
    // Room in the run lists for every component, taken while creating them
    // (which allocates anyway): pooled ones switched on in a frame never
    // grow a list.
    for (PhaseList& list : phaseLists_) {
        if (list.entries.capacity() < behaviours_.capacity())
            list.entries.reserve(behaviours_.capacity());
    }
    ++liveComponents_;
    if (c.uiPart_) {
        ++c.gameObject().uiOwn_;
        CountUi(&c.gameObject(), 1);
    }
    TouchComponents(c);
    if (c.gameObject().activeInHierarchy()) {
        if (constructionDepth_ > 0) {
            pendingWake_.push_back(c.handleId());
        } else {
            ActivateComponent(c);
        }
    }
}

void Scene::ActivateComponent(Component& c) {
    GameObject& object = c.gameObject();
    if (c.destroyed_ || !object.activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (c.destroyed_ || !object.activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enabledNotified_) {
        TouchHierarchy(c);
        c.enabledNotified_ = true;
        c.OnEnable();
        if (c.enabledNotified_) ListForPhases(c);
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(c.handleId());
        }
    }
}

void Scene::DeactivateComponent(Component& c) {
    if (c.enabledNotified_) {
        TouchHierarchy(c);
        c.enabledNotified_ = false;
        c.OnDisable();
    }
}

void Scene::PropagateActive(GameObject& object) {
    const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
    const bool now = object.activeSelf_ && parentActive && !object.destroyed_;
    if (now == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = now;
    TouchHierarchy(object);
    // Handlers may add or destroy components: walk the members present now
    // (a destroyed one stays in memory until the end of the frame), and stop
    // once a handler has flipped the object back. The lists are kept per
    // nesting depth so that a warm walk allocates nothing.
    if (walkDepth_ == walkScratch_.size()) walkScratch_.emplace_back();
    WalkScratch& scratch = walkScratch_[walkDepth_];  // a deque: stays put
    ++walkDepth_;
    struct DepthGuard {
        size_t& depth;
        WalkScratch& s;
        ~DepthGuard() {
            s.components.clear();
            s.children.clear();
            --depth;
        }
    } guard{walkDepth_, scratch};
    auto& present = scratch.components;
    auto gather = [&object, &present] {
        present.clear();
        for (auto& c : object.components_) present.push_back(c.get());
    };
    if (now) {
        if (constructionDepth_ > 0) {
            for (auto& c : object.components_) {
                pendingWake_.push_back(c->handleId());
                // Started before, it runs again before its wake comes.
                if (c->started_) ListForPhases(*c);
            }
        } else {
            gather();
            for (Component* c : present) {
                if (!object.activeInHierarchy_) break;
                ActivateComponent(*c);
            }
        }
    } else {
        engine_->routines().StopAllOfObject(object.handleId());
        gather();
        for (Component* c : present) {
            if (object.activeInHierarchy_) break;
            DeactivateComponent(*c);
        }
    }
    // Children follow; a handler above may have flipped this object back.
    // Raw pointers: nothing is freed before the end of the frame, while
    // handles die if a handler reissues them (a pool handing out the tree).
    auto& children = scratch.children;
    children.clear();
    for (auto& child : object.children_) children.push_back(child.get());
    for (GameObject* child : children) {
        if (child->parent_ == &object) PropagateActive(*child);
    }
}

void Scene::EndConstruction(size_t wakeFrom) {
    if (--constructionDepth_ > 0) return;
    // Wake this batch in creation order. A scope a handler opens (Instantiate
    // in Awake) wakes its own batch when it closes, inside that call, and
    // leaves the rest of this one to this loop.
    for (size_t i = wakeFrom; i < pendingWake_.size(); ++i) {
        auto* c = dynamic_cast<Component*>(ObjectRegistry::Resolve(pendingWake_[i]));
        if (c) ActivateComponent(*c);
    }
    pendingWake_.resize(wakeFrom);
}

std::unique_ptr<GameObject> Scene::Detach(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    // From the back: pools hand out and take back their latest objects, so
    // the one wanted is usually last, and erasing there moves nothing.
    for (auto rit = list.rbegin(); rit != list.rend(); ++rit) {
        if (rit->get() == &object) {
            auto it = std::next(rit).base();
            auto owned = std::move(*it);
            list.erase(it);
            TouchHierarchy(object);  // seen from where it was
            if (object.uiBelow_ > 0)
                CountUi(object.parent_, -static_cast<int64_t>(object.uiBelow_));
            object.parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void Scene::Attach(std::unique_ptr<GameObject> object, GameObject* parent, int index) {
    object->parent_ = parent;
    if (object->uiBelow_ > 0) CountUi(parent, object->uiBelow_);
    TouchHierarchy(*object);  // seen from where it goes
    auto& list = parent ? parent->children_ : roots_;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        list.push_back(std::move(object));
    } else {
        list.insert(list.begin() + index, std::move(object));
    }
}

void Scene::MarkDestroyed(GameObject& object) {
    TouchComponents(object);
    object.destroyed_ = true;
    for (auto& c : object.components_) c->destroyed_ = true;
    for (auto& child : object.children_) MarkDestroyed(*child);
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_ || tearingDown_) return;
    // Marked first, so no disable handler can bring the tree back (or start
    // routines on it); they run while it is still in place, then it leaves.
    MarkDestroyed(*object);
    object->activeSelf_ = false;
    PropagateActive(*object);
    auto owned = Detach(*object);
    if (owned) graveyard_.push_back(std::move(owned));
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_ || tearingDown_) return;
    GameObject& object = component->gameObject();
    engine_->routines().StopAllOfComponent(object.handleId(), component->handleId());
    // Marked first, so its disable handler cannot start routines (or an
    // Invoke) that would outlive it.
    component->destroyed_ = true;
    TouchComponents(*component);
    DeactivateComponent(*component);
    auto& list = object.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            if (component->uiPart_) {
                --object.uiOwn_;
                CountUi(&object, -1);
            }
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

void Scene::CallOnDestroy(GameObject& object) {
    // By index: a handler may add components to a dying object.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.awoken_) c.OnDestroy();
    }
    // Over a copy: a handler may reorder the children (nothing joins a dying
    // tree, and nothing is freed before every OnDestroy has run).
    std::vector<GameObject*> children;
    children.reserve(object.children_.size());
    for (auto& child : object.children_) children.push_back(child.get());
    for (GameObject* child : children) CallOnDestroy(*child);
}

void Scene::Forget(Component& c) {
    if (c.listIndex_ < behaviours_.size() && behaviours_[c.listIndex_] == &c)
        behaviours_[c.listIndex_] = nullptr;
    UnlistFromPhases(c);
    --liveComponents_;
    ++freedSinceCompact_;
    TouchComponents(c);  // its object is still there
}

void Scene::FreeObject(std::unique_ptr<GameObject> object) {
    // Forget the components in the frame lists before they go.
    std::vector<GameObject*> stack{object.get()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) Forget(*c);
        for (auto& child : o->children_) stack.push_back(child.get());
    }
    object.reset();
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!graveyard_.empty() || !componentGraveyard_.empty()) {
        // Swapped with kept lists: their room stays for the next frame's
        // destructions, which may come inside a fixed step.
        auto& objects = flushObjects_;
        objects.swap(graveyard_);
        auto& components = flushComponents_;
        components.swap(componentGraveyard_);
        for (auto& c : components) {
            if (c->awoken_) c->OnDestroy();
        }
        for (auto& o : objects) CallOnDestroy(*o);
        for (auto& c : components) Forget(*c);
        components.clear();
        for (auto& o : objects) FreeObject(std::move(o));
        objects.clear();
    }
    // Compact the frame list now that no phase is walking it.
    CompactPhaseLists();
    if (freedSinceCompact_ == 0) return;
    size_t out = 0;
    for (Component* c : behaviours_) {
        if (!c) continue;
        c->listIndex_ = out;
        behaviours_[out++] = c;
    }
    behaviours_.resize(out);
    freedSinceCompact_ = 0;
}

namespace {
// The first entry of a run list created after `order`.
template <class Entries>
auto FirstAfter(Entries& entries, uint64_t order) {
    return std::upper_bound(entries.begin(), entries.end(), order,
                            [](uint64_t o, const auto& e) { return o < e.order; });
}
}  // namespace

void Scene::ListForPhases(Component& c) {
    for (uint8_t bit : kPhaseBits) {
        if ((c.quietPhases_ | c.listedPhases_) & bit) continue;
        c.listedPhases_ |= bit;
        PhaseList& list = phaseLists_[PhaseIndex(bit)];
        auto& entries = list.entries;
        // Pools hand out their latest objects: usually the end.
        if (entries.empty() || entries.back().order < c.order_) {
            entries.push_back({c.order_, &c});
            continue;
        }
        auto at = FirstAfter(entries, c.order_);
        entries.insert(at, {c.order_, &c});
        ++list.version;
    }
}

void Scene::DropFromPhase(PhaseList& list, PhaseEntry& entry, uint8_t bit) {
    entry.component->listedPhases_ &= static_cast<uint8_t>(~bit);
    entry.component = nullptr;
    ++list.holes;
}

void Scene::UnlistFromPhases(Component& c) {
    for (uint8_t bit : kPhaseBits) {
        if (!(c.listedPhases_ & bit)) continue;
        PhaseList& list = phaseLists_[PhaseIndex(bit)];
        auto it =
            std::lower_bound(list.entries.begin(), list.entries.end(), c.order_,
                             [](const PhaseEntry& x, uint64_t order) { return x.order < order; });
        for (; it != list.entries.end() && it->order == c.order_; ++it) {
            if (it->component == &c) {
                DropFromPhase(list, *it, bit);
                break;
            }
        }
    }
}

void Scene::CompactPhaseLists() {
    if (phaseWalks_ > 0) return;
    for (PhaseList& list : phaseLists_) {
        if (list.holes == 0) continue;
        std::erase_if(list.entries, [](const PhaseEntry& e) { return !e.component; });
        list.holes = 0;
        ++list.version;
    }
}

namespace {
bool Runs(const Component* c) {
    return c && !c->destroyed() && c->started() && c->enabled() &&
           c->gameObject().activeInHierarchy();
}
}  // namespace

void Scene::BeginFrame() {
    startsDue_ = startQueue_.size();
}

void Scene::RunStarts() {
    // Only those queued before this frame began: what its pump or fixed steps
    // enabled starts in the next one.
    // Walked in place, by index: a Start may reissue the handles of one still
    // due (a pool reusing it), and ReissueHandles rewrites the queue.
    const size_t due = std::min(startsDue_, startQueue_.size());
    startsDue_ = 0;
    for (size_t i = 0; i < due; ++i) {
        auto* c = dynamic_cast<Component*>(ObjectRegistry::Resolve(startQueue_[i]));
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || c->destroyed_) continue;
        if (!c->enabled_ || !c->gameObject().activeInHierarchy())
            continue;  // queued again on enable
        c->started_ = true;
        c->Start();
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(due));
}

template <void (Component::*Phase)(), uint8_t Bit>
void Scene::RunPhase() {
    PhaseList& list = phaseLists_[PhaseIndex(Bit)];
    auto& entries = list.entries;
    // What a phase creates waits for the next (it has not started anyway).
    const uint64_t end = nextOrder_;
    ++phaseWalks_;
    size_t i = 0;
    while (i < entries.size()) {
        const PhaseEntry e = entries[i];
        if (e.order >= end) break;
        Component* c = e.component;
        if (!c) {
            ++i;
            continue;
        }
        if (c->quietPhases_ & Bit) {
            DropFromPhase(list, entries[i], Bit);
            ++i;
            continue;
        }
        if (!Runs(c)) {
            // Off until an enable lists it again. (One woken late by an open
            // construction scope runs although its enable is still due.)
            if (c->destroyed_ || !c->enabledNotified_) DropFromPhase(list, entries[i], Bit);
            ++i;
            continue;
        }
        const uint64_t version = list.version;
        (c->*Phase)();
        // Entries the call put in before this one moved it: go on from the
        // first one created after it.
        if (list.version == version) {
            ++i;
        } else {
            i = static_cast<size_t>(FirstAfter(entries, e.order) - entries.begin());
        }
    }
    if (--phaseWalks_ == 0) CompactPhaseLists();
}

void Scene::RunFixedUpdates() {
    RunPhase<&Component::FixedUpdate, Component::kQuietFixedUpdate>();
}

void Scene::RunUpdates() {
    RunPhase<&Component::Update, Component::kQuietUpdate>();
}

void Scene::RunLateUpdates() {
    RunPhase<&Component::LateUpdate, Component::kQuietLateUpdate>();
}

void Scene::BroadcastPause(bool paused) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c && !c->destroyed_ && c->awoken_ && c->gameObject().activeInHierarchy())
            c->OnApplicationPause(paused);
    }
}

void Scene::BroadcastFocus(bool focused) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c && !c->destroyed_ && c->awoken_ && c->gameObject().activeInHierarchy())
            c->OnApplicationFocus(focused);
    }
}

void Scene::BroadcastQuit() {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c && !c->destroyed_ && c->awoken_) c->OnApplicationQuit();
    }
}

void Scene::RegisterTemplate(std::string name, Template factory) {
    templates_[std::move(name)] = std::move(factory);
}

bool Scene::HasTemplate(std::string_view name) const {
    return templates_.find(name) != templates_.end();
}

GameObject& Scene::Instantiate(const Template& factory, GameObject* parent) {
    GameObject* built = nullptr;
    {
        ConstructionScope scope(*this);
        built = &factory(*this, parent);
    }
    return *built;
}

GameObject* Scene::Instantiate(std::string_view templateName, GameObject* parent) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        Debug::LogError("No template named " + std::string(templateName));
        return nullptr;
    }
    Template factory = it->second;  // the factory may register more templates
    return &Instantiate(factory, parent);
}

void Scene::ReissueHandles(GameObject& object) {
    TouchHierarchy(object);
    object.handleId_ = ObjectRegistry::Reissue(object.handleId_);
    for (auto& c : object.components_) {
        const HandleId old = c->handleId_;
        c->handleId_ = ObjectRegistry::Reissue(old);
        // The queues hold handles: a Start (or wake) still due must follow
        // the component to its new one, or it would never run.
        if (c->startQueued_)
            std::replace(startQueue_.begin(), startQueue_.end(), old, c->handleId_);
        if (!pendingWake_.empty())
            std::replace(pendingWake_.begin(), pendingWake_.end(), old, c->handleId_);
    }
    for (auto& child : object.children_) ReissueHandles(*child);
}
