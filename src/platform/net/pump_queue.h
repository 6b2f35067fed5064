#pragma once
// Completions of asynchronous platform work (HTTP transfers, SDK callbacks)
// are handed to the game here and run in the engine's Pump phase, on the main
// thread, in the order they arrived. Pollers (transfer work, child processes,
// timers) run first in each pump and may post; what they and the delivered
// completions post during a pump arrives in the next one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Engine;

class PumpQueue {
  public:
    explicit PumpQueue(Engine& engine);
    ~PumpQueue();
    PumpQueue(const PumpQueue&) = delete;
    PumpQueue& operator=(const PumpQueue&) = delete;

    // Main thread only.
    void Post(std::function<void()> completion);

    using PollerId = uint64_t;
    PollerId AddPoller(std::function<void()> poll);
    void RemovePoller(PollerId id);

    size_t pending() const;
    // One pump: pollers, then the completions queued before it began.
    void PumpNow();

  private:
    struct State;
    static void Pump(const std::shared_ptr<State>& state);
    std::shared_ptr<State> state_;
};
