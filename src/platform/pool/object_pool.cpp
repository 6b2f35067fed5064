#include "platform/pool/object_pool.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/core/scene.h"

namespace {
bool Live(const GameObject* o) {
    return o && !o->destroyed();
}
}  // namespace

ObjectPool::ObjectPool(std::string poolName) : poolName_(std::move(poolName)) {
    PoolManager::Register(*this);
}

GameObject* ObjectPool::Spawn(std::string_view templateName, GameObject* parent) {
    Scene& scene = gameObject().scene();
    // The newest instance of the template on a shelf that is still at home.
    auto wake = [&](auto& shelf) -> GameObject* {
        auto it = shelf.find(templateName);
        if (it == shelf.end()) return nullptr;
        auto& list = it->second;
        while (!list.empty()) {
            GameObject* o = list.back().Get();
            list.pop_back();
            // Lost (destroyed) or taken out of the pool by hand: forget it.
            if (!Live(o) || o->parent() != &holder()) continue;
            // Fresh handles before anything runs, so nothing from its last
            // life (handles, tweens) reaches the new one.
            scene.ReissueHandles(*o);
            PruneSpawned();
            RememberSpawned(Key(o->handleId()), it->first);
            o->SetActive(true);  // still under the sleeping holder: nothing runs yet
            o->SetParent(parent);
            return o;
        }
        return nullptr;
    };
    if (GameObject* o = wake(free_)) return o;
    // None at home: a spare kept for a hot path, then a new one.
    if (GameObject* o = wake(spare_)) return o;
    if (!scene.HasTemplate(templateName)) {
        Debug::LogError("Pool " + poolName_ + " has no template named " +
                        std::string(templateName));
        return nullptr;
    }
    GameObject* o = scene.Instantiate(templateName, parent);
    if (!o) return nullptr;
    PruneSpawned();
    RememberSpawned(Key(o->handleId()), templateName);
    ReadyForReturn(templateName, parent);
    return o;
}

ObjectPool::TakeBackResult ObjectPool::TakeBack(GameObject& instance) {
    auto it = spawned_.find(Key(instance.handleId()));
    if (it == spawned_.end()) {
        return instance.parent() == &holder() ? TakeBackResult::AlreadyFree
                                              : TakeBackResult::NotOurs;
    }
    // The entry's node is kept for the next spawn: a warm pool allocates nothing.
    auto node = spawned_.extract(it);
    // Disable handlers run where it stands, then it goes to sleep in the pool.
    instance.SetActive(false);
    instance.SetParent(&holder());
    free_[node.mapped()].emplace_back(&instance);
    spareNodes_.push_back(std::move(node));
    return TakeBackResult::Taken;
}

void ObjectPool::Despawn(GameObject& instance) {
    switch (TakeBack(instance)) {
        case TakeBackResult::Taken:
            return;
        case TakeBackResult::AlreadyFree:
            Debug::LogWarning(instance.name() + " is already back in pool " + poolName_);
            return;
        case TakeBackResult::NotOurs:
            PoolManager::Despawn(instance);
            return;
    }
}

void ObjectPool::Preload(std::string_view templateName, int count) {
    Scene& scene = gameObject().scene();
    for (int i = 0; i < count; ++i) {
        // Built under the inactive holder, so it does not wake yet.
        GameObject* o = scene.Instantiate(templateName, &holder());
        if (!o) return;
        o->SetActive(false);
        free_[std::string(templateName)].emplace_back(o);
    }
}

void ObjectPool::ReadyForReturn(std::string_view templateName, GameObject* parent) {
    // A new instance is made: while allocating anyway, make room for all of
    // them at home and out, so that taking them back (often inside a fixed
    // step) and sending them out again allocates nothing.
    auto it = free_.find(templateName);
    if (it == free_.end()) it = free_.emplace(std::string(templateName), 0).first;
    const size_t all = spawned_.size() + spareNodes_.size();
    auto grow = [](auto& v, size_t need) {
        if (v.capacity() < need) v.reserve(2 * need);
    };
    grow(it->second, it->second.size() + spawned_.size());
    grow(spareNodes_, all);
    if (spawned_.bucket_count() * spawned_.max_load_factor() < 2.0f * static_cast<float>(all))
        spawned_.reserve(2 * all);
    const size_t home = holder().childCount() + spawned_.size();
    if (holder().children().capacity() < home) holder().ReserveChildren(2 * home);
    if (parent && parent->children().capacity() < parent->childCount() + 1)
        parent->ReserveChildren(2 * (parent->childCount() + 1));
}

bool ObjectPool::KeepSpare(std::string_view templateName, int count, int most) {
    const size_t want = count > 0 ? static_cast<size_t>(count) : 0;
    auto sp = spare_.find(templateName);
    if (sp == spare_.end()) sp = spare_.emplace(std::string(templateName), 0).first;
    auto& spare = sp->second;
    std::erase_if(spare, [this](const Handle<GameObject>& h) {
        const GameObject* o = h.Get();
        return !Live(o) || o->parent() != &holder();
    });
    Scene& scene = gameObject().scene();
    for (int made = 0; spare.size() < want && made < most; ++made) {
        // Built under the inactive holder, so it does not wake yet.
        GameObject* o = scene.Instantiate(templateName, &holder());
        if (!o) break;
        o->SetActive(false);
        spare.emplace_back(o);
    }
    // Room for every instance to come home at once: the free list, a node
    // per instance for spawning them (made under keys no handle has: slot
    // 0), the map's buckets and the holder's children.
    auto fr = free_.find(templateName);
    if (fr == free_.end()) fr = free_.emplace(std::string(templateName), 0).first;
    fr->second.reserve(fr->second.size() + spawned_.size() + spare.size());
    size_t sleeping = 0;
    for (const auto& [name, instances] : free_) sleeping += instances.size();
    for (const auto& [name, instances] : spare_) sleeping += instances.size();
    spareNodes_.reserve(spawned_.size() + sleeping);
    spawned_.reserve(spawned_.size() + sleeping);
    for (uint64_t k = 0; spareNodes_.size() < sleeping; ++k) {
        if (spawned_.count(k)) continue;
        auto node = spawned_.emplace(k, std::string(templateName));
        spareNodes_.push_back(spawned_.extract(node.first));
    }
    const size_t home = holder().childCount() + spawned_.size();
    if (holder().children().capacity() < home) holder().ReserveChildren(2 * home);
    return spare.size() >= want;
}

