#pragma once

#include <chrono>
#include <string_view>

#include "core/LocalNotificationManager.h"

/// The variant for the other phone platform, which this game leaves without
/// reminders: every operation does nothing.
class IOSLocalNotificationManager : public LocalNotificationManager {
public:
    void AddNotifications() override {}
    void CancelAllNotifications() override {}
    void AddNotification(std::string_view, std::string_view, std::chrono::seconds) {}
};
