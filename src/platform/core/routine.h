#pragma once
// Timed routines as C++20 coroutines. A routine is started on a component and
// owned by that component's object:
//
//   Routine processShowShop() {
//       co_await WaitSeconds(0.7f);       // scaled time
//       co_await WaitSecondsRealtime(1);  // unscaled time
//       co_await NextFrame();
//       co_await EndOfFrame();
//       co_await WaitUntil([&] { return ready; });
//       co_await processOther();          // runs a child routine, waits for it
//       bool finished = co_await someHandle;  // waits for a started routine
//   }
//   StartRoutine(processShowShop());
//
// g++ 12 destroys a lambda written inside a co_await expression twice: in
// `co_await WaitUntil([s = name] { ... })` the captured string is freed twice.
// Capture by reference (or trivially destructible values) there, or name the
// lambda on its own line and pass that.
//
// A timed wait of d seconds resumes in the first frame whose accumulated time
// since the wait began is >= d; no wait ever resumes in the frame it began.
// Deactivating or destroying the owner's object stops its routines for good:
// the frame is destroyed without resuming, and a routine awaiting it is
// released with a "stopped" result (false). The step running at that moment
// completes; nothing resumes after the owner is gone.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

class Component;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;

    // Awaiting a started routine: resumes when it ends; true when it ran to
    // completion, false when it was stopped.
    struct Awaiter {
        uint64_t id;
        uint64_t waiter_ = 0;
        bool await_ready();
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) {
            return Suspend(h.promise().id);
        }
        bool await_resume();
        bool Suspend(uint64_t waiter);
    };
    Awaiter operator co_await() const { return Awaiter{id}; }
};

enum class WaitKind : uint8_t {
    None,
    NextFrame,
    EndOfFrame,
    Scaled,
    Realtime,
    Until,
    While,
    Routine
};

class Routine {
  public:
    struct promise_type {
        uint64_t id = 0;
        WaitKind wait = WaitKind::None;
        int64_t waitStart = 0;     // microseconds
        int64_t waitDuration = 0;  // microseconds
        uint64_t waitFrame = 0;    // the first frame in which the wait may end
        uint64_t awaited = 0;      // routine being awaited
        bool childResult = true;
        std::function<bool()> predicate;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from recycled blocks kept by size class, so that a warm
        // game starts routines without touching the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle Release() { return std::exchange(h_, {}); }

    // Keeps as many frame blocks of each size waiting as were ever in use at
    // once, so routines started in a fixed step allocate nothing; the
    // scheduler calls it between frames.
    static void KeepSpareFrames();
    explicit operator bool() const { return static_cast<bool>(h_); }

    // `co_await child()` inside a routine: the child runs on the same owner
    // at once; the parent resumes when it ends (true) or is stopped (false).
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle parent);
    bool await_resume() const noexcept { return parent_ ? parent_.promise().childResult : result_; }

  private:
    Handle h_{};
    bool result_ = true;
    Handle parent_{};
};

namespace routine_detail {
template <WaitKind K>
struct TimedWait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
template <WaitKind K>
struct FrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
template <WaitKind K>
struct PredicateWait {
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

inline routine_detail::TimedWait<WaitKind::Scaled> WaitSeconds(float seconds) {
    return {seconds};
}
inline routine_detail::TimedWait<WaitKind::Realtime> WaitSecondsRealtime(float seconds) {
    return {seconds};
}
inline routine_detail::FrameWait<WaitKind::NextFrame> NextFrame() {
    return {};
}
inline routine_detail::FrameWait<WaitKind::EndOfFrame> EndOfFrame() {
    return {};
}
inline routine_detail::PredicateWait<WaitKind::Until> WaitUntil(std::function<bool()> pred) {
    return {std::move(pred)};
}
inline routine_detail::PredicateWait<WaitKind::While> WaitWhile(std::function<bool()> pred) {
    return {std::move(pred)};
}
