#pragma once

#include <chrono>
#include <string_view>

#include "core/VOQSingleton.h"

/// Come-back reminders on the device: five of them are scheduled whenever the game
/// goes to the background with reminders on, and all are cancelled when it comes back
/// and when this manager is created, so none exist while the game runs.
///
/// Reminders are on unless the player switched them off: the key-value preference
/// `PLAYERPREFS_LOCALNOTIFICATION` holds 1 for on (created with 1 on the first run;
/// without a data folder there is no preference and they read as off). The variant
/// placed in the scene decides how reminders reach the device. Main thread only.
class LocalNotificationManager : public VOQSingleton<LocalNotificationManager> {
public:
    static constexpr std::string_view PLAYERPREFS_LOCALNOTIFICATION = "LocalNotifications";

    static constexpr std::string_view COMEBACK_NOTIFICATION_1_TITLE_KEY = "Still there?";
    static constexpr std::string_view COMEBACK_NOTIFICATION_1_TEXT_KEY = "We missed you on the race track. Race now!";
    static constexpr std::string_view COMEBACK_NOTIFICATION_2_TITLE_KEY = "Want to stay up to date?";
    static constexpr std::string_view COMEBACK_NOTIFICATION_2_TEXT_KEY =
        "Follow us on Instagram, Twitter and Facebook for all the latest QK news.";
    static constexpr std::string_view COMEBACK_NOTIFICATION_3_TITLE_KEY = "Top Driver";
    static constexpr std::string_view COMEBACK_NOTIFICATION_3_TEXT_KEY = "Thank you for supporting our game, we appreciate it!";
    static constexpr std::string_view COMEBACK_NOTIFICATION_4_TITLE_KEY = "You're losing ground on the Ranking leaderboard";
    static constexpr std::string_view COMEBACK_NOTIFICATION_4_TEXT_KEY =
        "Get your leaderboard spot back by winning some Multiplayer races!";
    static constexpr std::string_view COMEBACK_NOTIFICATION_5_TITLE_KEY = "New content available";
    static constexpr std::string_view COMEBACK_NOTIFICATION_5_TEXT_KEY = "Have you seen the latest updates to the game? ";

    static constexpr std::chrono::seconds COMEBACK_NOTIFICATION_1_FIRE_TIME_SPAN = std::chrono::days(5);
    static constexpr std::chrono::seconds COMEBACK_NOTIFICATION_2_FIRE_TIME_SPAN = std::chrono::days(10);
    static constexpr std::chrono::seconds COMEBACK_NOTIFICATION_3_FIRE_TIME_SPAN = std::chrono::days(15);
    static constexpr std::chrono::seconds COMEBACK_NOTIFICATION_4_FIRE_TIME_SPAN = std::chrono::days(20);
    static constexpr std::chrono::seconds COMEBACK_NOTIFICATION_5_FIRE_TIME_SPAN = std::chrono::days(30);

    bool LocalNotificationsEnabled() const;
    /// Switching off also cancels every reminder at once.
    void SetLocalNotificationsEnabled(bool enabled);

    virtual void AddNotifications() = 0;
    virtual void CancelAllNotifications() = 0;

protected:
    /// Registers, cancels whatever is pending and turns reminders on if never set.
    void OnCreate() override;
    void OnApplicationPause(bool paused) override;
};
