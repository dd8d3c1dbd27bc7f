#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "core/GameConstants.h"
#include "core/VOQSingleton.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/routines/Routine.h"
#include "platform/widgets/Sprite.h"

namespace platform {
class RectTransform;
class SceneObject;
struct Template;
}  // namespace platform

class AppSettingsUI;
class CarRenderTexture;
class CarSelectionUI;
class CareerUI;
class CustomerSupportUI;
class EndOfGameUI;
class GenericWarningUI;
class HomeScreenUI;
class InGameScreenUI;
class LeaderboardsUI;
class LinkErrorUI;
class LoadingScreenUI;
class MultiPlayerLobbyUI;
class MultiPlayerWaitingRoomUI;
class MultiplayerMenuUI;
class NameEntryUI;
class RaceOptionsUI;
class RaceSetupUI;
class StatisticsUI;
class TopBarUI;
class TrackSelectionUI;
class VersionErrorUI;

/// The navigation shell: which screen shows, and the history that Back and Home walk.
///
/// It survives every scene load. Every change of screen goes through `ShowUI`, which
/// records the target, switches the menu background and the top bar, hides every screen
/// and shows the target by its own `Show`. The history never holds a screen twice, and
/// going to the previous screen drops the current one. A screen whose field is empty is
/// tracked in the history all the same. Main thread only.
class UIManager : public VOQSingleton<UIManager> {
public:
    enum class UIScreen : std::int32_t {
        None = 0,
        HomeScreen = 1,
        Settings = 2,
        InGame = 3,
        CarSelection = 4,
        TrackSelection = 5,
        RaceSetup = 6,
        MultiplayerMenu = 7,
        MultiPlayerLobby = 8,
        MultiPlayerWaitingRoom = 9,
        CareerScreen = 10,
        LoadingScreen = 11,
        RaceOptionsScreen = 12,
        EndOfGame = 13,
        NameEntry = 14,
        VersionError = 15,
        LinkError = 16,
        LeaderboardsScreen = 17,
        AppSettingsScreen = 18,
        StatisticsScreen = 19,
        AFKWarningScreen = 20,
        GenericWarning = 21,
        FailedCareerSeriesWarningScreen = 22,
        BannedWarningScreen = 23,
        FailedJoinRoomWarning = 24,
        ResetCareerModeScreen = 25,
        RestartCareerModeScreen = 26,
    };
    BOOST_DESCRIBE_NESTED_ENUM(UIScreen, None, HomeScreen, Settings, InGame, CarSelection, TrackSelection, RaceSetup, MultiplayerMenu,
                               MultiPlayerLobby, MultiPlayerWaitingRoom, CareerScreen, LoadingScreen, RaceOptionsScreen, EndOfGame,
                               NameEntry, VersionError, LinkError, LeaderboardsScreen, AppSettingsScreen, StatisticsScreen,
                               AFKWarningScreen, GenericWarning, FailedCareerSeriesWarningScreen, BannedWarningScreen,
                               FailedJoinRoomWarning, ResetCareerModeScreen, RestartCareerModeScreen)

    // The screens, set by the shell's layouts (see `CheckWiring`).
    platform::Handle<HomeScreenUI> HomeScreenUIInstance;
    platform::Handle<TopBarUI> TopBarUIInstance;
    platform::Handle<CarSelectionUI> CarSelectionUIInstance;
    platform::Handle<TrackSelectionUI> TrackSelectionUIInstance;
    platform::Handle<RaceSetupUI> RaceSetupUIInstance;
    platform::Handle<LoadingScreenUI> LoadingScreenUIInstance;
    platform::Handle<InGameScreenUI> InGameScreenUIInstance;
    platform::Handle<RaceOptionsUI> RaceOptionsUIInstance;
    platform::Handle<AppSettingsUI> AppSettingsUIInstance;
    platform::Handle<EndOfGameUI> EndOfGameUIInstance;
    platform::Handle<NameEntryUI> NameEntryUIInstance;
    platform::Handle<VersionErrorUI> VersionErrorUIInstance;
    platform::Handle<LinkErrorUI> LinkErrorUInstance;
    platform::Handle<LeaderboardsUI> LeaderboardsUInstance;
    platform::Handle<CareerUI> CareerUIInstance;
    platform::Handle<StatisticsUI> StatisticsUIInstance;
    platform::Handle<MultiplayerMenuUI> MultiplayerMenuUIInstance;
    platform::Handle<MultiPlayerLobbyUI> MultiPlayerLobbyUIInstance;
    platform::Handle<MultiPlayerWaitingRoomUI> MultiPlayerWaitingRoomUIInstance;
    platform::Handle<GenericWarningUI> GenericWarningUIInstance;
    /// The player support form over the settings screen.
    platform::Handle<CustomerSupportUI> CustomerSupportUIInstance;
    /// The menu car preview.
    platform::Handle<CarRenderTexture> CarRenderTextureInstance;

