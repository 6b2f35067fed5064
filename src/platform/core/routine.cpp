#include "platform/core/routine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/routine_scheduler.h"

namespace {
RoutineScheduler* g_current = nullptr;

int64_t ToMicros(float seconds) {
    if (!(seconds > 0.0f)) return 0;  // negative and NaN waits are zero waits
    // Past ~292,000 years the microseconds overflow (llround gave INT64_MIN,
    // so an endless wait ended at once): those waits never end.
    const double micros = static_cast<double>(seconds) * 1e6;
    if (micros >= 9.2e18) return INT64_MAX;
    return static_cast<int64_t>(std::llround(micros));
}
}  // namespace

// ------------------------------------------------------- the frames' blocks

namespace {
// Classes of 64 bytes up to 4 KiB; bigger frames go to the heap.
BlockPool& FramePool() {
    // Never destroyed: frames may be freed during exit.
    static BlockPool* pool = new BlockPool(64, 64);
    return *pool;
}

const ProcessState::Registrar kFrameBlocksReset("RoutineFrameBlocks",
                                                [] { FramePool().Release(); });
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return FramePool().Allocate(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    FramePool().Free(p, size);
}

void Routine::KeepSpareFrames() {
    FramePool().KeepSpare();
}

void Routine::promise_type::unhandled_exception() {
    Debug::LogError("A routine ended with an exception");
}

bool Routine::await_suspend(Handle parent) {
    RoutineScheduler* s = RoutineScheduler::Current();
    parent_ = parent;
    if (!s) {
        result_ = false;
        return false;
    }
    parent.promise().childResult = true;
    return s->StartChild(parent.promise().id, Release());
}

bool RoutineHandle::Awaiter::await_ready() {
    RoutineScheduler* s = RoutineScheduler::Current();
    return !s || !s->IsRunning(RoutineHandle{id});
}

bool RoutineHandle::Awaiter::Suspend(uint64_t waiter) {
    RoutineScheduler* s = RoutineScheduler::Current();
    waiter_ = waiter;
    return s && s->AwaitRoutine(waiter, id);
}

bool RoutineHandle::Awaiter::await_resume() {
    // A routine that had already ended before the wait counts as completed.
    if (waiter_ == 0) return true;
    return RoutineScheduler::Current() ? RoutineScheduler::Current()->TakeChildResult(waiter_)
                                       : false;
}

namespace routine_detail {
template <WaitKind K>
void TimedWait<K>::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    if (auto* s = RoutineScheduler::Current()) s->BeginWait(p, K);
    p.waitDuration = ToMicros(seconds);
}
template <WaitKind K>
void FrameWait<K>::await_suspend(Routine::Handle h) {
    if (auto* s = RoutineScheduler::Current()) s->BeginWait(h.promise(), K);
}
template <WaitKind K>
void PredicateWait<K>::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    if (auto* s = RoutineScheduler::Current()) s->BeginWait(p, K);
    p.predicate = std::move(pred);
}
template struct TimedWait<WaitKind::Scaled>;
template struct TimedWait<WaitKind::Realtime>;
template struct FrameWait<WaitKind::NextFrame>;
template struct FrameWait<WaitKind::EndOfFrame>;
template struct PredicateWait<WaitKind::Until>;
template struct PredicateWait<WaitKind::While>;
}  // namespace routine_detail

// ------------------------------------------------------------ the scheduler

RoutineScheduler::RoutineScheduler() : previous_(g_current) {
    g_current = this;
    stopScratch_.emplace_back().reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    if (g_current == this) g_current = previous_;
}

void RoutineScheduler::StopAll() {
    closing_ = true;
    ++depth_;  // no compaction under the walk
    // Newest first: a nested child's frame may point into its parent's. A
    // frame's locals may call back in as they go, so each is unlisted first.
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].h) Finish(entries_[i].id, false);
    }
    --depth_;
}

RoutineScheduler* RoutineScheduler::Current() {
    return g_current;
}

void RoutineScheduler::BeginWait(Routine::promise_type& p, WaitKind kind) const {
    p.wait = kind;
    p.predicate = nullptr;
    p.waitDuration = 0;
    p.waitStart = kind == WaitKind::Realtime ? realTime : scaledTime;
    // No wait ends in the frame it began; an end-of-frame wait begun before
    // this frame's end-of-frame phase ends in it.
    if (kind == WaitKind::EndOfFrame) {
        p.waitFrame = inEndOfFrame ? frame + 1 : frame;
    } else {
        p.waitFrame = frame + 1;
    }
}

// The entries are in start order, so in id order: found by halving.
const RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    if (it == entries_.end() || it->id != id || !it->h) return nullptr;
    return &*it;
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
    return const_cast<Entry*>(std::as_const(*this).Find(id));
}

