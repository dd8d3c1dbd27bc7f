#pragma once

#include <chrono>
#include <string_view>

#include "core/LocalNotificationManager.h"

/// The reminders through the device's notification service (`DeviceFronts`), on a
/// channel of their own registered when the manager is created.
class AndroidLocalNotificationManager : public LocalNotificationManager {
public:
    static constexpr std::string_view ANDROID_NOTIFCATION_CHANNEL_ID = "Vostrel2_id";
    static constexpr std::string_view ANDROID_NOTIFICATION_CHANNEL_NAME = "Vostrel 2";
    static constexpr std::string_view ANDROID_NOTIFICATION_CHANNEL_DESCRIPTION = "Vostrel 2 Notifications";
    static constexpr std::string_view ANDROID_DEFAULT_SMALL_ICON = "smallicon";
    static constexpr std::string_view ANDROID_DEFAULT_LARGE_ICON = "largeicon";

    /// Schedules the five reminders in order.
    void AddNotifications() override;
    void CancelAllNotifications() override;
    /// Schedules one reminder `fireDateInSeconds` from now, local time.
    void AddNotification(std::string_view title, std::string_view text, std::string_view smallIconId, std::string_view largeIconId,
                         std::chrono::seconds fireDateInSeconds);

protected:
    void OnCreate() override;
};
