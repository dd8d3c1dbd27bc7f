/*
 * Connects the settings screen's buttons, sliders and toggles to the managers that keep the
 * settings, and fills the widgets from those managers. Subscribe hooks up the handlers while the
 * component is enabled; Show closes the side panels and, on showing, calls RefreshUI, which reads
 * the current values. A change by the player goes through its handler to a manager at once, while
 * values loaded into the widgets are set silently so as not to come back as changes. SaveSettings
 * asks for the changes to be saved when the top bar reports that the screen is being left.
 */
#include "ui/shell/AppSettingsUI.h"

#include <algorithm>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/GameConfiguration.h"
#include "core/LocalNotificationManager.h"
#include "core/PersistentData.h"
#include "core/PlayerPreferencesManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "core/util/MathHelpers.h"
#include "core/util/SliderHelpers.h"
#include "core/util/ToggleHelpers.h"
#include "online/FacebookManager.h"
#include "online/PlayFabManager.h"
#include "platform/base/Format.h"
#include "platform/device/LinkOpener.h"
#include "platform/routines/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"
#include "ui/theme/Theme.h"

using Screen = UIManager::UIScreen;
using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;
using VOQ::Util::Helpers::MathHelpers;
using VOQ::Util::Helpers::SliderHelpers;
using VOQ::Util::Helpers::ToggleHelpers;

namespace {

void Play(SoundNames sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

void Send(std::string_view event) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendCustomEvent(event);
}

// Each switch plays its sound and reports its new state.
void Switched(std::string_view event, bool on) {
    Play(on ? SoundNames::click : SoundNames::close);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->SendCustomEvent(event, AnalyticsData{{std::string(AnalyticsConstants::State),
                                                         std::string(on ? AnalyticsConstants::On : AnalyticsConstants::Off)}});
}

void Open(Screen screen) {
    if (UIManager* shell = UIManager::Instance()) shell->ShowUI(screen);
}

// An address left empty in the configuration means there is none: nothing opens.
void OpenConfigured(std::string GameConfiguration::*address) {
    // The member pointer names the configuration field to read, so one function serves the chat,
    // page and site links. Without loaded data the link counts as empty.
    const PersistentData* data = PersistentData::Current();
    const std::string link = data ? data->Configuration().*address : std::string();
    if (link.empty()) return;
    if (!platform::OpenLink(link)) VOQDebug::LogWarningFormat("Cannot open the configured link {0}", link);
}

void SetText(const platform::Handle<platform::Text>& text, const std::string& value) {
    if (platform::Text* target = text.Get()) target->SetText(value);
}

void SetInteractable(const platform::Handle<platform::Button>& button, bool interactable) {
    if (platform::Button* target = button.Get()) target->SetInteractable(interactable);
}

PlayerPreferencesManager* Preferences() {
    return PlayerPreferencesManager::Instance();
}

const PlayerPreferences::SettingsData& Settings() {
    // Static, because a reference to it is returned and has to outlive the call. Without a
    // preferences manager the screen thus shows default settings.
    static const PlayerPreferences::SettingsData defaults;
    const PlayerPreferencesManager* preferences = Preferences();
    return preferences ? preferences->Prefs.Settings : defaults;
}

// True implies that the manager exists, which lets OnFBLoginButtonClicked call it without a check
// of its own.
bool SocialLoggedIn() {
    const FacebookManager* social = FacebookManager::Instance();
    return social && social->IsLoggedIn();
}

}  // namespace

void AppSettingsUI::OnCreate() {
    // Either slider may be unassigned. The range is set here once; StepVolume later reads the
    // maximum back from the slider.
    for (platform::Slider* slider : {MusicVolumeSlider.Get(), SFXVolumeSlider.Get()}) {
        if (!slider) continue;
        slider->SetMinValue(0.f);
        slider->SetMaxValue(VOLUME_RANGE_MAX);
    }
}

void AppSettingsUI::OnEnable() {
    Subscribe(true);
}

void AppSettingsUI::OnDisable() {
    Subscribe(false);
}

