#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "race/KALDLevelLoadVariables.h"

namespace platform {
class SceneObject;
class Transform;
struct Template;
}  // namespace platform

class KALDCarControllerAI;
class KALDManager;
class KALDStatistics;
class KALDWPManager;
struct DriversSettings;
struct KALDOtherPlayers;

/// The grid spawner of a track scene, on the waypoint manager's object below the race
/// root. Its set-up reads the race settings record, sets up the race root, the waypoint
/// manager, the camera and the standings keeper for the race, picks the car templates,
/// orders the grid slots, creates the human cars and then the AI cars on their slots,
/// configures each from the record, draws tuning values and car numbers, and announces
/// each car on `OnCarCreated`. In an online race it stops before creating a car; the
/// online layer then builds the field with the run-time operations.
///
/// The set-up runs once, when the spawner is first enabled: in a scene build that comes
/// after every creation step of the scene and after the enabling of the components
/// before it, so the race assistant on the race root hears of every car. The slots are
/// the transforms of a slot container, depth first with the container first: slot k is
/// entry k + 1. A step whose waypoint data, damage component, followed car or control
/// assignment is absent is skipped. The record's corrected values (`numberOfAiCars`,
/// `raceModes`, `levelOfAICarsMin`/`Max`, `gridPosNumber`) are written back and stay.
class KALDPlaceCars : public platform::Component {
public:
    using Settings = KALDLevelLoadVariables;
    using Templates = std::vector<const platform::Template*>;

    static constexpr const char* DEFAULT_CARS_FOLDER = "Cars";
    static constexpr const char* DEPTH_POINT_NAME = "Depth";

    // clang-format off
    platform::Handle<platform::SceneObject> gridPositionsCars;              ///< container of the grid slots
    platform::Handle<platform::SceneObject> gridPositionsCarsRollingStart;  ///< slots for a rolling start; may be none
    platform::Handle<KALDLevelLoadVariables> loadedSettings;  ///< the record, from the application manager
    platform::Handle<platform::SceneObject> levelSettings;    ///< nothing reads it
    std::vector<std::string> driverNames;      ///< AI driver names copied from the record
    int pitNumber = 0;                         ///< pit box number for the next car
    int lastGridPosition = 0;                  ///< index of the last car placed
    int maxCars = 100;                         ///< upper limit of cars in the race; lowered during set-up
    int playerCounts = 0;                      ///< index of the next human car (0 = the player)
    std::vector<bool> usedGridPosition;        ///< taken slots, by slot number
    // clang-format on

    /// Raised for every car the set-up places, humans first: the car's top object and
    /// whether it is a human car.
    static inline platform::Event<platform::SceneObject&, bool /*isPlayer*/> OnCarCreated;

    /// The cached spawner; when none is (or it is gone), the first of the loaded scenes.
    static KALDPlaceCars* Instance();

    platform::SceneObject* GetGridPositions() const { return gridPositionsCars.Get(); }

    /// Copies every field of a control assignment into the same-named field of a car's
    /// package player controls (`KALDPlayerControls`).
    template <class PlayerControls>
    static void PlayerControlsAsigment(PlayerControls& playercontrols, const KALDControlAsigment& controlAsigments);

    // ---- grid slot order, car numbers and tuning ----
    /// Entry j is the slot of the j-th car placed: the player, the other humans, then the
    /// AI cars in roster order. Every car gets a slot of its own: one whose slot is taken or
    /// outside the pool takes the lowest free one, or the next beyond the pool. No cars:
    /// an empty order.
    std::vector<int> GetOtherPlayersPositions(bool randomPos1, int numberOfPlayers, int maxCars, bool flag);
    /// The car numbers to hand out, drawn without repetition between the record's
    /// `carNumberMin` and `carNumberMax` (widened when it cannot hold them), leaving out
    /// every fixed number.
    std::vector<int> GetRandomCarsNumbers();
    /// Floyd's sampling of `count` numbers in [min, max], seeded with `usedNumbers`, which
    /// are left out of the result; in the order drawn.
    std::vector<int> GetRandomUniqueNumbers(int min, int max, int count, const std::vector<int>& usedNumbers);
    std::vector<int> GetRandomUniqueNumbers(int min, int max, int count);
    /// A drawn number (the next of the list) when `random`, else `carNumber`.
    void AssignCarNumber(bool random, KALDCarControllerAI& AI, int& carNumbersIndexer, const std::vector<int>& randomCarNumbers,
                         const std::string& carNumber);
    /// Names the car and draws each tuning value from a row of `driverSettings` picked in
    /// the record's level range (upper bound excluded).
    void loadAI(KALDCarControllerAI& AIDriver, const std::string& name, const std::vector<DriversSettings>& driverSettings);
    void loadAI(KALDCarControllerAI& AIDriver, const std::string& name, const DriversSettings& driverSettings);

