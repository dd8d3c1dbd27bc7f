/*
 * Fixes the exact text of analytics names at compile time, so a mistyped identifier fails to build
 * instead of opening a new series in the reports. Event names, parameter names and fixed values
 * share one flat list, and the type does not tell them apart; the pairing is made where an event
 * is built, as AnalyticsManager does for application start and races. The two nested enums supply
 * values for `State` and are described to Boost so that their enumerator names can be read at run
 * time. Nothing here holds state or depends on call order.
 */
#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <string_view>

/// Every analytics event, parameter and parameter value the game sends. A name is its
/// own text except for a few kept misspelt, since reports already group by them.
class AnalyticsConstants {
public:
    // The class only scopes its constants and enums, so no object of it can be made.
    AnalyticsConstants() = delete;

    // The views point at string literals, which live as long as the program, so they can be kept
    // or passed on without copying. Storing one in AnalyticsData does copy it, because parameter
    // names there are std::string.
    static constexpr std::string_view On = "On";
    static constexpr std::string_view Off = "Off";
    // One parameter name serves both enums below; the event it travels with tells which set of
    // values applies.
    static constexpr std::string_view State = "State";
    static constexpr std::string_view Failed = "Failed";
    static constexpr std::string_view Success = "Success";
    static constexpr std::string_view AppVersion = "AppVersion";
    // Identifier and text differ in the case of the last letter; the reports see the text.
    static constexpr std::string_view AppStartediOs = "AppStartediOS";
    // Sent on the manager's first frame with `AppVersion` as its one parameter.
    static constexpr std::string_view AppStartedAndroid = "AppStartedAndroid";
    static constexpr std::string_view IosDeviceGeneration = "IosDeviceGeneration";
    static constexpr std::string_view InstallMode = "InstallMode";
    static constexpr std::string_view InstallerName = "InstallerName";
    // An event, although the two names before it are its parameters: the manager sends
    // `InstallerName` and `InstallMode` with it.
    static constexpr std::string_view AppStartedSource = "AppStartedSource";
    // Parameter of `DefaultLanguageOnStartup`, where it carries the device's system language.
    static constexpr std::string_view CurrentLanguage = "CurrentLanguage";
    static constexpr std::string_view DefaultLanguageOnStartup = "DefaultLanguageOnStartup";
    static constexpr std::string_view OnLinkFacebook = "OnLinkFacebook";
    static constexpr std::string_view OnNameChangeResult = "OnNameChangeResult";
    // The text has a single c in its second half. Correcting it would split the count of logins
    // between two names.
    static constexpr std::string_view LoginSuccess = "LoginSucess";
    static constexpr std::string_view LoginPreference = "LoginPreference";
    static constexpr std::string_view LoginFailed = "LoginFailed";
    static constexpr std::string_view LoginFailErrorCode = "LoginFailErrorCode";
    // This and `PreferredSkin`, `SelectedTime` and `SelectedLaps` accompany only the start of a
    // race in AnalyticsManager::RaceEventData.
    static constexpr std::string_view RaceMode = "RaceMode";
    // The car and the track go with each race event, so starts, completions and early quits can
    // all be grouped by them.
    static constexpr std::string_view SelectedCarType = "SelectedCarType";
    static constexpr std::string_view SelectedTrack = "SelectedTrack";
    static constexpr std::string_view SelectedTime = "SelectedTime";
    static constexpr std::string_view SelectedLaps = "SelectedLaps";
    // Sent, like `SelectedAIDifficulty`, only for single player and career races; for other race
    // types the parameter is absent, not zero.
    static constexpr std::string_view SelectedAICount = "SelectedAICount";
    static constexpr std::string_view SelectedAIDifficulty = "SelectedAIDifficulty";
    // Reported with `SelectedControls` when a race is completed or quit, not when it starts.
    static constexpr std::string_view SelectedCameraView = "SelectedCameraView";
    static constexpr std::string_view IsSFXOn = "IsSFXOn";
    static constexpr std::string_view IsMusicOn = "IsMusicOn";
    static constexpr std::string_view SelectedControls = "SelectedControls";
    static constexpr std::string_view TiltDeadZoneValue = "TiltDeadZoneValue";
    static constexpr std::string_view ControlsSensitivity = "ControlsSensitivity";
    static constexpr std::string_view PreferredSkin = "PreferredSkin";
    // RaceEventData compares against this text to choose the parameter set, so it must stay
    // different from `OnRaceComplete` and `OnRaceEarlyQuit`; an equal text would give those events
    // the parameters of a start.
    static constexpr std::string_view OnRaceStarting = "OnRaceStarting";
    static constexpr std::string_view OnRaceRestart = "OnRaceRestart";
    static constexpr std::string_view OnRaceComplete = "OnRaceComplete";
    static constexpr std::string_view OnRaceEarlyQuit = "OnRaceEarlyQuit";
    // Parameter of `PlayerStats`, sent as a whole number rather than as text.
    static constexpr std::string_view HoursPlayed = "HoursPlayed";
    static constexpr std::string_view PlayerStats = "PlayerStats";
    static constexpr std::string_view ContactCS = "ContactCS";
    static constexpr std::string_view AccessCredits = "AccessCredits";
    static constexpr std::string_view AccessContactCS = "AccessContactCS";
    // The text is singular while the identifier is plural; use the constant, not a retyped name.
    static constexpr std::string_view AccessLeaderboards = "AccessLeaderboard";
    static constexpr std::string_view AccessMultiplayerRankLeaderboard = "AccessMultiplayerRankLeaderboard";
    static constexpr std::string_view AccessStatistics = "AccessStatistics";
    static constexpr std::string_view AccessAppSettings = "AccessAppSettings";
    static constexpr std::string_view PressCleanVisorButton = "PressCleanVisorButton";
    static constexpr std::string_view ChangedNotificationsState = "ChangedNotificationsState";
    static constexpr std::string_view ChangedDirtState = "ChangedDirtState";
    static constexpr std::string_view ChangedDirtOnScreenState = "ChangedDirtOnScreenState";
    static constexpr std::string_view ChangedNameTagsState = "ChangedNameTagsState";
    static constexpr std::string_view PublicRace = "PublicRace";
    static constexpr std::string_view PrivateRace = "PrivateRace";
    static constexpr std::string_view CreateMpRace = "CreateMpRace";
    static constexpr std::string_view ClickedJoinRandomRace = "ClickedJoinRandomRace";
    static constexpr std::string_view AttemptJoinMPRace = "AttemptJoinMPRace";
    static constexpr std::string_view LeftLobbyWaitingRoom = "LeftLobbyWaitingRoom";
    static constexpr std::string_view IsPublicOrPrivateRace = "IsPublicOrPrivateRace";
    static constexpr std::string_view SuccessJoinMpRoom = "SuccessJoinMpRoom";
    static constexpr std::string_view PressedReadyToStartMpRace = "PressedReadyToStartMpRace";
    static constexpr std::string_view FailedJoiningMPRace = "FailedJoiningMPRace";
    static constexpr std::string_view FailedCreatingMPRace = "FailedCreatingMPRace";
    static constexpr std::string_view HostStartingMPRace = "HostStartingMPRace";
    static constexpr std::string_view CountOfPlayersInMPRace = "CountOfPlayersInMPRace";
    // The text says TimeOut where the identifier says TimedOut, and the count below differs in the
    // same way.
    static constexpr std::string_view MPTimedOutPlayers = "MPTimeOutPlayers";
    static constexpr std::string_view MPTimedOutPlayerCount = "MPTimeOutPlayerCount";
    static constexpr std::string_view MPFilters = "MPFilters";
    static constexpr std::string_view MPPasswordFilter = "MPPasswordFilter";
    static constexpr std::string_view FailedCareerSeries = "FailedCareerSeries";
    static constexpr std::string_view ResetCareerProgress = "ResetCareerProgress";
    static constexpr std::string_view CompletedACareerRace = "CompletedACareerRace";
    static constexpr std::string_view CompletedCareerSeries = "CompletedCareerSeries";
    static constexpr std::string_view CompletedFullCareerMode = "CompletedFullCareerMode";
    static constexpr std::string_view CLICKED_VOQ_LOGO = "ClickedVOQLogo";
    static constexpr std::string_view CLICKED_BRISVANE_LOGO = "ClickedBrisvaneLogo";
    static constexpr std::string_view ControllerName = "ControllerName";
    static constexpr std::string_view ControllerConnected = "ControllerConnected";
    static constexpr std::string_view ControllerHardwareName = "ControllerHardwareName";
    static constexpr std::string_view ControllerDisconnected = "ControllerDisconnected";

    /// Sent by value name as `State` of `OnLinkFacebook`.
    enum class FacebookLinkAnalyticsStates : std::int32_t { Success = 0, ForceLink = 1, LoginPreviousAccount = 2 };
    // Boost.Describe knows only the enumerators listed here, so a new one must be added to this
    // list as well as to the enum. As the name is what gets sent, renaming an enumerator changes
    // the reports, while renumbering it does not.
    BOOST_DESCRIBE_NESTED_ENUM(FacebookLinkAnalyticsStates, Success, ForceLink, LoginPreviousAccount)

    /// Sent by value name as `State` of `OnNameChangeResult`.
    enum class NameChangeStates : std::int32_t { Success = 0, PFFailed = 1, BadWord = 2, TooLong = 3, TooShort = 4 };
    // `Success` can appear here, in the enum above and as a constant of the class because both
    // enums are scoped; plain enums would clash.
    BOOST_DESCRIBE_NESTED_ENUM(NameChangeStates, Success, PFFailed, BadWord, TooLong, TooShort)
};
