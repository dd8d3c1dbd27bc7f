// The settings screen on the real shell, driven by taps: what it reads on every show, the
// speaker buttons' steps and the mixer they drive, the four switches, the panels, the
// links, the social button and when leaving the screen saves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/AnalyticsConstants.h"
#include "core/AudioManager.h"
#include "core/GameAudioMixer.h"
#include "core/GameConstants.h"
#include "core/LocalNotificationManager.h"
#include "core/PersistentData.h"
#include "core/PlayerPreferencesManager.h"
#include "core/RecordingLocalNotificationService.h"
#include "online/FacebookManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/device/LinkOpener.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;

// Holds the link open until the test answers it, and counts what the screen asked for.
class FakeSocial : public FacebookManager {
public:
    // Counts the requests, so a press that must not get through can be told from one that did.
    int links = 0;
    Failure pendingFailure;
    // The success callback is dropped, so a test can answer with a failure or not at all. Each
    // request replaces the failure callback kept from the one before.
    void LinkPFWithFB(Success, Failure onFailure) override {
        ++links;
        pendingFailure = std::move(onFailure);
    }
};

// Tests start on the settings screen, already shown once, with the fake in the world before that
// first show.
class SettingsScreen : public ShellFixture {
protected:
    SettingsScreen() {
        Boot();
        social = &World().CreateObject("Social").AddComponent<FakeSocial>();
        Frame();
        Open();
    }
    UIManager& Ui() { return *UIManager::Instance(); }
    AppSettingsUI& Settings() { return *Ui().AppSettingsUIInstance; }
    PlayerPreferencesManager& Preferences() { return *PlayerPreferencesManager::Instance(); }
    // Goes by the home screen so that the settings are really shown again. Tests that change a
    // saved value call this to make the screen read it.
    void Open() {
        Ui().ShowUI(Screen::HomeScreen);
        Ui().ShowUI(Screen::AppSettingsScreen);
        Frame();
    }
    std::string Text(const platform::Handle<platform::Text>& text) { return text->GetText(); }
    // A parameter the mixer does not know reads as -1000, so the comparison fails with a clear
    // number instead of reading an empty optional.
    float MixerLevel(std::string_view parameter) {
        return AudioManager::Instance()->AudioMixerInstance->GetFloat(std::string(parameter)).value_or(-1000.f);
    }
    // The fallback of -1 lies outside the volumes of 0 to 100, so a key that was not written
    // cannot pass for a saved one.
    float SavedKey(std::string_view key) { return PersistentData::Current()->KeyValues()->GetFloat(key, -1.f); }
    // The music speaker's picture serves for both icons: each shows the same "on" texture when its
    // volume is above zero.
    bool ShowsSpeakerOn(const platform::Handle<platform::Image>& icon) {
        return icon->GetSprite().texture == Settings().MusicOnSprite.texture;
    }
    // A panel inside a hidden parent counts as not visible, and so does an empty handle.
    static bool Visible(const platform::Handle<platform::SceneObject>& object) { return object && object->ActiveInHierarchy(); }

    // Not owned here: the component belongs to its scene object in the world.
    FakeSocial* social = nullptr;
};

TEST_F(SettingsScreen, EveryShowReadsTheSavedSettingsAndTheAccount) {
    // These are set while the screen is already open, so the values checked below can only come
    // from the new show.
    Preferences().SetMusicVolume(35.f);
    Preferences().SetSFXVolume(0.f);
    // The tags must come out as typed. The volume labels, by contrast, colour their number with
    // markup.
    Preferences().SetPlayerName("Kit <b>Rowe</b>");
    Ui().ShowUI(Screen::HomeScreen);
    Ui().ShowUI(Screen::AppSettingsScreen);
    Frame();

    EXPECT_EQ(Settings().MusicVolumeSlider->Value(), 35.f);
    EXPECT_EQ(Text(Settings().MusicVolumeSliderText), "Music: <color=#e9a70c>35</color>");
    EXPECT_EQ(Text(Settings().SFXVolumeSliderText), "SFX: <color=#e9a70c>0</color>");
    EXPECT_TRUE(ShowsSpeakerOn(Settings().MusicVolumeButtonIcon));
    EXPECT_FALSE(ShowsSpeakerOn(Settings().SFXVolumeButtonIcon));
    EXPECT_EQ(Text(Settings().PlayerNameText), "Kit <b>Rowe</b>");
    EXPECT_TRUE(Settings().PlayerNameText->Literal()) << "a name from the backend is never read as markup";
    EXPECT_EQ(Text(Settings().PlayFabID), "ID:  - ") << "no account is known without a backend";
    EXPECT_EQ(Text(Settings().AppVersionText), ApplicationManager::Instance()->AppVersion());
    EXPECT_EQ(Text(Settings().FBLoginButtonText), "Log in to Facebook");
    EXPECT_EQ(Settings().MusicVolumeSlider->MaxValue(), 100.f);
    EXPECT_EQ(CountEvents("ChangedDirtState"), 0);
}