// One table of widget and handler pairs serves both directions, so OnEnable and OnDisable work
// through the same list. A new control needs a single line here. Unassigned widgets are skipped.
void AppSettingsUI::Subscribe(bool add) {
    const auto click = [&](const platform::Handle<platform::Button>& button, void (AppSettingsUI::*handler)()) {
        platform::Button* target = button.Get();
        if (!target) return;
        if (add)
            target->onClick.Add(this, handler);
        else
            target->onClick.Remove(this, handler);
    };
    const auto slide = [&](const platform::Handle<platform::Slider>& slider, void (AppSettingsUI::*handler)(float)) {
        platform::Slider* target = slider.Get();
        if (!target) return;
        if (add)
            target->onValueChanged.Add(this, handler);
        else
            target->onValueChanged.Remove(this, handler);
    };
    const auto toggle = [&](const platform::Handle<platform::Toggle>& toggle, void (AppSettingsUI::*handler)(bool)) {
        platform::Toggle* target = toggle.Get();
        if (!target) return;
        if (add)
            target->onValueChanged.Add(this, handler);
        else
            target->onValueChanged.Remove(this, handler);
    };
    click(FBLoginButton, &AppSettingsUI::OnFBLoginButtonClicked);
    click(ChangeNameButton, &AppSettingsUI::OnChangeNameButtonClicked);
    click(MusicVolumeButton, &AppSettingsUI::OnMusicVolumeButtonClicked);
    click(SFXVolumeButton, &AppSettingsUI::OnSFXVolumeButtonClicked);
    click(OtherOptionsButton, &AppSettingsUI::OnOtherOptionsButtonClicked);
    click(OtherOptionsCloseButton, &AppSettingsUI::OnOtherOptionsCloseButtonClicked);
    click(CreditsButton, &AppSettingsUI::OnCreditsButtonClicked);
    click(CreditsCloseButton, &AppSettingsUI::OnCreditsCloseButtonClicked);
    click(JoinDiscordButton, &AppSettingsUI::OnJoinDiscordButtonClicked);
    click(FacebookButtonClicked, &AppSettingsUI::OnFacebookPageButtonClicked);
    click(VOQLogoButton, &AppSettingsUI::OnVOQLogoButtonClicked);
    click(BrisvaneLogoButton, &AppSettingsUI::OnBrisvaneLogoButtonClicked);
    click(RestartCareerButton, &AppSettingsUI::OnRestartCareerButtonClicked);
    click(ContactUsButton, &AppSettingsUI::OnContactUsButtonClicked);
    slide(MusicVolumeSlider, &AppSettingsUI::OnMusicVolumeChanged);
    slide(SFXVolumeSlider, &AppSettingsUI::OnSFXVolumeChanged);
    toggle(NotificationToggle, &AppSettingsUI::OnNotificationToggled);
    toggle(DirtToggle, &AppSettingsUI::OnDirtToggled);
    toggle(DirtOnScreenToggle, &AppSettingsUI::OnDirtOnScreenToggled);
    toggle(NameTagsToggle, &AppSettingsUI::OnNameTagsToggled);
    // The top bar raises this before its Home and Back buttons navigate.
    const UIManager* shell = UIManager::Instance();
    if (TopBarUI* bar = shell ? shell->TopBarUIInstance.Get() : nullptr) {
        if (add)
            bar->OnCloseCurrentScreen.Add(this, &AppSettingsUI::SaveSettings);
        else
            bar->OnCloseCurrentScreen.Remove(this, &AppSettingsUI::SaveSettings);
    }
}

void AppSettingsUI::Show(bool state) {
    if (state == IsShowing()) return;
    SetShowing(state);
    // Closed on showing and on hiding alike, so a visit starts on the main page whatever was left
    // open.
    ShowCustomerSupport(false);
    ShowPanel(OtherOptionsPanel, false);
    ShowPanel(CreditsPanel, false);
    if (state) RefreshUI();
}

void AppSettingsUI::UpdateProfilePicture(const platform::Sprite& picture) {
    if (platform::Image* image = ProfilePictureImage.Get()) image->SetSprite(picture);
}

void AppSettingsUI::ShowCustomerSupport(bool state) {
    // Set before the event, so a listener that asks for the state gets the new one. The event is
    // raised even when the state is unchanged, as when Show closes a support view that was not
    // open.
    customerSupportShowing_ = state;
    onCustomerSupportShown.Raise(state);
}

void AppSettingsUI::ShowPanel(const platform::Handle<platform::SceneObject>& panel, bool state) {
    if (platform::SceneObject* object = panel.Get()) object->SetActive(state);
}