uint64_t RoutineScheduler::Register(Routine::Handle h, HandleId owner, HandleId object) {
    uint64_t id = nextId_++;
    h.promise().id = id;
    entries_.push_back(Entry{h, id, owner, object, false, false, 0, 0, {}});
    ++live_;
    auto it = byObject_.find(object.index);
    if (it == byObject_.end() && !spareLists_.empty()) {
        // An object's first routine: a list made between frames, with room.
        auto node = std::move(spareLists_.back());
        spareLists_.pop_back();
        node.key() = object.index;
        it = byObject_.insert(std::move(node)).position;
    }
    if (it == byObject_.end()) it = byObject_.try_emplace(object.index).first;
    auto& owned = it->second;
    owned.push_back(id);
    // Half full: made roomier between frames, before a fixed step fills it.
    if (owned.size() * 2 > owned.capacity() && growSoon_.size() < growSoon_.capacity())
        growSoon_.push_back(object.index);
    return id;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (closing_) return {};
    Routine::Handle h = routine.Release();
    uint64_t id = Register(h, owner.handleId(), owner.gameObject().handleId());
    Resume(id);
    return RoutineHandle{id};
}

bool RoutineScheduler::StartChild(uint64_t parent, Routine::Handle child) {
    Entry* p = Find(parent);
    if (!p || !child || p->stopped || closing_) {
        if (child) child.destroy();
        // A stopped parent suspends for good: its owner is gone.
        return p && (p->stopped || closing_);
    }
    uint64_t id = Register(child, p->owner, p->object);
    Find(parent)->child = id;
    AwaitRoutine(parent, id);
    Resume(id);
    p = Find(parent);
    if (!p || p->stopped) return true;  // suspend; the scheduler drops the frame
    if (IsRunning(RoutineHandle{id})) return true;
    // The child ended inside its first step: carry on without suspending.
    p->h.promise().wait = WaitKind::None;
    return false;
}

bool RoutineScheduler::AwaitRoutine(uint64_t waiter, uint64_t awaited) {
    Entry* a = Find(awaited);
    Entry* w = Find(waiter);
    if (!a || !w) return false;
    if (a->awaiter == 0) {
        a->awaiter = waiter;
    } else {
        a->moreAwaiters.push_back(waiter);
    }
    auto& p = w->h.promise();
    p.wait = WaitKind::Routine;
    p.awaited = awaited;
    p.childResult = true;
    return true;
}

bool RoutineScheduler::TakeChildResult(uint64_t waiter) {
    Entry* w = Find(waiter);
    return w ? w->h.promise().childResult : false;
}

bool RoutineScheduler::Ready(uint64_t id) {
    Entry* e = Find(id);
    auto& p = e->h.promise();
    switch (p.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return frame >= p.waitFrame;
        case WaitKind::Scaled:
            return frame >= p.waitFrame && scaledTime - p.waitStart >= p.waitDuration;
        case WaitKind::Realtime:
            return frame >= p.waitFrame && realTime - p.waitStart >= p.waitDuration;
        case WaitKind::Until:
        case WaitKind::While: {
            if (frame < p.waitFrame) return false;
            if (!p.predicate) return true;
            // The condition lives in the frame and may stop its own routine
            // (destroy the owner): keep the frame until it has answered.
            e->running = true;
            const bool holds = p.predicate();
            e = Find(id);
            e->running = false;
            if (e->stopped) {
                Finish(id, false);
                return false;
            }
            return p.wait == WaitKind::Until ? holds : !holds;
        }
        case WaitKind::EndOfFrame:
            return false;  // only in its own phase
        case WaitKind::Routine:
            return false;  // woken by the routine it awaits
    }
    return false;
}

bool RoutineScheduler::NestedRunning(const Entry& e) {
    for (uint64_t c = e.child; c != 0;) {
        const Entry* ce = Find(c);
        if (!ce) return false;
        if (ce->running) return true;
        c = ce->child;
    }
    return false;
}

