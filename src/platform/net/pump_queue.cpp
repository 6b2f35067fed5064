#include "platform/net/pump_queue.h"

#include <utility>

#include "platform/core/engine.h"

struct PumpQueue::State {
    bool alive = true;
    Engine* engine = nullptr;
    Engine::HookId hook = 0;
    std::vector<std::function<void()>> queue;
    // The batch being delivered; kept so a pump reuses its storage.
    std::vector<std::function<void()>> batch;
    int depth = 0;  // pumps running (a completion may pump again)
    struct Poller {
        PollerId id;
        bool removed;
        std::function<void()> fn;
    };
    // Boxed, so a poller runs in place while others are added.
    std::vector<std::unique_ptr<Poller>> pollers;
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
    if (state_->depth == 0) {
        state_->pollers.clear();
    } else {
        // A poller or completion of a running pump is destroying us: the
        // pump lets go of the pollers once they have returned.
        for (auto& p : state_->pollers) p->removed = true;
    }
}

void PumpQueue::Post(std::function<void()> completion) {
    if (completion) state_->queue.push_back(std::move(completion));
}

PumpQueue::PollerId PumpQueue::AddPoller(std::function<void()> poll) {
    PollerId id = state_->nextPoller++;
    const bool none = !poll;
    state_->pollers.push_back(
        std::make_unique<State::Poller>(State::Poller{id, none, std::move(poll)}));
    return id;
}

void PumpQueue::RemovePoller(PollerId id) {
    for (auto& p : state_->pollers) {
        if (p->id == id) p->removed = true;  // removed lazily: a poller may remove itself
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
    ++s->depth;
    for (size_t i = 0; i < pollers && s->alive; ++i) {
        State::Poller& p = *s->pollers[i];
        if (!p.removed) p.fn();
    }
    --s->depth;
    if (!s->alive) {
        if (s->depth == 0) s->pollers.clear();
        return;
    }
    if (s->depth == 0) std::erase_if(s->pollers, [](const auto& p) { return p->removed; });

    // The outermost pump delivers from the kept batch; a pump run from a
    // completion takes what was posted since into a batch of its own.
    std::vector<std::function<void()>> nested;
    std::vector<std::function<void()>>& batch = s->depth == 0 ? s->batch : nested;
    batch.swap(s->queue);
    ++s->depth;
    for (size_t i = 0; i < batch.size() && s->alive; ++i) {
        auto fn = std::move(batch[i]);
        fn();
    }
    --s->depth;
    batch.clear();
}
