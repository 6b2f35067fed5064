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
    auto it = free_.find(templateName);
    if (it != free_.end()) {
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
            spawned_[Key(o->handleId())] = it->first;
            o->SetActive(true);  // still under the sleeping holder: nothing runs yet
            o->SetParent(parent);
            return o;
        }
    }
    if (!scene.HasTemplate(templateName)) {
        Debug::LogError("Pool " + poolName_ + " has no template named " +
                        std::string(templateName));
        return nullptr;
    }
    GameObject* o = scene.Instantiate(templateName, parent);
    if (!o) return nullptr;
    PruneSpawned();
    spawned_[Key(o->handleId())] = std::string(templateName);
    return o;
}

ObjectPool::TakeBackResult ObjectPool::TakeBack(GameObject& instance) {
    auto it = spawned_.find(Key(instance.handleId()));
    if (it == spawned_.end()) {
        return instance.parent() == &holder() ? TakeBackResult::AlreadyFree
                                              : TakeBackResult::NotOurs;
    }
    std::string templateName = std::move(it->second);
    spawned_.erase(it);
    // Disable handlers run where it stands, then it goes to sleep in the pool.
    instance.SetActive(false);
    instance.SetParent(&holder());
    free_[templateName].emplace_back(&instance);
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
    for (const auto& h : std::vector<Handle<ObjectPool>>(Pools())) {
        ObjectPool* p = h.Get();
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