bool ObjectPool::IsSpawned(const GameObject& instance) const {
    return Live(&instance) && spawned_.count(Key(instance.handleId())) != 0;
}

size_t ObjectPool::spawnedCount() const {
    size_t n = 0;
    for (const auto& [key, name] : spawned_) {
        const HandleId id{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)};
        n += Live(Handle<GameObject>(id).Get());
    }
    return n;
}

size_t ObjectPool::freeCount(std::string_view templateName) const {
    auto it = free_.find(templateName);
    if (it == free_.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [this](const Handle<GameObject>& h) {
            const GameObject* o = h.Get();
            return Live(o) && o->parent() == &holder();
        }));
}

size_t ObjectPool::spareCount(std::string_view templateName) const {
    auto it = spare_.find(templateName);
    if (it == spare_.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [this](const Handle<GameObject>& h) {
            const GameObject* o = h.Get();
            return Live(o) && o->parent() == &holder();
        }));
}

void ObjectPool::RememberSpawned(uint64_t key, std::string_view templateName) {
    auto it = spawned_.find(key);
    if (it != spawned_.end()) {
        it->second.assign(templateName);
        return;
    }
    if (spareNodes_.empty()) {
        spawned_.emplace(key, std::string(templateName));
        return;
    }
    auto node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = key;
    node.mapped().assign(templateName);
    spawned_.insert(std::move(node));
}

void ObjectPool::PruneSpawned() {
    // Instances destroyed while out in the scene leave stale entries behind.
    if (spawned_.size() < pruneAt_) return;
    std::erase_if(spawned_, [](const auto& entry) {
        const HandleId id{static_cast<uint32_t>(entry.first >> 32),
                          static_cast<uint32_t>(entry.first)};
        return !Live(Handle<GameObject>(id).Get());
    });
    pruneAt_ = std::max<size_t>(64, spawned_.size() * 2);
}

// ---------------------------------------------------------------- PoolManager

std::vector<Handle<ObjectPool>>& PoolManager::Pools() {
    static auto& pools = ProcessState::Hold<std::vector<Handle<ObjectPool>>>("Pools");
    return pools;
}

void PoolManager::Register(ObjectPool& pool) {
    auto& pools = Pools();
    std::erase_if(pools, [](const Handle<ObjectPool>& h) { return !h; });
    pools.emplace_back(&pool);
}

ObjectPool* PoolManager::GetPool(std::string_view name) {
    Scene* scene = Engine::HasCurrent() ? &Engine::Current().scene() : nullptr;
    for (const auto& h : Pools()) {
        ObjectPool* p = h.Get();
        if (!p || p->destroyed() || p->poolName() != name) continue;
        if (scene && &p->gameObject().scene() != scene) continue;  // another engine's
        return p;
    }
    return nullptr;
}

bool PoolManager::HasPool(std::string_view name) {
    return GetPool(name) != nullptr;
}

ObjectPool& PoolManager::CreatePool(std::string_view name, std::string_view templateName,
                                    int preload, GameObject* parent) {
    ObjectPool* pool = GetPool(name);
    if (!pool) {
        GameObject& holder =
            Engine::Current().scene().CreateGameObject("Pool " + std::string(name), parent, false);
        pool = &holder.AddComponent<ObjectPool>(std::string(name));
    }
    if (!templateName.empty() && preload > 0) pool->Preload(templateName, preload);
    return *pool;
}

GameObject* PoolManager::Spawn(std::string_view poolName, std::string_view templateName,
                               GameObject* parent) {
    ObjectPool* pool = GetPool(poolName);
    if (!pool) {
        Debug::LogError("No pool named " + std::string(poolName));
        return nullptr;
    }
    return pool->Spawn(templateName, parent);
}

ObjectPool* PoolManager::PoolOf(const GameObject& instance) {
    for (const auto& h : Pools()) {
        ObjectPool* p = h.Get();
        if (!p || p->destroyed()) continue;
        if (p->IsSpawned(instance) || instance.parent() == &p->holder()) return p;
    }
    return nullptr;
}

void PoolManager::Despawn(GameObject& instance) {
    // By index, not a copy: a disable handler may make a pool, and a copy
    // would allocate at every despawn.
    auto& pools = Pools();
    for (size_t i = 0; i < pools.size(); ++i) {
        ObjectPool* p = pools[i].Get();
        if (!p || p->destroyed()) continue;
        switch (p->TakeBack(instance)) {
            case ObjectPool::TakeBackResult::Taken:
                return;
            case ObjectPool::TakeBackResult::AlreadyFree:
                Debug::LogWarning(instance.name() + " is already back in pool " + p->poolName());
                return;
            case ObjectPool::TakeBackResult::NotOurs:
                break;
        }
    }
    Debug::LogWarning(instance.name() + " was not spawned by a pool; destroying it");
    instance.scene().Destroy(&instance);
}
