#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/enum.hpp>

#include "core/VOQSingleton.h"
#include "platform/base/Object.h"

class AppSettingsUI;
class CarRenderTexture;
class CarSelectionUI;
class CareerUI;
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

/// The navigation shell: which screen shows, and the history that back and home walk.
///
/// It survives every scene load. Showing a screen hides the others; the history never
/// holds a screen twice, and going back to the previous screen drops the current one.
/// Only the screens built so far are drawn; the others are tracked in the history all
/// the same. Main thread only.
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

    // The screens, set by the shell's layouts; a screen not built yet stays empty.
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
    /// The menu car preview.
    platform::Handle<CarRenderTexture> CarRenderTextureInstance;

    /// Nothing when `screen` is current; back to it when it is the previous one; else it
    /// joins the history (once). Then every screen hides and `screen` shows.
    void ShowUI(UIScreen screen);
    /// None for an empty history, the home screen for one entry, else the last entry
    /// (the race screen reads as home while the player's car does not exist).
    UIScreen CurrentUIScreen() const;
    void HideAllUI();
    void ClearNavigationHistory() { history_.clear(); }
    /// Back to the race setup, or to the multiplayer menu after an online race.
    void OnExitingRace();
    /// Back to the career screen, which animates the race's results when asked.
    void OnExitingCareerRace(bool animateCareerResults);
    /// Whether the career screen is to animate the last race's results.
    bool AnimateCareerResults() const { return animateCareerResults_; }

    const std::vector<UIScreen>& NavigationHistory() const { return history_; }

private:
    void BackTo(UIScreen screen);
    void Display(UIScreen screen);

    std::vector<UIScreen> history_;
    bool animateCareerResults_ = false;
};
