#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameConstants.h"
#include "core/PlayerPreferences.h"
#include "core/VOQSingleton.h"
#include "platform/base/Event.h"
#include "platform/routines/Routine.h"

/// Owns the player's saved settings for the whole run and answers with the value that
/// belongs to the current race type.
///
/// Created with the other managers; reads the preferences file on its first frame (so
/// managers that read `Prefs` in their own creation step see the defaults) and gives a
/// nameless player a "Player{0}" name. Every setter stores, then asks for a save, which
/// is written once `MAX_SAVE_WAIT_TIME` s of game time have passed without another
/// change, and at once if the manager is destroyed first. The file never holds a
/// secret: the session token, the social-login data and the hardware device id live in
/// the credential store, and are masked in the log. Loading replaces whole parts of
/// `Prefs`, so keep no references into it across frames. Main thread only.
class PlayerPreferencesManager : public VOQSingleton<PlayerPreferencesManager> {
public:
    static constexpr float MAX_SAVE_WAIT_TIME = 2.f;  ///< s of game time after the last change
    static constexpr std::string_view RESOURCES_PATH = "/{0}.json";
    static constexpr std::string_view JSON_FILE_NAME = "PlayerPrefs";
    /// Credential-store keys of the three secrets.
    static constexpr std::string_view SESSION_TOKEN_KEY = "preferences.session_token";
    static constexpr std::string_view SOCIAL_SESSION_KEY = "preferences.social_session";
    static constexpr std::string_view HARDWARE_DEVICE_ID_KEY = "preferences.hardware_device_id";

    /// The record. Code that writes a field directly calls `SavePlayerPrefChanges` after.
    PlayerPreferences Prefs;

    /// Raised with a driver and car class whenever a skin should be shown on the menu car
    /// preview: after loading, once per saved skin and then for the current class, and on
    /// every `ChangeSkin`.
    platform::Event<GameConstants::Driver, GameConstants::CarTypes> skinShown;

    // ---- life and storage ----
    void LoadPlayerPrefs();
    /// An empty name becomes "Player" and nine digits, and is saved.
    void SetDefaultName();
    /// Asks for a save `MAX_SAVE_WAIT_TIME` s after the last such call.
    void SavePlayerPrefChanges();
    /// Writes the file now and returns the text written (secrets as null). A failed
    /// write is logged and keeps the previous file; either way no save stays pending.
    std::string SaveToDisk();
    /// Back to defaults, and the file removed; nothing is saved.
    void DeletePlayerSettingsFile();
    const std::filesystem::path& FilePath() const { return path_; }
    /// Whether a change is still waiting to be written.
    bool SavePending() const { return savePending_; }

    // ---- values of the current race type ----
    GameConstants::CarTypes GetPreferredCar() const;
    void SetPreferredCar(GameConstants::CarTypes car);
    int GetNumberOfLaps() const;
    void SetNumberOfLaps(int laps);
    int GetAIQuantity() const;
    /// Negative counts are ignored.
    void SetAIQuantity(int count);
    GameConstants::AIDifficulty GetAIDifficulty() const;
    /// Stored whatever the race type.
    void SetAIDifficulty(GameConstants::AIDifficulty level);
    GameConstants::Tracks GetLastPlayedTrack() const;
    void SetLastPlayedTrack(GameConstants::Tracks track);
    GameConstants::DayNight GetTimeOfDay() const;
    void SetTimeOfDay(GameConstants::DayNight time);
    /// The application's current race type; not saved.
    void SetRaceMode(GameConstants::RaceType raceType);
    /// The application's current race type; a single race without an application manager.
    static GameConstants::RaceType CurrentRaceMode();

    // ---- control sensitivities, by control mode ----
    void SetArrowsSensitivity(float value);
    void SetVirtualWheel(float value);
    void SetTiltSensitivity(float value);
    /// `percent` 0..100 of the tilt dead zone.
    void SetDeadZoneSensitivity(float percent);
    void SetExternalControllerSensitivity(float value);
    /// `percent` 0..100 of the controller's dead zone.
    void SetControllerDeadZoneSensitivity(float percent);

    // ---- other settings ----
    void SetCameraLocation(GameConstants::CarCameraTypes view);
    void SetPreferredInputMode(GameConstants::ControlMode mode);
    /// 0..100; applied to the mixer first.
    void SetSFXVolume(float volume);
    void SetMusicVolume(float volume);
    void SetDirtMode(bool on);
    void SetScreenDirtMode(bool on);
    void SetNameTagsMode(bool on);
    void SetPlayerName(const std::string& name);
    void SetPreferredLoginMode(GameConstants::LogInMode mode);
    void SetPlayFabId(const std::string& id);
    void SetSessionToken(const std::string& token);
    /// The hardware id of the guest login; empty forgets it.
    void SetHardwareDeviceId(const std::string& id);
    void SaveGameCenterID(const std::string& id);
    /// Sets the skin of the current race type's car class.
    void ChangeSkin(GameConstants::Driver driver);
    /// Saves the social login: token, expiry (UTC), user id and granted permissions.
    void SetFBAccessToken(const std::string& token, std::chrono::system_clock::time_point expiry, const std::string& userId,
                          const std::vector<std::string>& permissions);
    /// Stored only when not empty and different from the stored text.
    void SetContactUsFormName(const std::string& name);
    void SetContactUsFormEmail(const std::string& email);

    GameConstants::SteeringAssistState SteerAssist() const { return Prefs.Settings.SteerAssist; }
    void SetSteerAssist(GameConstants::SteeringAssistState assist);

protected:
    // Ahead of the managers that read the preferences on their first frame.
    int ExecutionOrder() const override { return -100; }
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    platform::Routine SaveAfterQuietTime();
    bool ReadFile(std::string& text);
    /// Whether the text read held a secret, now moved to the credential store.
    bool MoveSecretsToCredentialStore(const PlayerPreferences::SettingsData& read);
    void StoreSecret(std::string_view key, const std::optional<std::string>& value);
    std::optional<std::string> LoadSecret(std::string_view key) const;
    void ShowSavedSkins();
    PlayerPreferences::ControlSensitivity* SensitivityEntry(GameConstants::ControlMode mode);

    std::filesystem::path path_;
    float saveTimer_ = 0.f;  ///< s left before the pending save
    bool savePending_ = false;
    platform::RoutineHandle saveRoutine_;
};
