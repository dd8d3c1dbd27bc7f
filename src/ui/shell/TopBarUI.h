#pragma once

#include <optional>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "ui/UIScreen.h"

namespace platform {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace platform

/// The bar over every menu screen: Home, Back, Resume, Restart and Statistics, the current
/// screen's title or, on the home screen, the news board, and the no-internet and
/// controller notices. The device back key acts as Back; while a warning popup shows it
/// closes the popup instead, so it never gets round the popup's lock.
///
/// The registry decides its flags on every navigation; `Show` applies all of them every
/// time. A race runs, for its buttons, exactly while the player's car facade exists.
class TopBarUI : public UIScreen {
public:
    static constexpr float GLOW_SPEED = 0.6f;           ///< s per unit of the notice's pulse
    static constexpr float GLOW_ALPHA_ADDITION = 0.5f;  ///< least alpha of the pulsing icon
    static constexpr float GLOW_ALPHA_SWING = 0.4f;
    static constexpr float NEWS_LOOP_PAUSE = 2.f;         ///< s between loops of the news board
    static constexpr float NEWS_CHARACTER_TIME = 0.075f;  ///< s per typed character
    static constexpr int NEWS_WINDOW = 20;                ///< characters the board shows at once

    /// The title of the current screen, drawn in the display face.
    platform::Handle<platform::Text> ScreenTitleText;
    std::string HotLapsTitle = "HOT LAPS";
    std::string SinglePlayerTitle = "SINGLE RACE";
    std::string MultiplayerTitle = "MULTIPLAYER";
    std::string CareerTitle = "CAREER";
    std::string RaceOptionsTitle = "RACE OPTIONS";
    std::string CarSelectionTitle = "CHOOSE CAR";
    std::string TrackSelectionTitle = "CHOOSE TRACK";
    std::string SettingsTitle = "SETTINGS";
    std::string LeaderboardTitle = "LEADERBOARDS";
    std::string PlayerStatisticsTitle = "STATISTICS";

    platform::Handle<platform::Button> HomeButton;
    platform::Handle<platform::Button> BackButton;
    platform::Handle<platform::Button> ResumeButton;
    platform::Handle<platform::Button> RestartRaceButton;
    platform::Handle<platform::Button> PlayerStatisticsButton;
    platform::Handle<platform::SceneObject> WifiWarningNotificationGo;
    platform::Handle<platform::Image> WifiIcon;  ///< pulsed while offline
    platform::Handle<platform::SceneObject> GameControllerNotificationGo;
    platform::Handle<platform::SceneObject> LedBoardGo;
    platform::Handle<platform::Text> LedBoardText;

    /// Run by Home (outside a race) and Back before they navigate. Screens that must act
    /// before the player leaves them subscribe while they are enabled.
    platform::Event<> OnCloseCurrentScreen;

    void Show(bool state, bool showHome, bool showBack, bool showResume, bool showRestartRace, bool showPlayerStatistics,
              bool refreshLEDNews);
    /// Whether the Home, Back and Statistics buttons react; popups lock them while they show.
    void EnableNavigationAndStatisticsButtons(bool isHomeButtonInteractive, bool isBackButtonInteractive,
                                              bool isPlayerStatisticsInteractive);
    /// Whether Back and the device back key may navigate.
    bool CanGoBack() const { return canGoBack_; }

    void OnHomeButtonClicked();
    void OnResumeButtonClicked();
    /// Back when `CanGoBack`, else nothing.
    void OnBackButtonPressed();
    void OnBackButtonClicked();
    void OnPlayerStatisticsButtonClicked();
    void OnRestartRaceButtonClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    void RefreshTitle();
    /// Types one piece of the news on the board; false when that piece is empty.
    bool StartNews();
    void StopNews();

    bool canGoBack_ = false;
    std::optional<platform::Color> wifiImageStartColor_;
};