    // ---- cars added and removed during the race ----
    /// Registers a car already placed (a remote player's); false without a car.
    bool RegisterNewCar(KALDCarControllerAI* car, bool isNetworkCar);
    /// Registers and configures a human car already in the scene (the online local car).
    KALDCarControllerAI* AddNewPlayerCar(KALDCarControllerAI* player, const KALDOtherPlayers& controls, const std::string& driverName);
    /// A human car made from `car` on the next free slot; none when no slot is free.
    KALDCarControllerAI* AddNewPlayerCar(const platform::Template& car, const KALDOtherPlayers& controls, const std::string& driverName);
    /// Takes a car out of every list and frees its slot; destroys it. False when no other
    /// car listed it as an opponent.
    bool RemoveCar(KALDCarControllerAI* car);
    bool RemoveCar(KALDCarControllerAI* car, bool destroy);
    /// A car made from `car` on the first free slot, registered; none when no slot (or no
    /// pit box) is free or it has no driver component.
    KALDCarControllerAI* AddNewCar(const platform::Template& car, bool isAI);
    KALDCarControllerAI* AddNewAICar(const platform::Template& car, const platform::Color& carColor, const std::string& driverName,
                                     const DriversSettings* specificDriverSetting);
    KALDCarControllerAI* AddNewAICar(KALDCarControllerAI* AI, const platform::Color& carColor, const std::string& driverName,
                                     const DriversSettings* specificDriverSetting);
    KALDCarControllerAI* AddNewObstacle(const platform::Template& car, bool hitMe, const platform::Vec3& position,
                                        const platform::Quat& rotation);
    KALDCarControllerAI* AddNewObstacle(const platform::Template& car, bool hitMe, const platform::Vec3& position,
                                        const platform::Vec3& eulerAngles);
    KALDCarControllerAI* AddObstacle(const platform::Template& car, const platform::Vec3& position, const platform::Vec3& eulerAngles);
    static int compareOppPosition(int x, int y) { return x < y ? -1 : (y < x ? 1 : 0); }

    /// The set-up (run once, when first enabled).
    void SetUp();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    struct Human;

    Settings* Record();
    KALDManager* RaceRoot() const;
    KALDStatistics* Keeper() const;
    std::vector<platform::Transform*> Slots() const;
    static std::vector<platform::Transform*> SlotsOf(const platform::SceneObject* container);

    void CreateCarsList(std::vector<std::string>& list, bool isForPlayer, bool isForAI, bool isForCops) const;
    const platform::Template* GetCar(const std::string& carName, const std::vector<std::string>& paths) const;
    static const platform::Template* GetCar(const std::string& carName, const Templates& templates);
    static std::string GetCarItem(const std::string& carName, const std::vector<std::string>& paths);
    const platform::Template* LoadPath(const std::string& path) const;
    void AddDriverNameLabel(platform::SceneObject& tempObj);
    platform::Vec3 ObjectSize(platform::SceneObject& car) const;
    void createDepthPointForCamera(platform::SceneObject& car);

