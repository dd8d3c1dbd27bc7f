#pragma once

#include <boost/describe/class.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/GameConstants.h"

/// Every player setting that lasts from one run to the next, in three parts.
///
/// A plain record: all fields public, in the order of the saved file. Texts that may be
/// absent are optional and saved as null. The three secrets (`PlayFabSessionToken`,
/// `FacebookSessionJson`, `HardwareDeviceId`) are held here in memory like any other
/// field, but the file only ever holds null for them (see PlayerPreferencesExtension);
/// the preferences manager keeps their values in the credential store.
class PlayerPreferences {
public:
    /// The driver skin shown on one car class.
    struct SkinData {
        GameConstants::CarTypes CarType = GameConstants::CarTypes::WingedCar;
        GameConstants::Driver Driver = GameConstants::HOUSE_DRIVER;

        friend bool operator==(const SkinData&, const SkinData&) = default;
    };

    /// Steering sensitivity of one control mode.
    struct ControlSensitivity {
        ControlSensitivity() = default;
        explicit ControlSensitivity(GameConstants::ControlMode mode) : ControlMode(mode) {}
        ControlSensitivity(GameConstants::ControlMode mode, float sensitivity, float deadZone)
            : ControlMode(mode), Sensitivity(sensitivity), TiltDeadZonePercentage(deadZone) {}

        GameConstants::ControlMode ControlMode = GameConstants::ControlMode::DirectionalArrows;
        float Sensitivity = 1.f;               ///< multiplier of the steering input
        float TiltDeadZonePercentage = 0.05f;  ///< fraction of full travel, 0.05 is 5 %

        friend bool operator==(const ControlSensitivity&, const ControlSensitivity&) = default;
    };

    struct CarData {
        GameConstants::CarTypes HotLapsCarType = GameConstants::CarTypes::WingedCar;
        GameConstants::CarTypes SinglePlayerCarType = GameConstants::CarTypes::WingedCar;
        GameConstants::CarTypes MultiplayerCarType = GameConstants::CarTypes::WingedCar;
        GameConstants::CarCameraTypes CameraLocation = GameConstants::CarCameraTypes::ExteriorNear;
        std::vector<SkinData> CarTypeSkin = DefaultSkins();

        /// The skin of the first entry for `type`; the house driver, with an error in the
        /// log, when the class has none.
        GameConstants::Driver GetDriverForCarType(GameConstants::CarTypes type) const;
        /// Sets every entry for `type`; a class without an entry gains none.
        void SetSkin(GameConstants::CarTypes type, GameConstants::Driver driver);

        /// Midget, Winged, NonWinged, BBModified, each with the house driver.
        static std::vector<SkinData> DefaultSkins();

        friend bool operator==(const CarData&, const CarData&) = default;
    };

    struct TrackData {
        int AIQuantity = 5;  ///< AI cars in single races
        GameConstants::AIDifficulty AIDifficultyLevel = GameConstants::AIDifficulty::Easy;
        GameConstants::DayNight HotLapsTimeOfDay = GameConstants::DayNight::Day;
        GameConstants::DayNight SinglePlayerTimeOfDay = GameConstants::DayNight::Day;
        GameConstants::DayNight MultiplayerTimeOfDay = GameConstants::DayNight::Day;
        GameConstants::Tracks HotLapsTrack = GameConstants::Tracks::CushinPushin;
        GameConstants::Tracks SinglePlayerTrack = GameConstants::Tracks::CushinPushin;
        GameConstants::Tracks MultiplayerTrack = GameConstants::Tracks::CushinPushin;

        friend bool operator==(const TrackData&, const TrackData&) = default;
    };

    struct SettingsData {
        float SFXVolume = 100.f;    ///< 0..100
        float MusicVolume = 100.f;  ///< 0..100
        bool IsDirtOn = true;
        bool IsScreenDirtOn = true;
        bool IsNameTagsOn = true;
        std::string PlayerName;  ///< the manager gives an empty name a default
        std::optional<std::string> PlayerContactName;
        std::optional<std::string> PlayerContactEmail;
        bool IsRecordingOn = true;
        int HotLapsLapCount = 5;
        int SinglePlayerLapCount = 5;
        int MultiplayerLapCount = 10;
        std::optional<std::string> PlayFabId;
        std::optional<std::string> GameCenterId;
        std::optional<std::string> PlayFabSessionToken;  ///< secret
        /// One entry per control mode, addressed by position in `ControlMode` order.
        std::vector<ControlSensitivity> ControlsSensitivity = DefaultSensitivities();
        GameConstants::ControlMode PreferedControlMode = GameConstants::ControlMode::DirectionalArrows;
        GameConstants::LogInMode LoginPreference = GameConstants::LogInMode::None;
        GameConstants::SteeringAssistState SteerAssist = GameConstants::SteeringAssistState::NormalAssist;
        std::optional<std::string> HardwareDeviceId;     ///< secret: the guest login's credential
        std::optional<std::string> FacebookSessionJson;  ///< secret: holds the social access token
        std::string LatestVersionInstalled;
        std::optional<std::string> PreferredMPRaceName;

        /// The default entry of each control mode, in `ControlMode` order.
        static std::vector<ControlSensitivity> DefaultSensitivities();
        static ControlSensitivity DefaultSensitivity(GameConstants::ControlMode mode);

        friend bool operator==(const SettingsData&, const SettingsData&) = default;
    };

    CarData Cars;
    TrackData Tracks;
    SettingsData Settings;

    friend bool operator==(const PlayerPreferences&, const PlayerPreferences&) = default;
};

BOOST_DESCRIBE_STRUCT(PlayerPreferences::SkinData, (), (CarType, Driver))
BOOST_DESCRIBE_STRUCT(PlayerPreferences::ControlSensitivity, (), (ControlMode, Sensitivity, TiltDeadZonePercentage))
BOOST_DESCRIBE_STRUCT(PlayerPreferences::CarData, (),
                      (HotLapsCarType, SinglePlayerCarType, MultiplayerCarType, CameraLocation, CarTypeSkin))
BOOST_DESCRIBE_STRUCT(PlayerPreferences::TrackData, (),
                      (AIQuantity, AIDifficultyLevel, HotLapsTimeOfDay, SinglePlayerTimeOfDay, MultiplayerTimeOfDay, HotLapsTrack,
                       SinglePlayerTrack, MultiplayerTrack))
BOOST_DESCRIBE_STRUCT(PlayerPreferences::SettingsData, (),
                      (SFXVolume, MusicVolume, IsDirtOn, IsScreenDirtOn, IsNameTagsOn, PlayerName, PlayerContactName, PlayerContactEmail,
                       IsRecordingOn, HotLapsLapCount, SinglePlayerLapCount, MultiplayerLapCount, PlayFabId, GameCenterId,
                       PlayFabSessionToken, ControlsSensitivity, PreferedControlMode, LoginPreference, SteerAssist, HardwareDeviceId,
                       FacebookSessionJson, LatestVersionInstalled, PreferredMPRaceName))
BOOST_DESCRIBE_STRUCT(PlayerPreferences, (), (Cars, Tracks, Settings))
