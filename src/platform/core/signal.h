#pragma once
// Signal<Args...>: the game's events. Emission walks a snapshot of the
// listeners, skips those disconnected during it or whose owner has been
// destroyed (freed or not yet), and survives the signal itself being
// destroyed by a listener.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/handle.h"

class Object;

namespace signal_detail {
// The owner is freed, or destroyed and waiting for the end of the frame.
inline bool OwnerGone(HandleId owner);
}  // namespace signal_detail

class Connection {
  public:
    Connection() = default;
    explicit Connection(std::weak_ptr<bool> alive) : alive_(std::move(alive)) {}
    void Disconnect() {
        if (auto a = alive_.lock()) *a = false;
        alive_.reset();
    }
    bool connected() const {
        auto a = alive_.lock();
        return a && *a;
    }

  private:
    std::weak_ptr<bool> alive_;
};

// Disconnects when it goes out of scope.
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT: implicit on purpose
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::move(o.c_)) { o.c_ = {}; }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.Disconnect();
            c_ = std::move(o.c_);
            o.c_ = {};
        }
        return *this;
    }
    ~ScopedConnection() { c_.Disconnect(); }

  private:
    Connection c_;
};

template <class... Args>
class Signal {
  public:
    using Slot = std::function<void(Args...)>;

    Connection Connect(Slot fn) { return Add(std::move(fn), HandleId{}); }
    // The listener dies with its owner object.
    Connection Connect(const Object& owner, Slot fn);

    void Emit(Args... args) {
        auto state = state_;  // keeps the listeners alive if the signal dies
        std::vector<std::shared_ptr<Listener>> snapshot = state->listeners;
        for (auto& l : snapshot) {
            if (!*l->alive) continue;
            if (l->owner && signal_detail::OwnerGone(l->owner)) {
                *l->alive = false;
                continue;
            }
            l->fn(args...);
        }
        std::erase_if(state->listeners,
                      [](const std::shared_ptr<Listener>& l) { return !*l->alive; });
    }
    void operator()(Args... args) { Emit(args...); }

    void DisconnectAll() {
        for (auto& l : state_->listeners) *l->alive = false;
        state_->listeners.clear();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (auto& l : state_->listeners) n += *l->alive ? 1 : 0;
        return n;
    }

  private:
    struct Listener {
        Slot fn;
        HandleId owner;
        std::shared_ptr<bool> alive;
    };
    struct State {
        std::vector<std::shared_ptr<Listener>> listeners;
    };

    Connection Add(Slot fn, HandleId owner) {
        auto l = std::make_shared<Listener>(
            Listener{std::move(fn), owner, std::make_shared<bool>(true)});
        state_->listeners.push_back(l);
        return Connection(l->alive);
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

#include "platform/core/object.h"

inline bool signal_detail::OwnerGone(HandleId owner) {
    return !IsLive(owner);
}

template <class... Args>
Connection Signal<Args...>::Connect(const Object& owner, Slot fn) {
    return Add(std::move(fn), owner.handleId());
}
