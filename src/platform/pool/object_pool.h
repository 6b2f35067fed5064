#pragma once
// Named pools of reusable instances of scene templates.
//
//   ObjectPool& pool = PoolManager::CreatePool("GamePlay", "Item", 10);
//   GameObject* row = pool.Spawn("Item", grid);   // any template, by name
//   pool.Despawn(*row);
//
// - Spawn reuses a despawned instance of that template when there is one: it
//   gets fresh handles first (old handles to it resolve to null, tweens on it
//   die), then moves under the parent and is activated, so only OnEnable
//   runs (Awake and Start ran in its first life). Otherwise it instantiates
//   the template: wake and enable now, Start in the next frame.
// - Despawn deactivates the instance where it stands (OnDisable runs, its
//   routines stop for good) and keeps it under the pool's holder. Despawning
//   what no pool spawned logs a warning and destroys it; despawning an
//   instance twice logs and leaves it in the pool.
// - The pool's object is the holder. It stays inactive, so preloaded
//   instances sleep until their first spawn (then they wake like new ones).
//   Destroying it destroys what it keeps; instances out in the scene live on
//   and are destroyed when despawned.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"

class ObjectPool : public Behaviour {
  public:
    explicit ObjectPool(std::string poolName);

    const std::string& poolName() const { return poolName_; }
    GameObject& holder() const { return gameObject(); }

    // Null (logged) when the scene has no such template.
    GameObject* Spawn(std::string_view templateName, GameObject* parent = nullptr);
    void Despawn(GameObject& instance);
    // Makes instances ahead of need, asleep in the pool.
    void Preload(std::string_view templateName, int count);
    // Keeps `count` spare instances of a template asleep (making at most
    // `most` now) and readies the pool's lists for them, so that spawning and
    // taking back that many more than are at home allocates nothing. Spares
    // are spawned only when none is at home and are not counted as free. For
    // a hot path (a fixed step) that must not allocate: call it from a
    // frame's update. Answers whether the spare is full.
    bool KeepSpare(std::string_view templateName, int count, int most = INT32_MAX);

    // Spawned by this pool and not despawned since.
    bool IsSpawned(const GameObject& instance) const;
    size_t spawnedCount() const;
    size_t freeCount(std::string_view templateName) const;
    // Spares of a template still asleep (KeepSpare).
    size_t spareCount(std::string_view templateName) const;

  private:
    friend class PoolManager;
    static uint64_t Key(HandleId id) {
        return (static_cast<uint64_t>(id.index) << 32) | id.generation;
    }
    enum class TakeBackResult { Taken, AlreadyFree, NotOurs };
    TakeBackResult TakeBack(GameObject& instance);
    void PruneSpawned();
    void RememberSpawned(uint64_t key, std::string_view templateName);
    void ReadyForReturn(std::string_view templateName, GameObject* parent);

    std::string poolName_;
    // Despawned instances by template, newest last.
    std::map<std::string, std::vector<Handle<GameObject>>, std::less<>> free_;
    // Spawned instances (by their current handle) and their template.
    // Spares (KeepSpare), by template.
    std::map<std::string, std::vector<Handle<GameObject>>, std::less<>> spare_;
    std::unordered_map<uint64_t, std::string> spawned_;
    std::vector<std::unordered_map<uint64_t, std::string>::node_type> spareNodes_;
    size_t pruneAt_ = 64;
};

// The pools of the scene, by name.
class PoolManager {
  public:
    // The pool of that name, made (with an inactive holder under `parent`)
    // when there is none; preloads `preload` instances of `templateName`.
    static ObjectPool& CreatePool(std::string_view name, std::string_view templateName = {},
                                  int preload = 0, GameObject* parent = nullptr);
    static bool HasPool(std::string_view name);
    static ObjectPool* GetPool(std::string_view name);
    // Null (logged) when there is no such pool.
    static GameObject* Spawn(std::string_view poolName, std::string_view templateName,
                             GameObject* parent = nullptr);
    // Back to whichever pool spawned it; see ObjectPool::Despawn.
    static void Despawn(GameObject& instance);
    static ObjectPool* PoolOf(const GameObject& instance);

  private:
    friend class ObjectPool;
    static void Register(ObjectPool& pool);
    static std::vector<Handle<ObjectPool>>& Pools();
};