    /// The shared menu background, shown on every screen but the race's own.
    platform::Handle<platform::SceneObject> MainBackgroundCanvas;
    /// Covers the screens that need the internet while there is none (the top bar switches it).
    platform::Handle<platform::SceneObject> NoInternetConnectionBlocker;
    /// The canvas the screen dirt lies on; shown with the race display.
    platform::Handle<platform::SceneObject> DirtOnScreenCanvas;
    /// The splat pictures; each pooled splat wears one picked at random.
    std::vector<platform::Sprite> ScreenDirtSprites;
    /// The splat, a `SetRandomTexture` on its root; made `SCREEN_DIRT_POOL_SIZE` times.
    const platform::Template* ScreenDirtTemplate = nullptr;
    static constexpr int SCREEN_DIRT_POOL_SIZE = 100;
    static constexpr float SCREEN_DIRT_POOL_FILL_INTERVAL = 0.1f;  ///< s between two pooled splats
    static constexpr int SCREEN_DIRT_WIPE_STEPS = 20;              ///< frames of one wipe
    static constexpr int SCREEN_DIRT_SORT_ORDER = -101;            ///< behind every screen

    /// Which folder of track icons `GetSpriteForTrack` reads.
    enum class TrackIconType : std::int32_t { Transparent = 0, Small = 1, Big = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(TrackIconType, Transparent, Small, Big)
    static constexpr const char* TRACK_SELECTION_ICONS_TRANSPARENT = "TrackSelectionIconsTransparent";
    static constexpr const char* TRACK_SELECTION_ICONS_SMALL = "TrackSelectionIconsSmall";
    static constexpr const char* TRACK_SELECTION_ICONS_BIG = "TrackSelectionIconsBig";

    /// Checks the wiring once the shell is built: each screen field left empty is taken
    /// from the registry's children, and a screen, the screen-dirt canvas, the car
    /// preview or one of the plain time-of-day and car-class pictures that is still
    /// missing throws a `std::runtime_error` naming its type. The warning popup and the
    /// support form are not checked.
    void CheckWiring();

    /// Nothing when `screen` is current; back to it when it is the previous one; else it
    /// joins the history (once). Then every screen hides and `screen` shows.
    void ShowUI(UIScreen screen);
    /// None for an empty history, the home screen for one entry, else the last entry
    /// (the race screen reads as home while the player's car does not exist).
    UIScreen CurrentUIScreen() const;
    /// The screen Back returns to: None for an empty history, the home screen for one
    /// entry, else the second-to-last entry.
    UIScreen PreviousUIScreen() const;
    void ShowPreviousScreen() { ShowUI(PreviousUIScreen()); }
    void ClearNavigationHistory() { history_.clear(); }
    /// Drops `screen` and everything after it, unless it is absent or the first entry.
    void ClearNavigationHistoryFromScreen(UIScreen screen);
    /// Back to the race setup, or to the multiplayer menu after an online race.
    void OnExitingRace();
    /// Back to the career screen, which animates the race's results when asked.
    void OnExitingCareerRace(bool animateCareerResults);
    /// Whether the career screen is to animate the last race's results.
    bool AnimateCareerResults() const { return animateCareerResults_; }

    const std::vector<UIScreen>& NavigationHistory() const { return history_; }

    // Shared pictures, read from the world's sprite library by their fixed paths. A value
    // outside its enumeration logs a warning and answers the first picture of its kind.
    platform::Sprite GetPreferredDayTimeSprite(GameConstants::DayNight dayTime, bool glow) const;
    platform::Sprite GetSpriteForCarType(GameConstants::CarTypes carTypes) const;
    platform::Sprite GetSpriteForControlMode(GameConstants::ControlMode mode) const;
    /// The icon "{folder}/{track}", looked up on every call.
    platform::Sprite GetSpriteForTrack(GameConstants::Tracks trackName, TrackIconType iconType) const;
    static const char* TrackIconFolder(TrackIconType iconType);

    // ---- screen dirt: splats on the player's visor ----
    /// Lays a pooled splat at (x, y) of the screen, each 0..1 from the left and the bottom (z
    /// is ignored). Nothing when every splat is in use or none is pooled yet.
    void AddScreenDirt(const platform::Vec3& position);
    /// Wipes the visor from the right edge to the left over `SCREEN_DIRT_WIPE_STEPS`
    /// frames; nothing while a wipe runs.
    void CleanScreenDirt();
    /// Starts filling the splat pool, one splat every `SCREEN_DIRT_POOL_FILL_INTERVAL`, so
    /// that a race never makes one.
    void InitScreenDirtPooler();
    /// The splats on the visor now, in the order they were laid.
    const std::vector<platform::Handle<platform::RectTransform>>& ScreenDirtShown() const { return _dirtOnScreen; }
    /// Splats pooled and free.
    std::size_t ScreenDirtPooled() const { return _dirtPooler.size(); }
    bool IsCleaningScreenDirt() const { return wipeRoutine_.IsRunning(); }

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    /// Hides every screen but the top bar and the forced-update screen; off the race
    /// screen it also switches the touch driving controls off.
    void HideAllUI();
    void Display(UIScreen screen);
    void ShowCarPreview();
    platform::Sprite Picture(const std::string& path) const;
    platform::Routine FillScreenDirtPool();
    platform::Routine WipeScreenDirt(float start);

    std::vector<UIScreen> history_;
    bool animateCareerResults_ = false;
    platform::RoutineHandle poolFillRoutine_;
    platform::RoutineHandle wipeRoutine_;
    std::vector<platform::Handle<platform::RectTransform>> _dirtOnScreen;
    std::deque<platform::Handle<platform::RectTransform>> _dirtPooler;
};
