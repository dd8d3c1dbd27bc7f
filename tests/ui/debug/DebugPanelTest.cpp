// The testers' panel: the key and the four-finger gesture open it, it shows the auto-pilot
// alone, each of its actions does what it says, and the frame-rate read-out colours the rate.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../shell/CustomerSupportFixture.h"
#include "core/DeviceFronts.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/RateAppManager.h"
#include "core/RecordingStoreReviewService.h"
#include "online/LeaderboardManager.h"
#include "platform/storage/KeyValueStore.h"
#include "ui/debug/DebugUIManager.h"
#include "ui/debug/FPSDisplay.h"
#include "ui/debug/QuitOnEscapeOrBack.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The colour follows the exact rate while the text shows it rounded. So 14.9 and 15 both read
// "FPS: 15", the first red and the second orange, and 28.9 reads 29 but is still orange. Each
// limit belongs to the higher band.
TEST(FPSDisplayTest, TheRateIsRedBelowFifteenOrangeBelowTwentyNineElseGreen) {
    struct Case {
        float fps;
        const char* colour;
        const char* shown;
    };
    const Case cases[] = {{14.9f, "#E57373", "FPS: 15 - 42ms"},
                          {15.f, "#FFB74D", "FPS: 15 - 42ms"},
                          {28.9f, "#FFB74D", "FPS: 29 - 42ms"},
                          {29.f, "#81C784", "FPS: 29 - 42ms"},
                          {60.f, "#81C784", "FPS: 60 - 42ms"}};
    for (const Case& c : cases) {
        const std::string text = FPSDisplay::TextFor(c.fps, 42);
        EXPECT_THAT(text, HasSubstr(c.colour)) << c.fps;
        EXPECT_THAT(text, HasSubstr(std::string("<b>") + c.shown + "</b>")) << c.fps;
    }
}

// The helpers drive the panel from outside, through keys and touches. The tests also call its
// actions directly where the button is hidden, since a hidden button cannot be tapped.
class DebugPanelTest : public CustomerSupportFixture {
protected:
    DebugUIManager& Panel() { return *World().FindFirst<DebugUIManager>(true); }
    platform::SceneObject& Blocker() { return *Panel().DebugUI_Blocker; }

    /// Four fingers down at `at` (window pixels), held for `seconds`, then lifted.
    void Hold(const std::vector<platform::Vec2>& at, float seconds) {
        // The index serves as the finger's id, and the same ids are used below to lift the fingers
        // again.
        for (std::size_t i = 0; i < at.size(); ++i) input.InjectTouch(static_cast<int>(i), platform::TouchPhase::Began, at[i]);
        // The small margin keeps rounding from adding a frame. At 0.02 s a frame, 0.5 s is 25
        // frames, but the summed steps can end just under 0.5 and would then run a 26th.
        for (float held = 0.f; held < seconds - 1e-4f; held += FRAME) Frame();
        // Cancelled, not ended, so that no finger clicks what lies under it.
        for (std::size_t i = 0; i < at.size(); ++i) input.InjectTouch(static_cast<int>(i), platform::TouchPhase::Cancelled, at[i]);
        Frame();
    }
    void Press(const platform::Handle<platform::Button>& button) { Tap(button->Owner()); }
    // The key toggles the panel, so it is pressed only when the panel is hidden. A failed ASSERT
    // in here leaves just this helper; the calling test carries on.
    void Open() {
        if (!Panel().IsShown()) PressKey(DebugUIManager::OPEN_KEY);
        ASSERT_TRUE(Panel().IsShown());
    }
};

