/*
 * Sets up a stepped world with the managers, a race camera and a track, and registers a car
 * template from which tests spawn cars and send them over the lap line by hand. The constructor
 * adds the managers, runs one frame for them to start, and only then fills in the player's name,
 * the camera, the track and the template. A test calls `SpawnCar` or `SpawnPlayer` before
 * `CrossLine`, which works on the driver those set. The world owns the objects, and the pointers
 * kept here are borrowed from it. Some race settings are static and outlive the world, so
 * constructor and destructor both set them.
 */
#pragma once

// A track-scene stand-in for the car facades: the managers they call, the race camera
// and a player's car built from a template the way the grid spawner builds one, over a
// temporary data folder on a stepped clock.

#include <gtest/gtest.h>

#include <string>

#include "../core/GameStorageFixture.h"
#include "ai/KALDCarControllerAI.h"
#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "online/PhotonManager.h"
#include "online/PlayerAPI.h"
#include "platform/car_kit/CarKit.h"
#include "platform/car_kit/CarKitPresets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Animator.h"
#include "presentation/CarVisuals.h"
#include "presentation/DirtScript.h"
#include "race/KALDLevelLoadVariables.h"
#include "race/KALDStatistics.h"
#include "race/TrackManager.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/shell/UIManager.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/CarCameraMounts.h"
#include "vehicle/KALDCarCamera.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarControllInputPelko.h"
#include "vehicle/PilotAnimator.h"
#include "vehicle/StandardCarInput.h"

class CarFacadeFixture : public GameStorageFixture {
protected:
    // 1/32 is a power of two and adds up in a float without rounding: 32 frames make exactly 1 s,
    // where steps of 1/60 would drift.
    static constexpr float FRAME = 1.f / 32.f;  ///< s, so that clock readings and lap times are exact

    CarFacadeFixture() {
        KALDCarCamera::SetInitialView(false);
        KALDStatistics::totalLaps = 5;
        platform::SceneObject& managers = World().CreateObject("Managers");
        application = &managers.AddComponent<ApplicationManager>();
        auto& race = managers.AddComponent<KALDLevelLoadVariables>();
        race.trackToRace = "ElbowsUp";
        race.selectedCar = "MidgetCar";
        application->KALDLoader = &race;
        application->SetCurrentRaceMode(GameConstants::RaceType::SinglePlayer);
        preferences = &managers.AddComponent<PlayerPreferencesManager>();
        statistics = &managers.AddComponent<PlayerStatisticsManager>();
        devices = &managers.AddComponent<CF2VOQManager>();
        rooms = &managers.AddComponent<PhotonManager>();
        shell = &managers.AddComponent<UIManager>();
        display = &managers.AddComponent<InGameScreenUI>();
        shell->InGameScreenUIInstance = display;
        shell->EndOfGameUIInstance = &managers.AddComponent<EndOfGameUI>();
        Run(FRAME, FRAME);  // the managers read their files
        // Set after the frame in which the managers read their files, since a loaded value could
        // otherwise replace it.
        preferences->Prefs.Settings.PlayerName = "Ada Lovelace";

        platform::SceneObject& eye = World().CreateObject("RaceCamera");
        camera = &eye.AddComponent<KALDCarCamera>();
        World().CreateObject("Track").AddComponent<TrackManager>().KALDCarCameraInstance = camera;

        World().RegisterTemplate("Cars/TestCar", platform::Template{"TestCar", &BuildCar});
    }
    ~CarFacadeFixture() override {
        // The world quits first, while the static settings still have the values its components
        // ran with.
        World().Quit();
        KALDCarCamera::SetInitialView(true);
        KALDStatistics::canRace = false;
    }

    /// A car as the grid spawner makes one, its race clock started now; it becomes `car`.
    platform::SceneObject& SpawnCar() {
        // The constructor registered the template, so the lookup finds it. A second call builds
        // another car and moves `car` and `driver` to it, while the earlier car stays in the
        // world.
        car = &World().Instantiate(*World().FindTemplate("Cars/TestCar"), {}, platform::math::Identity());
        driver = car->GetComponent<KALDCarControllerAI>();
        driver->SetStartTime(static_cast<float>(World().GetTime().time));
        return *car;
    }
    /// The player's car, with the facade added after it.
    PlayerAPI& SpawnPlayer() {
        SpawnCar();
        // Marked before the facade is added, so that the facade finds a player's car from its
        // first moment.
        driver->SetIsPlayer(true);
        return car->AddComponent<PlayerAPI>();
    }

    /// The driver crosses the lap line `seconds` after its last crossing and reports `reportedLap`.
    void CrossLine(float seconds, int reportedLap) {
        // The order matters: the elapsed time is read before `TimerStart` begins the next lap, and
        // listeners hear of the lap last. `CrossLine(20.f, 1)` runs 640 frames of 1/32 s. The lap
        // number is passed on as given, so a test may report one that does not match the crossings
        // made.
        Run(seconds, FRAME);
        driver->getEllapsedTime();
        driver->TimerStart();
        driver->onLapCompletedValue.Raise(reportedLap);
    }

    /// The car's renderers, helmet included, without the mounts.
    static void BuildCar(platform::SceneObject& root) {
        // A kinematic body is not moved by forces, so the car stays where it was spawned.
        root.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
        auto& kit = root.AddComponent<platform::CarKit>();
        kit.SetSettings(platform::CarKitPresets::Midget());
        root.AddComponent<platform::MeshRenderer>();
        root.AddComponent<CarVisuals>();
        // The right side of an assignment is evaluated first since C++17, so the collider is added
        // before the `DirtScript` that refers to it.
        root.AddComponent<DirtScript>().ColliderComponent = &root.AddComponent<platform::BoxCollider>();
        auto& hub = root.AddComponent<KALDCarControllInput>();
        auto& adapter = root.AddComponent<KALDCarControllInputPelko>();
        adapter.carInputs = &hub;
        adapter.drivetrain = &kit;
        auto& standard = root.AddComponent<StandardCarInput>();
        standard.target = &kit;
        // Starts disabled, so it does not drive the kit alongside the adapter, which targets the
        // same one.
        standard.SetEnabled(false);
        adapter.standardInput = &standard;
        root.AddComponent<KALDCarControllerAI>().KALDCarControllInputPelkoInstance = &adapter;

        platform::SceneObject& figure = root.GetWorld().CreateObject("Driver", root);
        platform::SceneObject& helmet = root.GetWorld().CreateObject("Helmet", figure);
        auto& pilot = figure.AddComponent<PilotAnimator>();
        pilot.AnimatorInstance = &figure.AddComponent<platform::Animator>();
        pilot.PilotHelmetMeshRenderer = &helmet.AddComponent<platform::MeshRenderer>();
        pilot.CarController = &kit;
        CarCameraMounts::Add(root, CarCameraMounts::Body{});
    }

    ApplicationManager* application = nullptr;
    PlayerPreferencesManager* preferences = nullptr;
    PlayerStatisticsManager* statistics = nullptr;
    CF2VOQManager* devices = nullptr;
    PhotonManager* rooms = nullptr;
    UIManager* shell = nullptr;
    InGameScreenUI* display = nullptr;
    KALDCarCamera* camera = nullptr;
    // Null until `SpawnCar` runs, as is `driver`; both then follow the car spawned last.
    platform::SceneObject* car = nullptr;
    KALDCarControllerAI* driver = nullptr;
};