// Full volume steps to silence, anything below 50 steps to 50, and 50 up to 99 steps to 100. So
// 49.5 goes to 50, while 50 itself goes on to 100.
TEST_F(SettingsScreen, TheSpeakerButtonStepsFromTheSavedVolumeAndEveryChangeReachesTheMixerAndTheSavedKey) {
    struct Case {
        float saved;
        float next;
    };
    const Case cases[] = {{100.f, 0.f}, {0.f, 50.f}, {49.5f, 50.f}, {50.f, 100.f}, {75.f, 100.f}, {99.f, 100.f}};
    for (const Case& c : cases) {
        Preferences().SetMusicVolume(c.saved);
        // Setting the preference does not by itself move the slider under test; the new show
        // brings it to the saved volume, from which the tap then steps.
        Open();
        Tap(Settings().MusicVolumeButton->Owner());
        EXPECT_EQ(Settings().MusicVolumeSlider->Value(), c.next) << "from " << c.saved;
        EXPECT_EQ(Preferences().Prefs.Settings.MusicVolume, c.next) << "from " << c.saved;
        EXPECT_EQ(Text(Settings().MusicVolumeSliderText), AppSettingsUI::VolumeLabel(AppSettingsUI::MUSIC_LABEL_FORMAT, c.next));
        EXPECT_EQ(ShowsSpeakerOn(Settings().MusicVolumeButtonIcon), c.next > 0.f) << "from " << c.saved;
        // The mixer is given the volume after the audio curve, so the expected level comes from
        // the same curve rather than from the slider's number.
        EXPECT_FLOAT_EQ(MixerLevel(GameAudioMixer::MUSIC_PARAMETER), AudioManager::LevelOf(AudioManager::DefaultAudioCurve(), c.next));
        EXPECT_EQ(SavedKey(GameConstants::MUSIC_VOLUME_KEY), c.next) << "written at once";
    }

    // A tap along the effects slider sets all three effect groups of the mixer.
    Tap(Settings().SFXVolumeSlider->Owner(), {0.3f, 0.5f});
    // The exact value depends on the slider's drawn width and handle, so it is read back and held
    // to loose bounds, and everything after is compared with it.
    const float effects = Settings().SFXVolumeSlider->Value();
    EXPECT_GT(effects, 0.f);
    EXPECT_LT(effects, 60.f);
    EXPECT_EQ(effects, static_cast<float>(static_cast<int>(effects))) << "the sliders move in whole steps";
    EXPECT_EQ(Preferences().Prefs.Settings.SFXVolume, effects);
    // One slider drives the interface, effects and vehicle groups alike, so all three must hold
    // the same level.
    for (const std::string_view parameter :
         {GameAudioMixer::INTERFACE_PARAMETER, GameAudioMixer::SFX_PARAMETER, GameAudioMixer::VEHICLE_PARAMETER})
        EXPECT_FLOAT_EQ(MixerLevel(parameter), AudioManager::LevelOf(AudioManager::DefaultAudioCurve(), effects)) << parameter;
    EXPECT_EQ(Text(Settings().SFXVolumeSliderText), AppSettingsUI::VolumeLabel(AppSettingsUI::SFX_LABEL_FORMAT, effects));
}