void AppSettingsUI::RefreshUI() {
    SetInteractable(ChangeNameButton, true);
    // Undoes the lock set by OnFBLoginButtonClicked; RefreshAfterSocialButton relies on this call.
    SetInteractable(FBLoginButton, true);
    const PlayFabManager* backend = PlayFabManager::Instance();
    SetText(PlayFabID, platform::Format(PLAYER_ID_FORMAT, backend ? backend->PFID() : std::string(PlayFabManager::NO_PLAYER_ID)));
    const ApplicationManager* application = ApplicationManager::Instance();
    SetText(AppVersionText, application ? application->AppVersion() : std::string());
    const PlayerPreferences::SettingsData& settings = Settings();
    // Set silently: a heard change would run the volume handler, which stores the value again and
    // plays the slider sound.
    if (platform::Slider* slider = SFXVolumeSlider.Get()) SliderHelpers::SilentValueChange(*slider, settings.SFXVolume);
    if (platform::Slider* slider = MusicVolumeSlider.Get()) SliderHelpers::SilentValueChange(*slider, settings.MusicVolume);
    // The silent change skipped the handlers, so label and icon are redrawn by hand, and only
    // after the sliders hold their new values, because RedrawVolume reads them from there.
    RedrawVolume(SFXVolumeSlider, SFXVolumeSliderText, SFXVolumeButtonIcon, SFX_LABEL_FORMAT);
    RedrawVolume(MusicVolumeSlider, MusicVolumeSliderText, MusicVolumeButtonIcon, MUSIC_LABEL_FORMAT);
    SetText(PlayerNameText, settings.PlayerName);
    // Has to follow the new text, since the fit is measured on it.
    FitPlayerName();
    SetText(FBLoginButtonText, std::string(SocialLoggedIn() ? SOCIAL_LOG_OUT_CAPTION : SOCIAL_LOG_IN_CAPTION));
}

void AppSettingsUI::FitPlayerName() const {
    platform::Text* name = PlayerNameText.Get();
    const platform::RectTransform* rect = name ? platform::RectOf(name->Owner()) : nullptr;
    if (!rect) return;
    float size = PlayerNameFontSize;
    // Starts at full size every time, so a shorter name grows back after a long one had shrunk the
    // text.
    name->SetFontSize(size);
    while (size > Theme::SMALL_SIZE && name->PreferredSize().x > rect->Rect().Width()) {
        // Goes down by 2 but not below the floor: from 40 with a floor of 35 the sizes are 40, 38,
        // 36 and 35. At the floor the loop ends, whatever the name's width.
        size = std::max(Theme::SMALL_SIZE, size - 2.f);
        name->SetFontSize(size);
    }
}

std::string AppSettingsUI::VolumeLabel(std::string_view format, float value) {
    return platform::Format(format, value);
}

void AppSettingsUI::RedrawVolume(const platform::Handle<platform::Slider>& slider, const platform::Handle<platform::Text>& label,
                                 const platform::Handle<platform::Image>& icon, std::string_view format) const {
    const platform::Slider* source = slider.Get();
    if (!source) return;
    // The value comes from the slider, not the settings, so the label matches the slider even
    // without a preferences manager.
    SetText(label, VolumeLabel(format, source->Value()));
    // Music and effects share the two sprites; a value of 0 gives the off picture.
    if (platform::Image* picture = icon.Get()) picture->SetSprite(source->Value() > 0.f ? MusicOnSprite : MusicOffSprite);
}

void AppSettingsUI::OnMusicVolumeChanged(float value) {
    RedrawVolume(MusicVolumeSlider, MusicVolumeSliderText, MusicVolumeButtonIcon, MUSIC_LABEL_FORMAT);
    if (PlayerPreferencesManager* preferences = Preferences()) preferences->SetMusicVolume(value);
    Play(SoundNames::slider);
}

void AppSettingsUI::OnSFXVolumeChanged(float value) {
    RedrawVolume(SFXVolumeSlider, SFXVolumeSliderText, SFXVolumeButtonIcon, SFX_LABEL_FORMAT);
    if (PlayerPreferencesManager* preferences = Preferences()) preferences->SetSFXVolume(value);
    Play(SoundNames::slider);
}

