#pragma once

#include <string>
#include <string_view>

#include "online/VOQErrorCode.h"
#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/routines/Routine.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIScreen.h"

namespace platform {
class Button;
class Image;
class SceneObject;
class Slider;
class Text;
class Toggle;
}  // namespace platform

/// The settings screen: the two volumes, the four switches of the other-options panel,
/// the driver name and account, the credits, the outside links and the way to restart
/// the career.
///
/// It keeps no settings of its own: every value shown is read from the saved
/// preferences (or the reminder manager) on each refresh, and every change is handed at
/// once to its owner's setter, which applies and saves it. The switches act where they
/// are read (the race display, the name tags, the car kit's tyre effects). A link whose
/// address is not configured does nothing. Listeners live from enable to disable.
/// Main thread only.
class AppSettingsUI : public UIScreen {
public:
    static constexpr float SOCIAL_BUTTON_REFRESH_DELAY = 10.f;  ///< s of game time after the social button
    static constexpr float VOLUME_RANGE_MAX = 100.f;            ///< both sliders run 0..this
    static constexpr std::string_view PLAYER_ID_FORMAT = "ID: {0}";
    static constexpr std::string_view MUSIC_LABEL_FORMAT = "Music: <color=#e9a70c>{0}</color>";
    static constexpr std::string_view SFX_LABEL_FORMAT = "SFX: <color=#e9a70c>{0}</color>";
    static constexpr std::string_view SOCIAL_LOG_OUT_CAPTION = "Log out of Facebook";
    static constexpr std::string_view SOCIAL_LOG_IN_CAPTION = "Log in to Facebook";
    static constexpr std::string_view SOCIAL_LOGGING_OUT_CAPTION = "Logging out...";
    static constexpr std::string_view SOCIAL_LOGGING_IN_CAPTION = "Logging in...";

    // ---- the account ----
    platform::Handle<platform::Button> FBLoginButton;
    platform::Handle<platform::Text> FBLoginButtonText;
    platform::Handle<platform::Button> ChangeNameButton;
    platform::Handle<platform::Text> PlayerNameText;  ///< drawn literally: the name comes from the backend
    /// Canvas units; a name too wide for its line is drawn smaller, down to the theme's least size.
    float PlayerNameFontSize = 32.f;
    platform::Handle<platform::Image> ProfilePictureImage;
    platform::Handle<platform::Text> PlayFabID;
    platform::Handle<platform::Text> AppVersionText;

    // ---- the volumes ----
    platform::Handle<platform::Slider> MusicVolumeSlider;
    platform::Handle<platform::Text> MusicVolumeSliderText;
    platform::Handle<platform::Button> MusicVolumeButton;
    platform::Handle<platform::Image> MusicVolumeButtonIcon;  ///< the picture the speaker button shows
    platform::Handle<platform::Slider> SFXVolumeSlider;
    platform::Handle<platform::Text> SFXVolumeSliderText;
    platform::Handle<platform::Button> SFXVolumeButton;
    platform::Handle<platform::Image> SFXVolumeButtonIcon;
    /// The speaker pictures, shared by both speaker buttons.
    platform::Sprite MusicOnSprite;
    platform::Sprite MusicOffSprite;

    // ---- the panels ----
    platform::Handle<platform::Button> OtherOptionsButton;
    platform::Handle<platform::SceneObject> OtherOptionsPanel;
    platform::Handle<platform::Button> OtherOptionsCloseButton;
    platform::Handle<platform::Toggle> NotificationToggle;
    platform::Handle<platform::Toggle> DirtToggle;
    platform::Handle<platform::Toggle> DirtOnScreenToggle;
    platform::Handle<platform::Toggle> NameTagsToggle;
    platform::Handle<platform::Button> CreditsButton;
    platform::Handle<platform::SceneObject> CreditsPanel;
    platform::Handle<platform::Button> CreditsCloseButton;

    // ---- the other buttons ----
    platform::Handle<platform::Button> JoinDiscordButton;
    platform::Handle<platform::Button> FacebookButtonClicked;
    platform::Handle<platform::Button> VOQLogoButton;
    platform::Handle<platform::Button> BrisvaneLogoButton;
    platform::Handle<platform::Button> RestartCareerButton;
    platform::Handle<platform::Button> ContactUsButton;

    /// Raised by `ShowCustomerSupport` with the state asked for; the support form, a
    /// panel of this screen, opens and closes on it.
    platform::Event<bool> onCustomerSupportShown;

    /// Nothing when `state` is the shown state. Otherwise the support form and both
    /// panels close, the screen refreshes when it now shows, and the root switches.
    void Show(bool state);
    /// Puts the social account's picture on the screen (the name popup copies it).
    void UpdateProfilePicture(const platform::Sprite& picture);
    /// Opens or closes the support form.
    void ShowCustomerSupport(bool state);
    bool IsCustomerSupportShowing() const { return customerSupportShowing_; }

    /// Reads everything shown again from its owner.
    void RefreshUI();
    /// Starts the preferences' quiet-time save, when the settings screen is the current one.
    void SaveSettings();

    // ---- handlers, public so that tests and tools can press them as the player does ----
    void OnMusicVolumeChanged(float value);
    void OnSFXVolumeChanged(float value);
    void OnMusicVolumeButtonClicked();
    void OnSFXVolumeButtonClicked();
    void OnNotificationToggled(bool on);
    void OnDirtToggled(bool on);
    void OnDirtOnScreenToggled(bool on);
    void OnNameTagsToggled(bool on);
    void OnOtherOptionsButtonClicked();
    void OnOtherOptionsCloseButtonClicked();
    void OnCreditsButtonClicked();
    void OnCreditsCloseButtonClicked();
    void OnChangeNameButtonClicked();
    void OnRestartCareerButtonClicked();
    void OnJoinDiscordButtonClicked();
    void OnFacebookPageButtonClicked();
    void OnVOQLogoButtonClicked();
    void OnBrisvaneLogoButtonClicked();
    void OnContactUsButtonClicked();
    void OnFBLoginButtonClicked();

    /// "Music: ..." or "SFX: ..." with the value in the default number format.
    static std::string VolumeLabel(std::string_view format, float value);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool add);
    void RedrawVolume(const platform::Handle<platform::Slider>& slider, const platform::Handle<platform::Text>& label,
                      const platform::Handle<platform::Image>& icon, std::string_view format) const;
    void StepVolume(platform::Slider* slider, float saved, void (AppSettingsUI::*changed)(float));
    void ShowPanel(const platform::Handle<platform::SceneObject>& panel, bool state);
    void FitPlayerName() const;
    void OnSocialLinkFailed(VOQErrorCode code);
    platform::Routine RefreshAfterSocialButton();

    bool customerSupportShowing_ = false;
    platform::RoutineHandle socialRefresh_;
};
