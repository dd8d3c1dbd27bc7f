#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "ai/AICarsDrivers.h"
#include "ai/DriversSettings.h"
#include "ai/KALDOtherPlayers.h"
#include "core/Color32.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "race/KALDManagerTypes.h"
#include "vehicle/KALDControlAsigment.h"

namespace platform {
class Shader;
struct Template;
}  // namespace platform

/// The race settings that carry a race from the menus into the track scene: track and
/// car, laps, the AI field and its tuning rows, names and numbers, grid and start, the
/// player's driving aids, respawn rules and where car templates come from.
///
/// One record serves the whole run. The race launch writes the per-race values before it
/// loads the track; the grid spawner reads nearly everything and writes a few corrected
/// values back (`numberOfAiCars`, `raceModes`, `levelOfAICarsMin`/`Max`, `gridPosNumber`),
/// which stay for later races. The defaults are those the game ships with.
class KALDLevelLoadVariables : public platform::Component {
public:
    enum class RaceStartType : std::int32_t {
        Standing = 0,  ///< cars wait on the grid until racing is allowed
        Rolling = 1,   ///< cars are moving when placed, capped by their speed override
    };
    BOOST_DESCRIBE_NESTED_ENUM(RaceStartType, Standing, Rolling)

    /// One named group of car template paths.
    struct KALDCarsPaths {
        std::vector<std::string> preloadedCarsPath;  ///< resource paths of car templates
        std::string folderName;                      ///< editor label only
        bool enabled = true;
        bool enabledForAI = true;
        bool enabledForPlayers = true;
    };

    /// The registered record; the first record of the loaded scenes when none is; null
    /// when there is none.
    static KALDLevelLoadVariables* Instance();

    /// The colours the shipped AI field is painted in, one per AI car.
    static std::vector<Color32> DefaultCarAiColors();