TEST_F(SettingsScreen, TheSwitchesShowTheSavedStatesSilentlyAndOnlyThePlayersChangesStoreAndReport) {
    // Changed after the fixture opened the screen. The switch still has to read off below, so the
    // panel must take its states when it is opened.
    Preferences().SetDirtMode(false);
    LocalNotificationManager& reminders = *LocalNotificationManager::Instance();
    // The cast is unchecked: it relies on the test world using the recording service, and another
    // type here would be undefined behaviour.
    auto& device = static_cast<RecordingLocalNotificationService&>(World().GetService<DeviceFronts>().Notifications());
    ASSERT_TRUE(reminders.LocalNotificationsEnabled()) << "reminders start on";

    Tap(Settings().OtherOptionsButton->Owner());
    ASSERT_TRUE(Visible(Settings().OtherOptionsPanel));
    EXPECT_TRUE(Settings().NotificationToggle->IsOn());
    EXPECT_FALSE(Settings().DirtToggle->IsOn());
    EXPECT_TRUE(Settings().DirtOnScreenToggle->IsOn());
    EXPECT_TRUE(Settings().NameTagsToggle->IsOn());
    for (const char* event : {"ChangedNotificationsState", "ChangedDirtState", "ChangedDirtOnScreenState", "ChangedNameTagsState"})
        EXPECT_EQ(CountEvents(event), 0) << "opening the panel reports nothing: " << event;

    struct Case {
        platform::Handle<platform::Toggle> toggle;
        const char* event;
        std::function<bool()> stored;
    };
    // A reference, not a copy, because the checks in the table read it again after each tap.
    const PlayerPreferences::SettingsData& saved = Preferences().Prefs.Settings;
    const Case cases[] = {
        {Settings().DirtToggle, "ChangedDirtState", [&] { return saved.IsDirtOn; }},
        {Settings().DirtOnScreenToggle, "ChangedDirtOnScreenState", [&] { return saved.IsScreenDirtOn; }},
        {Settings().NameTagsToggle, "ChangedNameTagsState", [&] { return saved.IsNameTagsOn; }},
    };
    // The dirt switch starts off and must report "On"; the other two start on and must report
    // "Off". Together they cover both directions.
    for (const Case& c : cases) {
        const bool before = c.toggle->IsOn();
        Tap(c.toggle->Owner());
        EXPECT_EQ(c.stored(), !before) << c.event;
        // An ASSERT, because the next line reads the last analytics call and that has to be the
        // one for this switch.
        ASSERT_EQ(CountEvents(c.event), 1);
        EXPECT_EQ(std::get<std::string>(AnalyticsCalls().back().data->front().second), before ? "Off" : "On") << c.event;
    }

    // Cancels may have been counted since boot, so only the difference made by the tap is checked.
    const int cancelled = device.CancelCount();
    Tap(Settings().NotificationToggle->Owner());
    EXPECT_FALSE(reminders.LocalNotificationsEnabled());
    EXPECT_EQ(device.CancelCount(), cancelled + 1) << "switching reminders off cancels them at once";
    Tap(Settings().NotificationToggle->Owner());
    EXPECT_TRUE(reminders.LocalNotificationsEnabled());
    EXPECT_TRUE(device.Scheduled().empty()) << "switching them on schedules nothing by itself";
    EXPECT_EQ(CountEvents("ChangedNotificationsState"), 2);
}

TEST_F(SettingsScreen, TheCreditsOpenFromTheOtherOptionsAndCloseBackToThemAndEveryShowClosesBoth) {
    Tap(Settings().OtherOptionsButton->Owner());
    Tap(Settings().CreditsButton->Owner());
    EXPECT_FALSE(Visible(Settings().OtherOptionsPanel));
    EXPECT_TRUE(Visible(Settings().CreditsPanel));
    EXPECT_EQ(CountEvents("AccessCredits"), 1);
    Tap(Settings().CreditsCloseButton->Owner());
    EXPECT_FALSE(Visible(Settings().CreditsPanel));
    EXPECT_TRUE(Visible(Settings().OtherOptionsPanel));
    Tap(Settings().OtherOptionsCloseButton->Owner());
    EXPECT_FALSE(Visible(Settings().OtherOptionsPanel));

    Tap(Settings().OtherOptionsButton->Owner());
    Tap(Settings().CreditsButton->Owner());
    // Tapping by position hits whatever lies on top, here the credits' scrim, so the button
    // beneath must not react.
    Tap(Settings().ContactUsButton->Owner());  // under the credits' scrim: the tap lands on it
    EXPECT_FALSE(Settings().IsCustomerSupportShowing());
    // Press skips the hit test. That it opens the support panel shows that the tap before failed
    // because of the scrim and not because the button does nothing.
    Settings().ContactUsButton->Press();
    EXPECT_TRUE(Settings().IsCustomerSupportShowing());
    EXPECT_EQ(CountEvents("AccessContactCS"), 1);
    // All three are left open on purpose, so that the next show has something to close.
    Ui().ShowUI(Screen::HomeScreen);
    Ui().ShowUI(Screen::AppSettingsScreen);
    EXPECT_FALSE(Visible(Settings().CreditsPanel));
    EXPECT_FALSE(Visible(Settings().OtherOptionsPanel));
    EXPECT_FALSE(Settings().IsCustomerSupportShowing());
}

