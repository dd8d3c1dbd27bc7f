#pragma once

#include "core/GameConstants.h"
#include "platform/base/Object.h"
#include "ui/UIScreen.h"

namespace platform {
class Image;
class SceneObject;
class Text;
}  // namespace platform

/// The summary before hot laps, a single race or an online race: the current race type's
/// track, time of day, laps, control mode and sensitivity and, by race type, the AI rows
/// (single race) or the online rows. It stores nothing: every refresh reads the
/// preferences of the current race type again. Its buttons open the car, track and race
/// options screens through the registry, or start the race. Main thread only.
class RaceSetupUI : public UIScreen {
public:
    platform::Handle<platform::Button> StartRaceButton;
    platform::Handle<platform::Button> CarSelectionButton;
    platform::Handle<platform::Image> PreferredTrackImage;
    platform::Handle<platform::Image> PreferredRaceTimeImage;   ///< the time of day's plain picture
    platform::Handle<platform::Image> PreferredRaceTimeImage2;  ///< its glow, drawn over it
    platform::Handle<platform::Button> TrackSelectionButton;
    platform::Handle<platform::SceneObject> AIDifficultyGo;
    platform::Handle<platform::Text> AIDifficultyText;
    platform::Handle<platform::SceneObject> AIQuantityGo;
    platform::Handle<platform::Text> AIQuantityText;
    platform::Handle<platform::Text> CurrentLapCountText;
    platform::Handle<platform::Text> PreferredInputModeText;
    platform::Handle<platform::Image> PreferredInputModeImage;
    platform::Handle<platform::Button> RaceSettingsSelectionButton;
    platform::Handle<platform::Text> PreferredInputModeSensitivityText;
    platform::Handle<platform::SceneObject> PrivateRaceNameGo;
    platform::Handle<platform::Text> PrivateRaceNameText;
    platform::Handle<platform::SceneObject> PrivateRaceStateGo;
    platform::Handle<platform::Text> PrivateRaceStateText;
    // Names beside the pictures, for a player who does not know them by sight.
    platform::Handle<platform::Text> PreferredTrackNameText;
    platform::Handle<platform::Text> PreferredRaceTimeText;
    platform::Handle<platform::Text> PreferredCarClassText;

    /// Nothing when `state` is the shown state; else switches the root and, on showing,
    /// rebuilds the summary.
    void Show(bool state);
    /// Rebuilds the summary from the preferences; also run when a controller comes or
    /// goes while this screen is current.
    void RefreshVisuals();

    /// The control mode the summary shows: a connected controller wins over the saved mode.
    static GameConstants::ControlMode ShownControlMode();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    void OnCarSelectionButtonClick();
    void OnTrackSelectionButtonClick();
    void OnRaceOptionsButtonClick();
    void OnStartRaceButtonClick();
    void StartOnlineRace();
};