void RoutineScheduler::Resume(uint64_t id) {
    Entry* e = Find(id);
    if (!e || e->stopped || e->running) return;
    Routine::Handle h = e->h;
    h.promise().wait = WaitKind::None;
    e->running = true;
    ++depth_;
    h.resume();
    --depth_;
    e = Find(id);  // the list may have grown
    e->running = false;
    if (e->stopped) {
        Finish(id, false);
    } else if (h.done()) {
        Finish(id, true);
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Finish(uint64_t id, bool completed) {
    Entry* e = Find(id);
    if (!e) return;
    const uint64_t firstAwaiter = std::exchange(e->awaiter, 0);
    std::vector<uint64_t> more = std::move(e->moreAwaiters);
    HandleId object = e->object;
    Routine::Handle h = e->h;
    e->h = {};
    --live_;
    ++dead_;
    auto& owned = byObject_[object.index];
    owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
    h.destroy();
    for (size_t i = 0; i <= more.size(); ++i) {
        const uint64_t w = i == 0 ? firstAwaiter : more[i - 1];
        if (w == 0) continue;
        Entry* we = Find(w);
        if (!we) continue;
        if (we->stopped) {
            // A parent stopped while this child ran goes now, after it.
            if (!we->running && !NestedRunning(*we)) Finish(w, false);
            continue;
        }
        auto& p = we->h.promise();
        if (p.wait != WaitKind::Routine || p.awaited != id) continue;
        p.childResult = completed;
        if (completed) {
            Resume(w);  // a finished routine hands over to its awaiter at once
        } else {
            p.wait = WaitKind::None;  // released with "stopped" at the next resume phase
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* e = Find(handle.id);
    if (!e || e->stopped) return;
    e->stopped = true;
    // The nested child goes with it, and first: its frame may point into this
    // one. While a step runs down the chain, the frames wait for its end.
    if (e->child) Stop(RoutineHandle{e->child});
    e = Find(handle.id);
    if (e && !e->running && !NestedRunning(*e)) Finish(handle.id, false);
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopIds(const std::vector<uint64_t>& ids) {
    for (uint64_t id : ids) Stop(RoutineHandle{id});
}

std::vector<uint64_t>& RoutineScheduler::StopScratch() {
    if (stopDepth_ == stopScratch_.size()) stopScratch_.emplace_back();
    auto& ids = stopScratch_[stopDepth_];  // a deque: stays put
    ids.clear();
    return ids;
}

// Owners are matched by slot, not generation: reissued handles (a pool handing
// out an instance) keep the slot, and routines started under the old ones must
// still stop with their object. No routine outlives its owner's slot.
void RoutineScheduler::StopAllOfObject(HandleId object) {
    auto it = byObject_.find(object.index);
    if (it == byObject_.end() || it->second.empty()) return;
    auto& ids = StopScratch();
    ids.assign(it->second.begin(), it->second.end());
    ++stopDepth_;
    StopIds(ids);
    ids.clear();
    --stopDepth_;
}

void RoutineScheduler::StopAllOfComponent(HandleId object, HandleId component) {
    auto it = byObject_.find(object.index);
    if (it == byObject_.end() || it->second.empty()) return;
    auto& ids = StopScratch();
    for (uint64_t id : it->second) {
        Entry* e = Find(id);
        if (e && e->owner.index == component.index) ids.push_back(id);
    }
    ++stopDepth_;
    StopIds(ids);
    ids.clear();
    --stopDepth_;
}

void RoutineScheduler::ResumeFrame() {
    inEndOfFrame = false;
    const size_t n = entries_.size();
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (!e.h || e.stopped || e.running) continue;
        const uint64_t id = e.id;  // a condition may grow the list under `e`
        if (Ready(id)) Resume(id);
    }
    --depth_;
    Compact();
    // Routines start inside fixed steps too: their storage is readied here,
    // between steps, with room for twice the busiest moment so far.
    if (entries_.capacity() < 2 * entries_.size() + 16) entries_.reserve(2 * entries_.size() + 16);
    KeepSpareLists();
    Routine::KeepSpareFrames();
}

void RoutineScheduler::KeepSpareLists() {
    constexpr size_t kSpareLists = 64;
    constexpr size_t kListRoom = 4;
    for (uint32_t index : growSoon_) {
        auto it = byObject_.find(index);
        if (it != byObject_.end() && it->second.size() * 2 > it->second.capacity())
            it->second.reserve(2 * it->second.capacity());
    }
    growSoon_.clear();
    growSoon_.reserve(kSpareLists);
    if (spareLists_.size() >= kSpareLists / 2) return;
    spareLists_.reserve(kSpareLists);
    byObject_.reserve(byObject_.size() + kSpareLists);
    // Made under keys no object has (slot 0 is the null handle), then taken out.
    while (spareLists_.size() < kSpareLists) {
        auto made = byObject_.try_emplace(0);
        if (!made.second) break;  // slot 0 in use: never, but do not loop
        made.first->second.reserve(kListRoom);
        spareLists_.push_back(byObject_.extract(made.first));
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    inEndOfFrame = true;
    const size_t n = entries_.size();
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (!e.h || e.stopped || e.running) continue;
        const auto& p = e.h.promise();
        if (p.wait == WaitKind::EndOfFrame && frame >= p.waitFrame) {
            uint64_t id = e.id;
            Resume(id);
        }
    }
    --depth_;
    inEndOfFrame = false;
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth_ != 0 || dead_ == 0) return;
    // Only worth it once a good share is dead; keeps start order intact.
    if (dead_ * 2 < entries_.size() && dead_ < 1024) return;
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].h) continue;
        if (out != i) entries_[out] = std::move(entries_[i]);
        ++out;
    }
    entries_.resize(out);
    dead_ = 0;
}
