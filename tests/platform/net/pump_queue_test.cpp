#include "platform/net/pump_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/harness.h"

namespace {
struct Recorder : Behaviour {
    std::vector<std::string>* out = nullptr;
    void Update() override { out->push_back("update"); }
};
}  // namespace

TEST(PumpQueue, DeliversInArrivalOrderDuringThePumpBeforeUpdate) {
    Harness h;
    PumpQueue pump(h.engine());
    std::vector<std::string> seen;
    auto& obj = h.scene().CreateGameObject("Recorder");
    obj.AddComponent<Recorder>().out = &seen;
    h.Step();  // Start runs; the first Update too
    seen.clear();

    pump.Post([&] { seen.push_back("a"); });
    pump.Post([&] { seen.push_back("b"); });
    pump.Post([&] { seen.push_back("c"); });
    EXPECT_TRUE(seen.empty()) << "nothing is delivered inside Post";
    h.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "update"}));
}

TEST(PumpQueue, WhatACompletionPostsArrivesInTheNextPump) {
    Harness h;
    PumpQueue pump(h.engine());
    std::vector<int> seen;
    pump.Post([&] {
        seen.push_back(1);
        pump.Post([&] { seen.push_back(2); });
    });
    h.Step();
    EXPECT_EQ(seen, std::vector<int>{1});
    h.Step();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(PumpQueue, PollersRunFirstAndTheirPostsArriveInTheSamePump) {
    Harness h;
    PumpQueue pump(h.engine());
    std::vector<std::string> seen;
    pump.Post([&] { seen.push_back("queued"); });
    auto id = pump.AddPoller([&] {
        seen.push_back("poll");
        pump.Post([&] { seen.push_back("from poll"); });
    });
    h.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"poll", "queued", "from poll"}));
    pump.RemovePoller(id);
    seen.clear();
    h.Step();
    EXPECT_TRUE(seen.empty());
}

TEST(PumpQueue, ACompletionMayDestroyTheQueueAndTheRestIsDropped) {
    Harness h;
    auto pump = std::make_unique<PumpQueue>(h.engine());
    int ran = 0;
    pump->Post([&] {
        ++ran;
        pump.reset();
    });
    pump->Post([&] { ++ran; });
    h.Step();
    EXPECT_EQ(ran, 1);
    h.Step(3);  // the orphaned hook removes itself without touching freed memory
    EXPECT_EQ(ran, 1);
}

TEST(PumpQueue, AQueueThatOutlivesItsEngineIsSafeToDestroy) {
    auto h = std::make_unique<Harness>();
    PumpQueue pump(h->engine());
    pump.Post([] {});
    h.reset();
    EXPECT_EQ(pump.pending(), 1u);
}