TEST_F(DebugPanelTest, TheKeyAndTheFourFingerGestureOpenAndCloseIt) {
    ASSERT_FALSE(Panel().IsShown());
    EXPECT_FALSE(Blocker().ActiveInHierarchy());
    PressKey(DebugUIManager::OPEN_KEY);
    EXPECT_TRUE(Panel().IsShown());
    EXPECT_TRUE(Blocker().ActiveInHierarchy());
    EXPECT_THAT(Panel().PhotonDebugText->GetText(), HasSubstr("Environment: "));
    EXPECT_TRUE(Panel().SetToAutoPilotButton->Owner().ActiveInHierarchy()) << "the one action this build shows";
    // ActiveSelf reads each button's own switch, so the check means the button itself is off and
    // not merely inside a hidden parent. The panel is open at this point.
    for (const auto* hidden : {&Panel().DeletePlayerDataButotn, &Panel().SendLogsButton, &Panel().PlayerPrefsLoad, &Panel().PlayerPrefsSave,
                               &Panel().PlayerStatsLoad, &Panel().PlayerStatsSave, &Panel().AddMinutesPlayedButton,
                               &Panel().AddMpRankButton, &Panel().StoreRatingButton, &Panel().ForceNoInternetButton})
        EXPECT_FALSE((*hidden)->Owner().ActiveSelf()) << (*hidden)->Owner().Name();
    ExpectReadable(Blocker());
    Picture("DebugPanel");
    PressKey(DebugUIManager::OPEN_KEY);
    EXPECT_FALSE(Panel().IsShown());
    PressKey(DebugUIManager::OPEN_KEY);
    Press(Panel().DebugUI_Close);
    EXPECT_FALSE(Panel().IsShown()) << "its close button";

    // Window pixels of a 1280x720 screen, y up: the right-hand corners are x >= 1024 with
    // y <= 144 or y >= 576.
    const platform::Vec2 topRight{1200.f, 650.f}, bottomRight{1100.f, 60.f}, middle{500.f, 360.f}, left{100.f, 650.f};
    struct Case {
        const char* name;
        std::vector<platform::Vec2> fingers;
        float seconds;
        bool opens;
    };
    // The gesture needs four fingers, two of them in the right-hand corners. (1200, 650) and
    // (1100, 60) count; (500, 360) does not, and (100, 650) is high enough but too far left.
    // Adding (1250, 20) makes three in the corners, which does not open it. Holding for 0.3 s is
    // too short, 0.5 s is enough.
    const Case cases[] = {
        {"two in the corners, two elsewhere, held", {topRight, bottomRight, middle, left}, 0.5f, true},
        {"three in the corners", {topRight, bottomRight, {1250.f, 20.f}, middle}, 1.f, false},
        {"held too briefly", {topRight, bottomRight, middle, left}, 0.3f, false},
        {"three fingers", {topRight, bottomRight, middle}, 1.f, false},
    };
    for (const Case& c : cases) {
        Hold(c.fingers, c.seconds);
        EXPECT_EQ(Panel().IsShown(), c.opens) << c.name;
        // Closed by key, so that the next case starts from a hidden panel and the gesture cannot
        // toggle it shut.
        if (Panel().IsShown()) PressKey(DebugUIManager::OPEN_KEY);
    }

    // Held on, the gesture toggles again only 2.4 s after it opened the panel.
    const std::vector<platform::Vec2> fingers{topRight, bottomRight, middle, left};
    // No finger is lifted afterwards, so the hold goes on through the whole loop.
    for (std::size_t i = 0; i < fingers.size(); ++i) input.InjectTouch(static_cast<int>(i), platform::TouchPhase::Began, fingers[i]);
    bool opened = false;
    float sinceOpened = 0.f;
    // The 4 s limit ends the loop if the panel never opens or never closes; the checks after it
    // then fail.
    for (float held = 0.f; held < 4.f; held += FRAME) {
        Frame();
        if (!opened && Panel().IsShown()) opened = true;
        // Counting starts with the frame in which the panel opened, and the break below stops it
        // in the frame in which it closed.
        if (opened) sinceOpened += FRAME;
        if (opened && !Panel().IsShown()) break;
    }
    EXPECT_TRUE(opened);
    EXPECT_FALSE(Panel().IsShown());
    // After opening, the gesture has to re-arm and then be held for the full time again, so the
    // two times add up. The tolerance allows for both being met only on whole frames.
    EXPECT_NEAR(sinceOpened, DebugUIManager::GESTURE_REARM + DebugUIManager::TIME_TO_SHOW_DEBUG_UI, 2.5f * FRAME);
}

// Each value is saved, changed in memory and loaded again, so the load passes only if it brings
// back the saved number and not the one in memory.
TEST_F(DebugPanelTest, ItsButtonsLoadSaveAndDeleteThePlayersData) {
    PlayerPreferencesManager& preferences = *PlayerPreferencesManager::Instance();
    PlayerStatisticsManager& statistics = *PlayerStatisticsManager::Instance();
    Open();

    preferences.Prefs.Settings.SFXVolume = 12.f;
    Panel().SavePlayerPrefs();
    // 77 exists in memory only; reading it back after the load would mean the file was not used.
    preferences.Prefs.Settings.SFXVolume = 77.f;
    Panel().LoadPlayerPrefs();
    EXPECT_EQ(preferences.Prefs.Settings.SFXVolume, 12.f) << "saved, then read back from the file";

    const int minutes = statistics.Statistics.MinutesPlayed;
    Panel().AddMinutesPlayed();
    EXPECT_EQ(statistics.Statistics.MinutesPlayed, minutes + DebugUIManager::ADDED_MINUTES);
    Frame();
    // A value far from the saved one, so that a load which does nothing cannot pass.
    statistics.Statistics.MinutesPlayed = 5000;
    Panel().LoadPlayerStats();
    EXPECT_EQ(statistics.Statistics.MinutesPlayed, minutes + DebugUIManager::ADDED_MINUTES) << "the added minutes were saved";
    statistics.Statistics.MinutesPlayed = 7;
    Panel().SavePlayerStats();
    Frame();
    statistics.Statistics.MinutesPlayed = 0;
    Panel().LoadPlayerStats();
    EXPECT_EQ(statistics.Statistics.MinutesPlayed, 7);

    Press(Panel().SetToAutoPilotButton);
    // A refused auto-pilot leaves the panel open, unlike deleting data or adding rank, which close
    // it.
    EXPECT_FALSE(Panel().IsAutoPilot()) << "no car, no auto-pilot";
    EXPECT_TRUE(Panel().IsShown());

    PersistentData& data = World().GetService<PersistentData>();
    data.KeyValues()->SetString("DebugPanelTest", "kept");
    // The files must exist first, otherwise their absence after the deletion would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(preferences.FilePath()));
    ASSERT_TRUE(std::filesystem::exists(statistics.FilePath()));
    Panel().DeletePlayerData();
    EXPECT_FALSE(std::filesystem::exists(preferences.FilePath()));
    EXPECT_FALSE(std::filesystem::exists(statistics.FilePath()));
    // The second argument is returned when the key is missing, so "gone" shows that the stored
    // "kept" was removed as well.
    EXPECT_EQ(data.KeyValues()->GetString("DebugPanelTest", "gone"), "gone");
    // The copy in memory is reset too: it held 7 from the load above.
    EXPECT_EQ(statistics.Statistics.MinutesPlayed, 0);
    EXPECT_FALSE(Panel().IsShown()) << "deleting closes the panel";
}