// The next step comes from the saved volume, not the slider: full goes to silence,
// below half to half, anything else to full.
void AppSettingsUI::StepVolume(platform::Slider* slider, float saved, void (AppSettingsUI::*changed)(float)) {
    if (!slider) return;
    // The saved value is cut to a whole number first. With a maximum of 10, a saved 3.6 counts as
    // 3 and steps to 5, 7 steps to 10 and 10 to 0. A saved 9.6 also steps to 10, which a rounding
    // slider may already show, and then the handler is called directly.
    const float next = static_cast<float>(MathHelpers::GetNextValue(static_cast<int>(saved), static_cast<int>(slider->MaxValue())));
    // A saved value between whole steps shows rounded, possibly as the very step asked
    // for; the setting still has to move there, or the button would stay stuck on it.
    if (slider->Value() == next && saved != next)
        (this->*changed)(next);
    else
        slider->SetValue(next);
    Play(SoundNames::click);
}

void AppSettingsUI::OnMusicVolumeButtonClicked() {
    // Passes the handler that belongs to the same slider; a mismatch would store the step in the
    // other volume.
    StepVolume(MusicVolumeSlider.Get(), Settings().MusicVolume, &AppSettingsUI::OnMusicVolumeChanged);
}

void AppSettingsUI::OnSFXVolumeButtonClicked() {
    StepVolume(SFXVolumeSlider.Get(), Settings().SFXVolume, &AppSettingsUI::OnSFXVolumeChanged);
}

void AppSettingsUI::OnNotificationToggled(bool on) {
    // This state belongs to the notification manager and not to the player settings, so the
    // options panel reads it back from there.
    if (LocalNotificationManager* reminders = LocalNotificationManager::Instance()) reminders->SetLocalNotificationsEnabled(on);
    Switched(AnalyticsConstants::ChangedNotificationsState, on);
}

void AppSettingsUI::OnDirtToggled(bool on) {
    if (PlayerPreferencesManager* preferences = Preferences()) preferences->SetDirtMode(on);
    Switched(AnalyticsConstants::ChangedDirtState, on);
}

void AppSettingsUI::OnDirtOnScreenToggled(bool on) {
    if (PlayerPreferencesManager* preferences = Preferences()) preferences->SetScreenDirtMode(on);
    Switched(AnalyticsConstants::ChangedDirtOnScreenState, on);
}

void AppSettingsUI::OnNameTagsToggled(bool on) {
    // TrackerManager::UpdateData checks IsNameTagsOn at each update, so the race display reads the
    // setting for itself, with no call from here.
    if (PlayerPreferencesManager* preferences = Preferences()) preferences->SetNameTagsMode(on);
    Switched(AnalyticsConstants::ChangedNameTagsState, on);
}

void AppSettingsUI::OnOtherOptionsButtonClicked() {
    ShowPanel(OtherOptionsPanel, true);
    // The switches are filled when the panel opens, not in RefreshUI, so they show the state of
    // that moment.
    const LocalNotificationManager* reminders = LocalNotificationManager::Instance();
    const PlayerPreferences::SettingsData& settings = Settings();
    // No notification manager shows as off. The change is silent, so Switched neither plays a
    // sound nor reports a switch the player did not make.
    if (platform::Toggle* toggle = NotificationToggle.Get())
        ToggleHelpers::SilentValueChange(*toggle, reminders && reminders->LocalNotificationsEnabled());
    if (platform::Toggle* toggle = DirtToggle.Get()) ToggleHelpers::SilentValueChange(*toggle, settings.IsDirtOn);
    if (platform::Toggle* toggle = DirtOnScreenToggle.Get()) ToggleHelpers::SilentValueChange(*toggle, settings.IsScreenDirtOn);
    if (platform::Toggle* toggle = NameTagsToggle.Get()) ToggleHelpers::SilentValueChange(*toggle, settings.IsNameTagsOn);
    Play(SoundNames::click);
}

void AppSettingsUI::OnOtherOptionsCloseButtonClicked() {
    ShowPanel(OtherOptionsPanel, false);
    Play(SoundNames::close);
}

void AppSettingsUI::OnCreditsButtonClicked() {
    ShowPanel(OtherOptionsPanel, false);
    ShowPanel(CreditsPanel, true);
    Play(SoundNames::click);
    Send(AnalyticsConstants::AccessCredits);
}

