#pragma once
// Local notifications: schedule one with its look, cancel all of the app's.
// Headless they are recorded; on the desktop they are recorded and logged
// (the desktop has no notification service of ours).

#include <cstdint>
#include <string>
#include <vector>

struct NotificationColour {
    float r = 1, g = 1, b = 1, a = 1;
};

struct LocalNotification {
    int id = 0;
    int64_t delaySeconds = 0;
    std::string title;
    std::string message;
    std::string ticker;
    bool sound = true;
    bool vibration = true;
    bool lights = true;
    std::string smallIcon;
    NotificationColour smallIconColour;
    std::string largeIcon;
};

class LocalNotifications {
  public:
    virtual ~LocalNotifications() = default;
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void CancelAll() = 0;
};

class RecordedNotifications final : public LocalNotifications {
  public:
    explicit RecordedNotifications(bool logEach = false) : logEach_(logEach) {}

    void Schedule(const LocalNotification& notification) override;
    void CancelAll() override;

    // What is scheduled now, in scheduling order.
    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    // Every call: "Schedule(<id>, <delay>)" and "CancelAll()".
    const std::vector<std::string>& calls() const { return calls_; }

  private:
    bool logEach_;
    std::vector<LocalNotification> scheduled_;
    std::vector<std::string> calls_;
};
