#pragma once
// Runs the tweens of one engine in the frame's Tweens phase (phase 6): each
// advances by the frame's scaled or unscaled time and completion callbacks
// run there. Made on demand for the engine and kept by its hook, so it goes
// when the engine does.
//
// A tween created during a frame first advances in the next one, like a
// routine's wait: one started from an Update or from another tween's
// completion takes its full duration from the following frame on.

#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tween_core.h"

class TweenManager {
  public:
    explicit TweenManager(Engine& engine);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Of(Engine& engine);
    static TweenManager& Current() { return Of(Engine::Current()); }

    void Add(std::shared_ptr<TweenCore> tween);

    // Each returns how many tweens (or sequences) it ended. A sequence ends
    // with any tween in it that matches the target.
    int KillTarget(const Object& target, bool complete = false);
    int KillId(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;
    // Top-level tweens and sequences still running.
    size_t activeCount() const;

    void Advance();

  private:
    template <class Match>
    int KillWhere(Match match, bool complete);

    Engine* engine_;
    std::vector<std::shared_ptr<TweenCore>> tweens_;  // creation order
    std::deque<std::vector<std::shared_ptr<TweenCore>>> killScratch_;
    size_t killDepth_ = 0;
};
