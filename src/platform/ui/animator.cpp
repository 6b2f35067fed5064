/*
 * Appends triggers to a list that keeps duplicates, and searches it from the back to undo one.
 */
#include "platform/ui/animator.h"

#include <algorithm>

#include "platform/core/debug.h"

void Animator::SetTrigger(std::string_view name) {
    if (name.empty()) {
        Debug::LogError("Animator on " + this->name() + ": a trigger needs a name");
        return;
    }
    triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    auto it = std::find(triggers.rbegin(), triggers.rend(), name);
    // base() of a reverse iterator refers to the element after it, hence std::next: resetting a in
    // {a, b, a} erases index 2.
    if (it != triggers.rend()) triggers.erase(std::next(it).base());
}

size_t Animator::TriggerCount(std::string_view name) const {
    return static_cast<size_t>(std::count(triggers.begin(), triggers.end(), name));
}
