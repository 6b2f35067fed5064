#pragma once
// An animator that plays nothing itself: it records the triggers set on it,
// in order, so the game's animation choices can be checked and drawn.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

class Animator : public Behaviour {
  public:
    std::string controller;             // the animation set, scene data
    std::vector<std::string> triggers;  // every trigger set, oldest first

    // An empty name is refused (logged).
    void SetTrigger(std::string_view name);
    // Takes back the latest setting of that trigger, if any.
    void ResetTrigger(std::string_view name);
    size_t TriggerCount(std::string_view name) const;
    // The latest trigger, or empty.
    std::string lastTrigger() const { return triggers.empty() ? std::string{} : triggers.back(); }
    void ClearTriggers() { triggers.clear(); }
};
