#pragma once

#include <memory>

class AnalyticsService;
class LocalNotificationService;
class StoreReviewService;

namespace platform {
class World;
}

/// The device facilities the game reaches through fronts: analytics, local
/// notifications and the store-review prompt. A world service. On this desktop each
/// starts as a recording front that keeps the call and sends nothing; a build for a
/// device replaces them with its own before the managers come up.
class DeviceFronts {
public:
    explicit DeviceFronts(platform::World& world);
    ~DeviceFronts();
    DeviceFronts(const DeviceFronts&) = delete;
    DeviceFronts& operator=(const DeviceFronts&) = delete;

    AnalyticsService& Analytics() { return *analytics_; }
    LocalNotificationService& Notifications() { return *notifications_; }
    StoreReviewService& StoreReview() { return *storeReview_; }

    void SetAnalytics(std::unique_ptr<AnalyticsService> front);
    void SetNotifications(std::unique_ptr<LocalNotificationService> front);
    void SetStoreReview(std::unique_ptr<StoreReviewService> front);

private:
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<LocalNotificationService> notifications_;
    std::unique_ptr<StoreReviewService> storeReview_;
};
