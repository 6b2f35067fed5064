#pragma once
// Keeps the running routines and resumes them at their phases of the frame.

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

class Component;

class RoutineScheduler {
  public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler of the current engine (the one waits register with).
    static RoutineScheduler* Current();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOfObject(HandleId object);
    void StopAllOfComponent(HandleId object, HandleId component);
    bool IsRunning(RoutineHandle handle) const { return Find(handle.id) != nullptr; }
    size_t count() const { return live_; }
    // Stops everything, newest first, and refuses new routines from then on
    // (the engine calls it as it goes).
    void StopAll();

    // Phase 5 of the frame: waits on frames, time and conditions.
    void ResumeFrame();
    // Phase 9 of the frame: waits for the end of the frame.
    void ResumeEndOfFrame();

    // Clock of the waits, set by the engine each frame.
    int64_t scaledTime = 0;
    int64_t realTime = 0;
    uint64_t frame = 0;
    bool inEndOfFrame = false;

    // Used by the awaitables.
    void BeginWait(Routine::promise_type& p, WaitKind kind) const;
    bool AwaitRoutine(uint64_t waiter, uint64_t awaited);
    bool StartChild(uint64_t parent, Routine::Handle child);
    bool TakeChildResult(uint64_t waiter);

  private:
    struct Entry {
        Routine::Handle h{};
        uint64_t id = 0;
        HandleId owner{};
        HandleId object{};
        bool stopped = false;
        bool running = false;
        uint64_t child = 0;                  // the nested routine it awaits (`co_await child()`)
        uint64_t awaiter = 0;                // the first routine awaiting it
        std::vector<uint64_t> moreAwaiters;  // any others, rare
    };

    uint64_t Register(Routine::Handle h, HandleId owner, HandleId object);
    bool Ready(uint64_t id);
    bool NestedRunning(const Entry& e);
    void Resume(uint64_t id);
    void Finish(uint64_t id, bool completed);
    void StopIds(const std::vector<uint64_t>& ids);
    void Compact();
    Entry* Find(uint64_t id);
    const Entry* Find(uint64_t id) const;
    std::vector<uint64_t>& StopScratch();

    std::vector<Entry> entries_;  // start order; finished ones have a null h
    // By object slot; emptied lists stay, so that a warm slot costs nothing.
    std::unordered_map<uint32_t, std::vector<uint64_t>> byObject_;
    // Lists for objects' first routines, made between frames (fixed steps
    // start routines on objects that have had none).
    std::vector<std::unordered_map<uint32_t, std::vector<uint64_t>>::node_type> spareLists_;
    std::vector<uint32_t> growSoon_;  // object slots whose lists are half full
    void KeepSpareLists();
    // Reused id lists of the stop walks, one per nesting depth.
    std::deque<std::vector<uint64_t>> stopScratch_;
    size_t stopDepth_ = 0;
    size_t live_ = 0;
    uint64_t nextId_ = 1;
    int depth_ = 0;
    size_t dead_ = 0;
    bool closing_ = false;
    RoutineScheduler* previous_ = nullptr;
};
