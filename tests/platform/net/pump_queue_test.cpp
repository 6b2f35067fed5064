/*
 * Pins down when a PumpQueue runs its callbacks within an engine step, and what happens when a
 * callback changes or destroys the queue that is running it. The tests post closures or add
 * pollers, step a Harness, and compare the recorded order with the expected one.
 */
#include "platform/net/pump_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/harness.h"

namespace {
struct Recorder : Behaviour {
    // Must be set before the first Update, which uses it unchecked.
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
        // Posted during delivery, so it waits for the next pump; a completion that keeps posting
        // cannot hold up one step for ever.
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
        // Frees the queue while it is delivering; the second completion must then never run, so
        // the count stays at 1.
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

TEST(PumpQueue, PollersRunInPlaceWhileOthersAreAddedAndOneRemovesItself) {
    Harness h;
    PumpQueue pump(h.engine());
    std::vector<std::string> ran;
    auto label = std::make_shared<std::string>("poller");
    PumpQueue::PollerId self = 0;
    // Captured by reference, so by the time the poller runs in Step it sees the id that AddPoller
    // returned.
    self = pump.AddPoller([&, label] {
        // So many additions would make a growing container move its elements while one of them is
        // running. The new pollers first run in the next pump, 64 of them, since this one is gone
        // by then.
        for (int i = 0; i < 64; ++i) pump.AddPoller([&] { ran.push_back("added"); });
        pump.RemovePoller(self);
        ran.push_back(*label);  // its captures are still there
    });
    // Leaves the poller's capture as the only owner, so freeing the poller early would free the
    // string it still reads.
    label.reset();
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"poller"}));
    ran.clear();
    h.Step();
    EXPECT_EQ(ran.size(), 64u);
}

TEST(PumpQueue, APollerMayDestroyTheQueue) {
    Harness h;
    auto pump = std::make_unique<PumpQueue>(h.engine());
    int after = 0;
    auto keep = std::make_shared<int>(7);
    pump->AddPoller([&, keep] {
        pump.reset();
        after = *keep;  // the running poller is not freed under it
    });
    // Would overwrite the 7 with -1 if the queue still delivered after its destruction.
    pump->Post([&] { after = -1; });
    h.Step(2);
    EXPECT_EQ(after, 7);
}

TEST(PumpQueue, ACompletionMayPumpAgain) {
    Harness h;
    PumpQueue pump(h.engine());
    std::vector<std::string> ran;
    pump.Post([&] {
        ran.push_back("outer");
        pump.Post([&] { ran.push_back("posted"); });
        // "next" was posted before "posted" but belongs to the outer round, which goes on only
        // when this nested pump returns.
        pump.PumpNow();  // delivers what was posted since, inside this completion
    });
    pump.Post([&] { ran.push_back("next"); });
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "posted", "next"}));
}
