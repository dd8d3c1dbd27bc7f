#pragma once

#include <vector>

#include "core/LocalNotificationService.h"

/// The desktop's notification front: shows nothing, and keeps the channels and the
/// notifications scheduled since the last cancel, for tests.
class RecordingLocalNotificationService final : public LocalNotificationService {
public:
    void RegisterChannel(const NotificationChannel& channel) override { channels_.push_back(channel); }
    int Schedule(const LocalNotification& notification) override;
    void CancelAll() override;

    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    /// In the order they were scheduled.
    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
    int CancelCount() const { return cancelCount_; }

private:
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
    int nextId_ = 1;
    int cancelCount_ = 0;
};