void AppSettingsUI::OnCreditsCloseButtonClicked() {
    ShowPanel(CreditsPanel, false);
    // Returns to the panel the credits were opened from. It is shown directly, so the switches are
    // not filled again and no click sound plays.
    ShowPanel(OtherOptionsPanel, true);
    Play(SoundNames::close);
}

void AppSettingsUI::OnChangeNameButtonClicked() {
    Open(Screen::NameEntry);
    Play(SoundNames::click);
}

void AppSettingsUI::OnRestartCareerButtonClicked() {
    Open(Screen::RestartCareerModeScreen);
    Play(SoundNames::click);
}

void AppSettingsUI::OnJoinDiscordButtonClicked() {
    OpenConfigured(&GameConfiguration::communityChat);
}

void AppSettingsUI::OnFacebookPageButtonClicked() {
    OpenConfigured(&GameConfiguration::socialPage);
}

void AppSettingsUI::OnVOQLogoButtonClicked() {
    OpenConfigured(&GameConfiguration::makerSite);
    // Counts the tap, whether or not an address was configured and opened.
    Send(AnalyticsConstants::CLICKED_VOQ_LOGO);
}

void AppSettingsUI::OnBrisvaneLogoButtonClicked() {
    OpenConfigured(&GameConfiguration::partnerSite);
    Send(AnalyticsConstants::CLICKED_BRISVANE_LOGO);
}

void AppSettingsUI::OnContactUsButtonClicked() {
    Play(SoundNames::click);
    ShowCustomerSupport(true);
    Send(AnalyticsConstants::AccessContactCS);
}

void AppSettingsUI::SaveSettings() {
    const UIManager* shell = UIManager::Instance();
    // The event can come while another screen is current, and then nothing is saved here. The
    // shell must still name this screen for the check to pass, so the event has to come before the
    // navigation.
    if (!shell || shell->CurrentUIScreen() != Screen::AppSettingsScreen) return;
    if (PlayerPreferencesManager* preferences = Preferences()) preferences->SavePlayerPrefChanges();
}

void AppSettingsUI::OnFBLoginButtonClicked() {
    FacebookManager* social = FacebookManager::Instance();
    if (SocialLoggedIn()) {
        SetText(FBLoginButtonText, std::string(SOCIAL_LOGGING_OUT_CAPTION));
        social->Logout();
    } else {
        SetText(FBLoginButtonText, std::string(SOCIAL_LOGGING_IN_CAPTION));
        if (social) {
            // The answer may come after this screen is gone. The failure callback therefore holds
            // a handle and checks it, while the success callback uses no member and needs none.
            const platform::Handle<AppSettingsUI> self(this);
            social->LinkPFWithFB(
                [] {
                    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
                        analytics->SendCustomEvent(
                            AnalyticsConstants::OnLinkFacebook,
                            AnalyticsData{{std::string(AnalyticsConstants::State), std::string(AnalyticsConstants::Success)}});
                    Play(SoundNames::success);
                },
                [self](VOQErrorCode code) {
                    if (AppSettingsUI* screen = self.Get()) screen->OnSocialLinkFailed(code);
                });
        }
    }
    // The refresh puts the button back whatever the outcome, also when no callback comes.
    SetInteractable(FBLoginButton, false);
    Play(SoundNames::click);
    // Runs on a fixed delay, not on the answer, and is started for login and logout alike, after
    // the button is locked.
    socialRefresh_ = StartRoutine(RefreshAfterSocialButton());
}

void AppSettingsUI::OnSocialLinkFailed(VOQErrorCode code) {
    // A warning, not an error: a refused link is an answer the player sees, not a fault.
    VOQDebug::LogWarningFormat("Error : {0}", EnumHelpers::Description(code));
    // Every code but this one ends with the error sound; an account already claimed leads to a
    // screen of its own.
    if (code != VOQErrorCode::PF_FBAccountAlreadyClaimed) {
        Play(SoundNames::error);
        return;
    }
    Open(Screen::LinkError);
    if (FacebookManager* social = FacebookManager::Instance()) social->SetState(FacebookManager::FBState::LinkPFWithFB);
}

platform::Routine AppSettingsUI::RefreshAfterSocialButton() {
    co_await platform::Seconds(SOCIAL_BUTTON_REFRESH_DELAY);
    // The login state is read only now, so the caption tells what has been reached after the
    // delay, and the button can be pressed again.
    RefreshUI();
    Play(SoundNames::success);
}
