#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <utility>

#include "platform/core/process_state.h"
#include "platform/tween/tween_memory.h"

namespace {
struct Registered {
    Engine* engine;
    std::weak_ptr<TweenManager> manager;
};
std::vector<Registered>& Registry() {
    static auto& registry = ProcessState::Hold<std::vector<Registered>>("Tween managers");
    return registry;
}
}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(&engine) {}

TweenManager& TweenManager::Of(Engine& engine) {
    auto& registry = Registry();
    // An expired entry belongs to an engine that is gone (its address may
    // have been reused by this one).
    std::erase_if(registry, [](const Registered& r) { return r.manager.expired(); });
    for (const Registered& r : registry) {
        if (r.engine == &engine) return *r.manager.lock();
    }
    auto manager = std::make_shared<TweenManager>(engine);
    engine.AddHook(EnginePhase::Tweens, [manager] { manager->Advance(); });
    registry.push_back({&engine, manager});
    return *manager;
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    tween->createdFrame = engine_->frameCount();
    tweens_.push_back(std::move(tween));
}

void TweenManager::Advance() {
    const uint64_t frame = engine_->frameCount();
    const int64_t scaled = engine_->deltaMicros();
    const int64_t unscaled = engine_->unscaledDeltaMicros();
    // Only those present now: what callbacks create waits for the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenCore> t = tweens_[i];
        if (t->finished || t->nested || t->createdFrame >= frame) continue;
        if (!t->Alive()) {
            FinishTween(*t, false);
            continue;
        }
        t->played = true;
        t->elapsed += t->unscaled ? unscaled : scaled;
        const int64_t span = t->SpanMicros();
        t->Goto(std::min(t->elapsed, span));
        if (t->finished) continue;
        if (!t->Endless() && t->elapsed >= span) FinishTween(*t, true);
    }
    std::erase_if(tweens_,
                  [](const std::shared_ptr<TweenCore>& t) { return t->finished || t->nested; });
    // Fixed steps start effects' tweens: their storage is readied here.
    if (tweens_.capacity() < 2 * tweens_.size() + 16) tweens_.reserve(2 * tweens_.size() + 16);
    TweenMemory::KeepSpare();
}

template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
    // A snapshot: completing calls back, and callbacks may kill or create.
    // Kept per nesting depth, so that a warm kill allocates nothing.
    if (killDepth_ == killScratch_.size()) killScratch_.emplace_back();
    auto& snapshot = killScratch_[killDepth_];  // a deque: stays put
    snapshot.assign(tweens_.begin(), tweens_.end());
    ++killDepth_;
    int count = 0;
    for (const auto& t : snapshot) {
        if (t->finished || t->nested || !match(*t)) continue;
        FinishTween(*t, complete);
        ++count;
    }
    --killDepth_;
    snapshot.clear();
    return count;
}

int TweenManager::KillTarget(const Object& target, bool complete) {
    const HandleId id = target.handleId();
    return KillWhere([id](const TweenCore& t) { return t.Involves(id); }, complete);
}

int TweenManager::KillId(std::string_view id, bool complete) {
    if (id.empty()) return 0;  // untagged tweens are no group
    return KillWhere([id](const TweenCore& t) { return t.id == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(const Object& target) const {
    const HandleId id = target.handleId();
    return std::any_of(tweens_.begin(), tweens_.end(), [id](const std::shared_ptr<TweenCore>& t) {
        return !t->finished && !t->nested && t->Involves(id);
    });
}

size_t TweenManager::activeCount() const {
    return static_cast<size_t>(std::count_if(
        tweens_.begin(), tweens_.end(),
        [](const std::shared_ptr<TweenCore>& t) { return !t->finished && !t->nested; }));
}
