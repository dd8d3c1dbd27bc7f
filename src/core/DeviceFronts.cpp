/*
 * Owns one front per device facility, starting with the recording ones. Each can be replaced
 * separately, and the setters ignore null, so the accessors always have an object to dereference.
 */
#include "core/DeviceFronts.h"

#include "core/RecordingAnalyticsService.h"
#include "core/RecordingLocalNotificationService.h"
#include "core/RecordingStoreReviewService.h"

DeviceFronts::DeviceFronts(platform::World&)
    : analytics_(std::make_unique<RecordingAnalyticsService>()),
      notifications_(std::make_unique<RecordingLocalNotificationService>()),
      storeReview_(std::make_unique<RecordingStoreReviewService>()) {}

// Defined here because `unique_ptr` needs complete types to delete, and the header only declares
// them.
DeviceFronts::~DeviceFronts() = default;

void DeviceFronts::SetAnalytics(std::unique_ptr<AnalyticsService> front) {
    if (front) analytics_ = std::move(front);
}

void DeviceFronts::SetNotifications(std::unique_ptr<LocalNotificationService> front) {
    if (front) notifications_ = std::move(front);
}

void DeviceFronts::SetStoreReview(std::unique_ptr<StoreReviewService> front) {
    if (front) storeReview_ = std::move(front);
}
