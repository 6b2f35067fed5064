// Pooled objects switched on and off in every frame cost no allocation, even
// when more of them are out at once than ever before: a stage's later
// volleys take more balls from their pools than its first.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/testing/harness.h"
#include "support/counting_new.h"

namespace {

struct Pooled : Behaviour {
    int calls = 0;
    void FixedUpdate() override { ++calls; }
    void Update() override { ++calls; }
    void LateUpdate() override { ++calls; }
};

// Hands out the first `out` of the pool in its fixed step, before their
// turn in it, and takes them back in its LateUpdate.
struct Keeper : Behaviour {
    std::vector<GameObject*> pool;
    size_t out = 0;
    void FixedUpdate() override {
        for (size_t i = 0; i < out && i < pool.size(); ++i) pool[i]->SetActive(true);
    }
    void LateUpdate() override {
        for (GameObject* o : pool) o->SetActive(false);
    }
};

TEST(PhaseAllocations, TheCounterSeesAllocations) {
    Counting counting;
    auto* p = new std::vector<int>(100);
    EXPECT_GE(counting.count(), 1);
    delete p;
}

TEST(PhaseAllocations, APoolHandingOutMoreThanEverBeforeAllocatesNothing) {
    Harness h;
    h.SetFrameRate(50);  // one fixed step in every frame
    Scene& scene = h.scene();
    auto& keeper = scene.CreateGameObject("Keeper").AddComponent<Keeper>();
    std::vector<Pooled*> members;
    for (int i = 0; i < 300; ++i) {
        GameObject& go = scene.CreateGameObject("Pooled");
        members.push_back(&go.AddComponent<Pooled>());
        keeper.pool.push_back(&go);
    }
    // Made and started as a pool warms itself up, then parked.
    h.Step(2);
    for (GameObject* o : keeper.pool) o->SetActive(false);
    keeper.out = 4;
    h.Step(5);
    Counting counting;
    for (size_t out = 8; out <= keeper.pool.size(); out += 8) {
        keeper.out = out;
        h.Step();
    }
    // The same again, switched from outside the frame's phases.
    for (size_t out = 0; out < keeper.pool.size(); out += 16) {
        for (size_t i = 0; i < out; ++i) keeper.pool[i]->SetActive(true);
        h.Step();
    }
    EXPECT_EQ(counting.count(), 0);
    EXPECT_GT(members.back()->calls, 0);
}

struct Scenery : Behaviour {};

// Takes its batch out of the holder in its fixed step, before their turn in
// it, and sends them back in its LateUpdate.
struct Mover : Behaviour {
    GameObject* holder = nullptr;
    GameObject* field = nullptr;
    std::vector<GameObject*> batch;
    void FixedUpdate() override {
        for (GameObject* o : batch) o->SetParent(field);
    }
    void LateUpdate() override {
        for (GameObject* o : batch) o->SetParent(holder);
    }
};

// Spares built under a sleeping holder wake the first time they go out, in
// a fixed step. Two kinds, each out alone before, then out together: more
// running at once than ever before, and nothing allocates.
TEST(PhaseAllocations, TwoKindsOfSparesOutTogetherForTheFirstTimeAllocateNothing) {
    Harness h;
    h.SetFrameRate(50);
    Scene& scene = h.scene();
    auto& mover = scene.CreateGameObject("Mover").AddComponent<Mover>();
    GameObject& field = scene.CreateGameObject("Field");
    GameObject& holder = scene.CreateGameObject("Holder", nullptr, false);
    std::vector<GameObject*> kinds[2];
    std::vector<Pooled*> spares;
    for (auto& kind : kinds) {
        for (int i = 0; i < 300; ++i) {
            GameObject& go = scene.CreateGameObject("Spare", &holder);
            spares.push_back(&go.AddComponent<Pooled>());
            kind.push_back(&go);
        }
    }
    // The rest of the scene, built in one go as a screen is.
    for (int i = 0; i < 400; ++i) scene.CreateGameObject("Scenery").AddComponent<Scenery>();
    field.ReserveChildren(600);
    holder.ReserveChildren(600);
    mover.holder = &holder;
    mover.field = &field;
    mover.batch.reserve(600);
    h.Step(2);
    for (auto& kind : kinds) {
        mover.batch = kind;
        h.Step(3);
    }
    mover.batch = kinds[0];
    mover.batch.insert(mover.batch.end(), kinds[1].begin(), kinds[1].end());
    {
        Counting counting;
        h.Step(3);
        EXPECT_EQ(counting.count(), 0);
    }
    for (const Pooled* p : spares) ASSERT_GT(p->calls, 6);
}

}  // namespace
