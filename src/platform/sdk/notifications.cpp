/*
 * Keeps local notifications in memory instead of showing them. calls_ is the history of requests,
 * while scheduled_ holds what is pending now.
 */
#include "platform/sdk/notifications.h"

#include "platform/core/debug.h"

void RecordedNotifications::Schedule(const LocalNotification& n) {
    calls_.push_back("Schedule(" + std::to_string(n.id) + ", " + std::to_string(n.delaySeconds) +
                     ")");
    // The call is already in the history, but a refused one leaves an earlier schedule of the same
    // id in place.
    if (n.delaySeconds <= 0) {
        Debug::LogWarning("Notification " + std::to_string(n.id) +
                          " refused: its delay is not in the future");
        return;
    }
    // The service's ids are unique: a second schedule of an id replaces the first.
    std::erase_if(scheduled_, [&](const LocalNotification& s) { return s.id == n.id; });
    // A replaced id moves to the end: scheduling 1, 2, 1 leaves 2, 1.
    scheduled_.push_back(n);
    if (logEach_) {
        Debug::Log("Notification scheduled in " + std::to_string(n.delaySeconds) +
                   " s: " + n.title + " / " + n.message);
    }
}

void RecordedNotifications::CancelAll() {
    calls_.push_back("CancelAll()");
    if (logEach_ && !scheduled_.empty())
        Debug::Log("Notifications cancelled: " + std::to_string(scheduled_.size()));
    scheduled_.clear();
}