TEST_F(DebugPanelTest, ItsButtonsSendTheLogCutTheConnectionAddRankAndShowTheReadOut) {
    Open();
    Panel().SendLogs();
    EXPECT_FALSE(Panel().SendLogsButton->IsInteractable());
    const std::filesystem::path logs = serverFolder.Path() / "backend" / "logs";
    // The folder is tested first because a directory_iterator on a missing folder throws. A
    // default-constructed iterator marks the end, so being unequal to it means at least one entry.
    const auto filed = [&] {
        return std::filesystem::exists(logs) && std::filesystem::directory_iterator(logs) != std::filesystem::directory_iterator();
    };
    EXPECT_TRUE(Pump(filed, 30.f)) << "the server filed the log";
    // The button stays locked for a set time after sending, so the wait runs that time in full
    // even if the log was filed sooner.
    Run(DebugUIManager::SEND_LOGS_LOCK_TIME, FRAME);
    EXPECT_TRUE(Panel().SendLogsButton->IsInteractable());

    ASSERT_TRUE(ApplicationManager::Instance()->HasInternet());
    Panel().ForceNoInternet();
    EXPECT_FALSE(ApplicationManager::Instance()->HasInternet());

    // The cast is unchecked: it relies on this fixture's world using the recording review service.
    auto& reviews = static_cast<RecordingStoreReviewService&>(World().GetService<DeviceFronts>().StoreReview());
    // Counted beforehand, so that only a prompt caused by this call satisfies the check.
    const std::size_t prompts = reviews.Prompts().size();
    Panel().ShowStoreRating();
    EXPECT_TRUE(reviews.Prompts().size() > prompts || RateAppManager::Instance()->IsPromptWaiting()) << "the prompt shows or waits";

    // Hidden in this build; a tool that shows it gets the rate.
    platform::SceneObject& readout = *Panel().FrameRateDisplay;
    EXPECT_FALSE(readout.ActiveInHierarchy());
    readout.SetActive(true);
    const FPSDisplay& display = *readout.GetComponent<FPSDisplay>();
    EXPECT_EQ(display.FPS->GetText(), FPSDisplay::wait);
    // The wait text stays until the warm-up is over; the extra 0.2 s gives the first measured rate
    // time to appear.
    Run(FPSDisplay::WARM_UP + 0.2f, FRAME);
    // One frame in 0.02 s is 50 a second, above the limit of 29 and therefore green. Only the
    // start is compared, since the milliseconds after it are not fixed.
    EXPECT_THAT(display.FPS->GetText(), StartsWith("<color=#81C784><b>FPS: 50 - ")) << "0.02 s frames";
    Picture("FrameRate");
    readout.SetActive(false);

    // The points are compared as a difference, so rank already pending does not matter.
    const int rank = LeaderboardManager::Instance()->PendingRankXP();
    Panel().AddMpRank();
    EXPECT_EQ(LeaderboardManager::Instance()->PendingRankXP(), rank + DebugUIManager::ADDED_RANK_POINTS);
    EXPECT_FALSE(Panel().IsShown()) << "adding rank closes the panel";
}

// The component is added by the test itself. The frame before the key press shows that its
// presence alone does not ask to quit.
TEST_F(DebugPanelTest, TheQuitComponentQuitsOnTheBackKey) {
    World().CreateObject("Quit").AddComponent<QuitOnEscapeOrBack>();
    Frame();
    EXPECT_FALSE(World().QuitRequested());
    PressKey(platform::Key::Escape);
    EXPECT_TRUE(World().QuitRequested());
}

}  // namespace