    // clang-format off
    bool initialPreviewOnRace = false;          ///< the camera's opening fly-along runs before the countdown
    std::vector<std::string> driversNames;      ///< AI names in roster order, the player's last
    std::string playerName;                     ///< the player's name
    std::string carNumber;                      ///< the player's fixed car number, used when numbers are not drawn
    std::int32_t carNumberMin = 0;              ///< lowest drawn car number
    std::int32_t carNumberMax = 100;            ///< highest drawn car number
    bool playerRandomCarNumber = true;          ///< human cars get drawn numbers
    std::int32_t numberOfAiCars = 0;            ///< AI cars wanted; lowered by the spawner when the grid is short
    std::int32_t levelOfAICarsMin = 0;          ///< lowest `driverSettings` row of the tuning draw
    std::int32_t levelOfAICarsMax = 0;          ///< upper row bound of the tuning draw
    std::vector<Color32> selectedCarColor;      ///< unused
    std::vector<Color32> carAiColors = DefaultCarAiColors();  ///< entry k paints AI roster entry k
    std::string trackToRace = "CushinPushin";   ///< a `GameConstants::Tracks` name, also the track scene's name
    std::string selectedCar = "WingedCar";      ///< a `GameConstants::CarTypes` name, the player's car template
    bool respwanActive = true;                  ///< cars respawn
    bool respawnAtWP = true;                    ///< cars respawn at a waypoint
    float respawnTime = 3.f;                    ///< s
    float unstuckTime = 2.f;                    ///< s
    bool threeWideStyle = false;                ///< AI cars race three wide
    std::int32_t laps = 0;                      ///< laps of the race
    bool controlDigital = false;                ///< the player's controls are digital
    bool automaticGearShifting = false;         ///< the player's gearbox is automatic
    bool automaticClutch = true;                ///< the player's clutch is automatic
    bool startEngineOnStart = true;             ///< the player's engine starts by itself
    bool pitsAutoPilot = false;                 ///< the player's car drives itself through the pits
    bool disableDamage = false;                 ///< no car takes damage
    bool autoSteering = false;                  ///< the player's car steers itself
    bool autoBrake = false;                     ///< the player's car brakes itself
    bool autoThrottle = false;                  ///< the player's car accelerates itself
    std::int32_t fuelComsumptionMultiplier = 1; ///< fuel use of every car
    std::string preferredCameraView;            ///< a `GameConstants::CarCameraTypes` name
    bool destroy = true;                        ///< false: the record's object survives scene loads
    bool AIcarDemo = false;                     ///< the player's car is driven by the AI
    std::vector<std::shared_ptr<platform::Shader>> carShader;  ///< unused
    std::vector<std::string> shaderColorPropertyName;          ///< unused
    bool randomAIDrivers = true;                ///< unused
    std::vector<std::string> carsFolders;       ///< template folders that replace "Cars" as car candidates
    bool activateNitro = false;                 ///< unused
    bool activateNitroForAI = true;             ///< unused
    bool activateNitroForPlayers = true;        ///< unused
    bool activateCopMode = false;               ///< cop mode
    std::int32_t numberOfCops = 0;              ///< AI cars that are cops
    std::vector<std::string> copCarsFolders;    ///< template folders of cop cars
    bool useRandomCopCarsColors = false;        ///< unused
    float agresivenessMultiplier = 1.f;         ///< unused
    float copBrakeRange = 10.f;                 ///< unused
    float copLockOnDistance = 5.f;              ///< unused
    float copPatrolSpeed = 27.f;                ///< unused
    bool dontAddCops = true;                    ///< cops stay out of the standings unless human-driven
    bool spawnCopsAtRandomPos = false;          ///< cops take random slots
    bool randomGrid = false;                    ///< every car takes a random slot
    bool randomGridAI = false;                  ///< AI slots are drawn instead of taken from the roster
    std::int32_t gridPosNumber = 0;             ///< the player's slot, 0-based
    bool imACop = false;                        ///< the player's car is a cop
    float initialViewSpeed = 50.f;              ///< m/s of the camera's opening fly-along
    std::vector<DriversSettings> driverSettings;  ///< AI tuning rows
    bool assignCarsToAIDrivers = true;          ///< AI cars are made from `carsDrivers`
    std::vector<AICarsDrivers> carsDrivers;     ///< the AI roster
    std::optional<KALDControlAsigment> controlAsigments;  ///< copied into the player's controls unless absent or `useCarInputControls`
    std::vector<KALDOtherPlayers> otherPlayers; ///< further local human players, in the human slots after the player's
    KALDManagerTypes::RaceModes raceModes = KALDManagerTypes::RaceModes::Circuit;  ///< turned into `Sprint` on an open track
    bool lastManStandingIsByTime = false;
    float lastManStandingCounterTime = 25.f;    ///< s
    const platform::Template* flag = nullptr;   ///< unused
    platform::Quat flagRotation{1.f, 0.f, 0.f, 0.f};  ///< unused
    bool flagByWaypoint = true;                 ///< unused
    platform::Vec3 flagInitialPosition{0.f};    ///< unused
    std::int32_t flagInitialWaypoint = 10;      ///< unused
    bool enableTCL = true;                      ///< the player's traction control
    float tcl = 0.45f;                          ///< its slip limit
    float tclMinSpd = 1.f;                      ///< m/s, its least speed
    bool enableABS = true;                      ///< the player's anti-lock brakes
    float abs = 0.4f;                           ///< their slip limit
    bool enableESC = true;                      ///< the player's stability control
    float esc = 1.f;                            ///< its factor
    bool enableSteerHelp = true;                ///< the player's steering help
    float steerHelp = 0.01f;                    ///< its factor
    std::vector<const platform::Template*> CarsForRace;  ///< car templates added after `carsFolders`
    std::vector<const platform::Template*> copsForRace;  ///< cop templates added after `copCarsFolders`
    bool enableDAC = false;                     ///< tuned cars keep their distance to the player
    bool addDriverNamesOnTopOfCars = false;     ///< a name label rides over each car
    const platform::Template* driverNameslabel = nullptr;  ///< the label's template
    platform::Vec3 labelOffset{0.f, 0.2f, 0.f}; ///< m, added to the label's local position
    float lapCounterWidth = 50.f;               ///< given to each car's lap tracker
    bool uniquePlayersCars = false;             ///< a template taken by a human car leaves the candidates
    bool uniqueAICars = false;                  ///< a template taken by an AI car leaves the candidates
    bool alwaysRespawnPlayers = false;
    bool alwaysRespawnAI = false;
    float respawnSpeed = 15.f;                  ///< m/s
    bool overrideNitroInputPlayer = false;      ///< for human cars added during the race
    bool overrideNitroInputAI = false;          ///< for AI cars added during the race
    std::uint32_t dnfLayer = 0;                 ///< layer mask of cars out of the race
    bool dnfCarsOnOtherLayer = false;
    bool instantiateCarsManually = false;       ///< the spawner makes no car
    float respawnHeight = 0.5f;                 ///< m
    float respawnOutOfLimitMaxDistance = 0.f;   ///< m
    bool preloadCarsEnabled = false;            ///< templates come from `preloadedCarsPath` instead of folders
    std::vector<KALDCarsPaths> preloadedCarsPath;
    std::vector<KALDCarsPaths> preloadedCopsCarsPath;  ///< unused
    float captureTheFlagHitStrength = 1.f;
    bool startRaceManually = false;             ///< the countdown waits for a manual start (online races)
    bool disableRacingLine = false;             ///< the racing line is hidden
    RaceStartType raceStartType = RaceStartType::Rolling;  ///< with a standing start the field stops when the player finishes
    float rollingStartInitialSpeed = 20.f;      ///< m/s along each car's forward axis when placed
    float rollingStartSpeedRestriction = 20.f;  ///< m/s, each car's speed cap until the start
    // clang-format on

protected:
    void OnCreate() override;

private:
    /// Marks the record's object to survive scene loads when `destroyOBJ` is false.
    void getDestroyed(bool destroyOBJ);

    static inline platform::Handle<KALDLevelLoadVariables> instance_;
};
BOOST_DESCRIBE_STRUCT(KALDLevelLoadVariables::KALDCarsPaths, (), (preloadedCarsPath, folderName, enabled, enabledForAI, enabledForPlayers))
