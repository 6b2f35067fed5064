#include "platform/net/pump_queue.h"

#include <utility>

#include "platform/core/engine.h"

struct PumpQueue::State {
    bool alive = true;
    Engine* engine = nullptr;
    Engine::HookId hook = 0;
    std::deque<std::function<void()>> queue;
    struct Poller {
        PollerId id;
        std::function<void()> fn;
    };
    std::vector<Poller> pollers;
    PollerId nextPoller = 1;
};

PumpQueue::PumpQueue(Engine& engine) : state_(std::make_shared<State>()) {
    state_->engine = &engine;
    // The hook only sees the state: the queue may go first, and the hook then
    // removes itself at the next pump of its engine (which is alive: it runs it).
    std::weak_ptr<State> weak = state_;
    auto hookId = std::make_shared<Engine::HookId>(0);
    Engine* e = &engine;
    *hookId = engine.AddHook(EnginePhase::Pump, [weak, hookId, e] {
        if (auto s = weak.lock()) {
            Pump(s);
        } else {
            e->RemoveHook(*hookId);
        }
    });
    state_->hook = *hookId;
}

PumpQueue::~PumpQueue() {
    state_->alive = false;
    state_->queue.clear();
    state_->pollers.clear();
}

void PumpQueue::Post(std::function<void()> completion) {
    if (completion) state_->queue.push_back(std::move(completion));
}

PumpQueue::PollerId PumpQueue::AddPoller(std::function<void()> poll) {
    PollerId id = state_->nextPoller++;
    state_->pollers.push_back({id, std::move(poll)});
    return id;
}

void PumpQueue::RemovePoller(PollerId id) {
    for (auto& p : state_->pollers) {
        if (p.id == id) p.fn = nullptr;  // removed lazily: a poller may remove itself
    }
}

size_t PumpQueue::pending() const {
    return state_->queue.size();
}

void PumpQueue::PumpNow() {
    Pump(state_);
}

void PumpQueue::Pump(const std::shared_ptr<State>& state) {
    // Keeps the state alive if a completion destroys the queue.
    std::shared_ptr<State> s = state;
    const size_t pollers = s->pollers.size();
    for (size_t i = 0; i < pollers && s->alive; ++i) {
        if (!s->pollers[i].fn) continue;
        auto fn = s->pollers[i].fn;
        fn();
    }
    if (!s->alive) return;
    std::erase_if(s->pollers, [](const State::Poller& p) { return !p.fn; });

    std::deque<std::function<void()>> batch;
    batch.swap(s->queue);
    while (!batch.empty() && s->alive) {
        auto fn = std::move(batch.front());
        batch.pop_front();
        fn();
    }
}
