/*
 * Records notifications under ids counting up from 1; cancelling empties the list without
 * restarting the ids.
 */
#include "core/RecordingLocalNotificationService.h"

int RecordingLocalNotificationService::Schedule(const LocalNotification& notification) {
    scheduled_.push_back(notification);
    return nextId_++;
}

void RecordingLocalNotificationService::CancelAll() {
    scheduled_.clear();
    ++cancelCount_;
}
