/*
 * Drives the reminder manager through pauses and returns of the application and reads the outcome
 * from a recording notification service and the saved key-value store. Creating the manager clears
 * old reminders and fills in a missing setting, a pause schedules the reminders if they are on,
 * and a return cancels them.
 */
#include "core/AndroidLocalNotificationManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/CoreTestWorld.h"
#include "core/DeviceFronts.h"
#include "core/PersistentData.h"
#include "core/RecordingLocalNotificationService.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/LogCapture.h"

using ::testing::ElementsAre;

namespace {

class Reminders : public ::testing::Test {
protected:
    // The cast is unchecked, so it holds only while the test world supplies the recording service.
    RecordingLocalNotificationService& Device() {
        return static_cast<RecordingLocalNotificationService&>(game.world.GetService<DeviceFronts>().Notifications());
    }
    platform::KeyValueStore& Saved() { return *game.world.GetService<PersistentData>().KeyValues(); }
    AndroidLocalNotificationManager& AddManager() {
        return game.world.CreateObject("Notifications").AddComponent<AndroidLocalNotificationManager>();
    }
    std::vector<std::string> ScheduledTitles() {
        std::vector<std::string> titles;
        for (const auto& notification : Device().Scheduled()) titles.push_back(notification.title);
        return titles;
    }

    core_testing::CoreTestWorld game;
};

}  // namespace

TEST_F(Reminders, FirstRunTurnsThemOnAndABackgroundTripSchedulesFiveUntilTheGameReturns) {
    // A reminder from an earlier run is planted before the manager exists, so the empty list below
    // can only come from the manager's creation.
    Device().Schedule({"left from last time", "", "", "", "", {}});
    AndroidLocalNotificationManager& manager = AddManager();
    EXPECT_TRUE(Device().Scheduled().empty()) << "cancelled at creation";
    EXPECT_EQ(Saved().GetInt("LocalNotifications"), 1);
    EXPECT_TRUE(manager.LocalNotificationsEnabled());
    ASSERT_EQ(Device().Channels().size(), 1u);
    EXPECT_EQ(Device().Channels()[0].id, "Vostrel2_id");
    EXPECT_EQ(Device().Channels()[0].importance, NotificationChannel::Importance::High);

    game.StepFrame();
    // Read just before the pause, since the manager counts its five days from its own reading of
    // the clock. The two readings differ slightly, so only the day is compared.
    const auto before = std::chrono::system_clock::now();
    game.world.SetApplicationPaused(true);
    // The order is checked as well as the titles; index 0 and index 4 below rely on it.
    EXPECT_THAT(ScheduledTitles(), ElementsAre("Still there?", "Want to stay up to date?", "Top Driver",
                                               "You're losing ground on the Ranking leaderboard", "New content available"));
    const LocalNotification& first = Device().Scheduled()[0];
    EXPECT_EQ(first.channelId, "Vostrel2_id");
    EXPECT_EQ(first.smallIcon, "smallicon");
    EXPECT_EQ(first.largeIcon, "largeicon");
    const auto inFiveDays = std::chrono::system_clock::to_time_t(before + std::chrono::days(5));
    const platform::DateTime expected = platform::DateTime::FromUnixTime(inFiveDays);
    EXPECT_EQ(first.fireTime.day, expected.day);
    EXPECT_EQ(Device().Scheduled()[4].text, "Have you seen the latest updates to the game? ");

    game.world.SetApplicationPaused(false);
    EXPECT_TRUE(Device().Scheduled().empty());
}

TEST_F(Reminders, SwitchedOffTheyAreCancelledAtOnceAndNeverScheduled) {
    AndroidLocalNotificationManager& manager = AddManager();
    game.StepFrame();
    game.world.SetApplicationPaused(true);
    ASSERT_EQ(Device().Scheduled().size(), 5u);

    // Switched off while five are waiting, so the setter itself has to cancel them; no return to
    // the game has happened yet.
    manager.SetLocalNotificationsEnabled(false);
    EXPECT_TRUE(Device().Scheduled().empty());
    EXPECT_EQ(Saved().GetInt("LocalNotifications"), 0);

    game.world.SetApplicationPaused(false);
    platform::testing::LogCapture log;
    // Counted after the first return. Exactly one more cancel over the next pause and return means
    // the return cancels even with reminders off, and the pause adds no cancel of its own.
    const int cancels = Device().CancelCount();
    game.world.SetApplicationPaused(true);
    EXPECT_TRUE(Device().Scheduled().empty());
    EXPECT_TRUE(log.Mentions("Notifications are Disabled"));
    game.world.SetApplicationPaused(false);
    EXPECT_EQ(Device().CancelCount(), cancels + 1) << "coming back still cancels";
}

TEST_F(Reminders, ASavedChoiceSurvivesTheNextStart) {
    // Stored before the manager is created, because creation is when a missing key is set to 1. A
    // stored 0 counts as a choice and must stay.
    Saved().SetInt("LocalNotifications", 0);
    AndroidLocalNotificationManager& manager = AddManager();
    EXPECT_FALSE(manager.LocalNotificationsEnabled()) << "only a missing key is turned on";
}
