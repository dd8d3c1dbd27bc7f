/*
 * Schedules the comeback reminders through the device's notification service and can cancel them
 * together. Creation registers the channel, and each reminder later names that channel by the same
 * id, so creation has to come before scheduling. AddNotifications feeds a fixed table to
 * AddNotification, which turns each delay into a point in time. No reminder ids are kept, so there
 * is no cancelling of a single reminder here.
 */
#include "core/AndroidLocalNotificationManager.h"

#include <string>

#include "core/DeviceFronts.h"
#include "core/LocalNotificationService.h"
#include "core/log/VOQDebug.h"
#include "platform/scene/World.h"

void AndroidLocalNotificationManager::OnCreate() {
    LocalNotificationManager::OnCreate();
    NotificationChannel channel;
    // Must be the id AddNotification puts in each reminder, since it ties the two together.
    channel.id = ANDROID_NOTIFCATION_CHANNEL_ID;
    channel.name = ANDROID_NOTIFICATION_CHANNEL_NAME;
    channel.description = ANDROID_NOTIFICATION_CHANNEL_DESCRIPTION;
    channel.importance = NotificationChannel::Importance::High;
    GetWorld().GetService<DeviceFronts>().Notifications().RegisterChannel(channel);
}

// Nothing is cancelled first, so a second call without CancelAllNotifications asks the service for
// five more.
void AndroidLocalNotificationManager::AddNotifications() {
    const struct {
        std::string_view title;
        std::string_view text;
        std::chrono::seconds delay;
    } reminders[] = {
        {COMEBACK_NOTIFICATION_1_TITLE_KEY, COMEBACK_NOTIFICATION_1_TEXT_KEY, COMEBACK_NOTIFICATION_1_FIRE_TIME_SPAN},
        {COMEBACK_NOTIFICATION_2_TITLE_KEY, COMEBACK_NOTIFICATION_2_TEXT_KEY, COMEBACK_NOTIFICATION_2_FIRE_TIME_SPAN},
        {COMEBACK_NOTIFICATION_3_TITLE_KEY, COMEBACK_NOTIFICATION_3_TEXT_KEY, COMEBACK_NOTIFICATION_3_FIRE_TIME_SPAN},
        {COMEBACK_NOTIFICATION_4_TITLE_KEY, COMEBACK_NOTIFICATION_4_TEXT_KEY, COMEBACK_NOTIFICATION_4_FIRE_TIME_SPAN},
        {COMEBACK_NOTIFICATION_5_TITLE_KEY, COMEBACK_NOTIFICATION_5_TEXT_KEY, COMEBACK_NOTIFICATION_5_FIRE_TIME_SPAN},
    };
    // Each delay counts from the moment of its own call, not from the previous reminder.
    for (const auto& reminder : reminders)
        AddNotification(reminder.title, reminder.text, ANDROID_DEFAULT_SMALL_ICON, ANDROID_DEFAULT_LARGE_ICON, reminder.delay);
}

void AndroidLocalNotificationManager::AddNotification(std::string_view title, std::string_view text, std::string_view smallIconId,
                                                      std::string_view largeIconId, std::chrono::seconds fireDateInSeconds) {
    LocalNotification notification;
    notification.title = title;
    notification.text = text;
    notification.smallIcon = smallIconId;
    notification.largeIcon = largeIconId;
    notification.channelId = ANDROID_NOTIFCATION_CHANNEL_ID;
    // The service takes a point in time, not a delay. The cast drops the fraction of a second, so
    // 10 seconds from 100.7 becomes 110.
    notification.fireTime = platform::DateTime::FromUnixTime(
        std::chrono::duration_cast<std::chrono::seconds>((std::chrono::system_clock::now() + fireDateInSeconds).time_since_epoch())
            .count());
    // The returned id is used only for the log line.
    const int id = GetWorld().GetService<DeviceFronts>().Notifications().Schedule(notification);
    VOQ::Log::VOQDebug::LogFormat("Scheduled Android Notification - ID: {0} Title: {1} Text: {2} Fire Time: {3}", id, title, text,
                                  notification.fireTime);
}

void AndroidLocalNotificationManager::CancelAllNotifications() {
    GetWorld().GetService<DeviceFronts>().Notifications().CancelAll();
    VOQ::Log::VOQDebug::Log("Cancelling all notifcations");
}