    bool PlaceHuman(int s);
    bool PlaceAI(int i, int s);
    platform::SceneObject* CreateCar(const platform::Template& source, int slot);
    void RollingStart(KALDCarControllerAI& car) const;
    void SetUpTracker(KALDCarControllerAI& car);
    /// What both ways of adding a human's car share once it has its slot: the driver on,
    /// the race's respawn rules, the player's name and assists, its tuning and tracker.
    void StartPlayerCar(KALDCarControllerAI& player, const KALDOtherPlayers& controls, const std::string& driverName);
    /// A human's gearbox and control mapping, for a car with the package's own drivetrain
    /// and player controls; a mapping that is absent or keeps the car's own is not copied.
    static void SetHumanCarParts(KALDCarControllerAI& car, bool automaticGearShifting, bool automaticClutch,
                                 const std::optional<KALDControlAsigment>& mapping);
    /// The race's damage switch and fuel multiplier, for a car with the package's own parts.
    void SetDamage(KALDCarControllerAI& car) const;
    void MarkSlot(int slot, bool taken);
    void Register(KALDCarControllerAI& car);

    bool setUpDone_ = false;
    std::vector<int> order_;       ///< the slot order of the set-up
    std::vector<int> carNumbers_;  ///< the drawn car numbers
    int carNumberIndex_ = 0;
    Templates allTemplates_;   ///< used for human cars
    Templates carCandidates_;  ///< used for AI cars
    Templates copCandidates_;  ///< filled, never used to place a car
    std::vector<std::string> playerPaths_;
    std::vector<std::string> aiPaths_;
    std::vector<platform::Handle<KALDCarControllerAI>> preexisting_;
    platform::Handle<KALDWPManager> waypoints_;

    static inline platform::Handle<KALDPlaceCars> instance_;
};

template <class PlayerControls>
void KALDPlaceCars::PlayerControlsAsigment(PlayerControls& p, const KALDControlAsigment& a) {
    p.steeringAxis = a.steeringAxis;
    p.throttleAxis = a.throttleAxis;
    p.brakeAxis = a.brakeAxis;
    p.overrideBrakeAxis = a.overrideBrakeAxis;
    p.combinedAxisPedals = a.combinedAxisPedals;
    p.overrideThrottleAxis = a.overrideThrottleAxis;
    p.steeringButtonLeft = a.steeringButtonLeft;
    p.steeringButtonRight = a.steeringButtonRight;
    p.throttleButton = a.throttleButton;
    p.brakeButton = a.brakeButton;
    p.shiftUpButton = a.shiftUpButton;
    p.shiftDownButton = a.shiftDownButton;
    p.handbrakeButton = a.handbrakeButton;
    p.clutchAxis = a.clutchAxis;
    p.startEngineButton = a.startEngineButton;
    p.nitroButton = a.nitroButton;
    p.activateSirenButton = a.activateSirenButton;
    p.activateSirenKey = a.activateSirenKey;
    p.nitroKey = a.nitroKey;
    p.throttleKey = a.throttleKey;
    p.altThrottleKey = a.altThrottleKey;
    p.brakesKey = a.brakesKey;
    p.leftKey = a.leftKey;
    p.rightKey = a.rightKey;
    p.handbrakeKey = a.handbrakeKey;
    p.shiftUpKey = a.shiftUpKey;
    p.shiftDownKey = a.shiftDownKey;
    p.clutchKey = a.clutchKey;
    p.startEngineKey = a.startEngineKey;
    p.brakeRawInput = a.brakeRawInput;
    p.steerRawInput = a.steerRawInput;
    p.throttleRawInput = a.throttleRawInput;
    p.clutchRawInput = a.clutchRawInput;
    p.steerCorrectionFactor = a.steerCorrectionFactor;
    p.steerReleaseTime = a.steerReleaseTime;
    p.steerTime = a.steerTime;
    p.veloSteerReleaseTime = a.veloSteerReleaseTime;
    p.veloSteerTime = a.veloSteerTime;
    p.throttleReleaseTime = a.throttleReleaseTime;
    p.throttleTime = a.throttleTime;
    p.throttleTimeTraction = a.throttleTimeTraction;
    p.throttleReleaseTimeTraction = a.throttleReleaseTimeTraction;
    p.clutchTime = a.clutchTime;
    p.clutchReleaseTime = a.clutchReleaseTime;
    p.handbrakeTime = a.handbrakeTime;
    p.handbrakeReleaseTime = a.handbrakeReleaseTime;
    p.controlType = a.controlType;
    p.mobileControlSelected = a.mobileControlSelected;
    p.gearShifterButtons = a.gearShifterButtons;
    p.useGearShifter = a.useGearShifter;
}
