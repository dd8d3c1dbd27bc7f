#pragma once

#include <memory>

#include "core/VOQSingleton.h"
#include "platform/base/Object.h"
#include "platform/routines/Routine.h"

namespace platform {
class Material;
class SceneObject;
class Texture;
}  // namespace platform

class KALDCarCamera;
class KALDManager;
class KALDStatistics;

/// The track scene's manager: it keeps the scene's race root, race camera and standings
/// keeper at hand, keeps the in-track advert placements of the network the backend chose
/// and moves the start/finish flag as the leader nears the finish.
///
/// When created, the chosen network's placement parent is activated and the other's
/// destroyed; with no network chosen (or no backend) both stay as the scene has them. On
/// its first frame the race camera is handed to the placement network's front, when that
/// front is running.
///
/// The flag is one shared material whose main texture is green from creation, white for
/// the leader's last lap and chequered once the leader has started it; each change comes
/// `FLAG_DELAY` s after the leader's lap completes, and a change still waiting ends with
/// the manager (disabled or destroyed), which also puts the flag back to green.
class TrackManager : public VOQSingleton<TrackManager> {
public:
    static constexpr double FLAG_DELAY = 5.0;  ///< s of game time from the lap to the flag change

    platform::Handle<KALDManager> KALDManagerInstance;        ///< the race root
    platform::Handle<KALDCarCamera> KALDCarCameraInstance;    ///< the race camera
    platform::Handle<KALDStatistics> KALDStatisticsInstance;  ///< the standings keeper

    /// Parents of each advertising network's placements in the scene.
    platform::Handle<platform::SceneObject> AnzuParent;
    platform::Handle<platform::SceneObject> AdvertyParent;

    std::shared_ptr<platform::Material> FlagMaterial;  ///< the flags' shared material
    std::shared_ptr<platform::Texture> GreenFlagTexture;
    std::shared_ptr<platform::Texture> WhiteFlagTexture;
    std::shared_ptr<platform::Texture> ChequredFlagTexture;

    /// After a car at `racePosition` (from 1) completed lap `currentLap`: the leader's
    /// last laps show the white and then the chequered flag.
    void UpdateFlagStatus(int racePosition, int currentLap);

protected:
    void OnCreate() override;
    /// Outside online races (whose start call shows it) the in-race display replaces the
    /// loading screen once the player's car facade has had its first frame. In every race
    /// the placement adverts are seen through the race camera.
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    void SetAdvertNetwork();
    void HandCameraToAdverts() const;
    platform::Routine ShowRaceDisplay();
    platform::Routine ShowFlagLater(std::shared_ptr<platform::Texture> texture);
    void ShowFlag(const std::shared_ptr<platform::Texture>& texture) const;
    platform::RoutineHandle showDisplay_;
};
