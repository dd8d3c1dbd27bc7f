#pragma once

#include "core/LocalNotification.h"
#include "core/NotificationChannel.h"

/// The device's local-notification facility. Main thread only.
class LocalNotificationService {
public:
    virtual ~LocalNotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Answers the id the service gives the notification.
    virtual int Schedule(const LocalNotification& notification) = 0;
    /// Removes every scheduled and shown notification of the game.
    virtual void CancelAll() = 0;
};