TEST_F(SettingsScreen, ALinkOpensOnlyItsConfiguredAddress) {
    // The list of opened links is shared by the whole test program, so links from earlier tests
    // have to be dropped first.
    platform::ClearOpenedLinks();
    for (const auto& button :
         {Settings().JoinDiscordButton, Settings().FacebookButtonClicked, Settings().VOQLogoButton, Settings().BrisvaneLogoButton})
        Tap(button->Owner());
    EXPECT_TRUE(platform::LastOpenedLinks().empty()) << "no address is configured";
    // The logos report their tap even though no link opens.
    EXPECT_EQ(CountEvents("ClickedVOQLogo"), 1);
    EXPECT_EQ(CountEvents("ClickedBrisvaneLogo"), 1);

    // Changes a copy and sets it back, so the addresses not touched here stay as they were.
    GameConfiguration configuration = PersistentData::Current()->Configuration();
    configuration.communityChat = "https://chat.example.test/invite";
    configuration.partnerSite = "https://partner.example.test/";
    PersistentData::Current()->SetConfiguration(configuration);
    for (const auto& button :
         {Settings().JoinDiscordButton, Settings().FacebookButtonClicked, Settings().VOQLogoButton, Settings().BrisvaneLogoButton})
        Tap(button->Owner());
    // Four buttons are tapped but two have an address; the others add nothing, and the links come
    // in the order of the taps.
    EXPECT_EQ(platform::LastOpenedLinks(), (std::vector<std::string>{"https://chat.example.test/invite", "https://partner.example.test/"}));
}

TEST_F(SettingsScreen, TheSocialButtonLocksForTenSecondsAndOnlyAClaimedAccountOpensTheLinkPopup) {
    Tap(Settings().FBLoginButton->Owner());
    EXPECT_EQ(social->links, 1);
    EXPECT_EQ(Text(Settings().FBLoginButtonText), "Logging in...");
    EXPECT_FALSE(Settings().FBLoginButton->IsInteractable());
    // Lands on the locked button, so the request count must stay at one.
    Tap(Settings().FBLoginButton->Owner());
    EXPECT_EQ(social->links, 1) << "a second press within the wait is not possible";
    // Stops the test here if no callback was kept, since the next line calls it.
    ASSERT_TRUE(social->pendingFailure);
    social->pendingFailure(VOQErrorCode::PF_FailedLinking);
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::AppSettingsScreen) << "any other failure leaves the player here";

    // The button must open again by itself within the delay; the extra second allows for frames
    // that do not end exactly on it.
    EXPECT_TRUE(RunUntil([&] { return Settings().FBLoginButton->IsInteractable(); }, AppSettingsUI::SOCIAL_BUTTON_REFRESH_DELAY + 1.f));
    EXPECT_EQ(Text(Settings().FBLoginButtonText), "Log in to Facebook");

    // This second press stores a new callback, so the failure below answers the new request and
    // not the finished one.
    Tap(Settings().FBLoginButton->Owner());
    social->pendingFailure(VOQErrorCode::PF_FBAccountAlreadyClaimed);
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::LinkError);
    EXPECT_EQ(social->State(), FacebookManager::FBState::LinkPFWithFB) << "the popup goes on with the link";
}

TEST_F(SettingsScreen, LeavingByBackOrHomeSavesButTheNamePopupDoesNot) {
    // Runs frames until no save is waiting. Without this, a save left over from start-up could
    // pass for one made by leaving the screen.
    const auto quiet = [&] { return RunUntil([&] { return !Preferences().SavePending(); }, 5.f); };
    ASSERT_TRUE(quiet());
    TopBarUI& bar = *Ui().TopBarUIInstance;

    Tap(Settings().ChangeNameButton->Owner());
    ASSERT_EQ(Ui().CurrentUIScreen(), Screen::NameEntry);
    EXPECT_TRUE(Settings().IsShowing()) << "the settings stay under the popup";
    EXPECT_FALSE(Preferences().SavePending());
    // The first Back closes just the popup and the second one leaves the settings, so the save
    // must show up only after the second.
    Tap(bar.BackButton->Owner());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::AppSettingsScreen);
    EXPECT_FALSE(Preferences().SavePending()) << "Back on the popup is not Back on the settings";

    Tap(bar.BackButton->Owner());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::HomeScreen);
    EXPECT_TRUE(Preferences().SavePending());
    // The save started by Back has to finish first, or the check after Home would be met by it.
    ASSERT_TRUE(quiet());
    Open();
    Tap(bar.HomeButton->Owner());
    EXPECT_TRUE(Preferences().SavePending());
}

TEST_F(SettingsScreen, RestartCareerAsksFirst) {
    // The tap leads to a screen of its own that asks, so the career is not restarted from this
    // button directly.
    Tap(Settings().RestartCareerButton->Owner());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::RestartCareerModeScreen);
}

}  // namespace
