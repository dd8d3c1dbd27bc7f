#include "harness/PracticeRun.h"

#include <stdexcept>

#include "ai/DriversSettings.h"
#include "ai/KALDCarControllerAI.h"
#include "content/GameWorld.h"
#include "core/ApplicationManager.h"
#include "core/util/EnumHelpers.h"
#include "online/PlayerAPI.h"
#include "platform/car_kit/CarKit.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/RectTransform.h"
#include "race/KALDLevelLoadVariables.h"
#include "race/KALDPlaceCars.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/TrackerManager.h"
#include "ui/shell/UIManager.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/InputAxes.h"
#include "vehicle/KALDCarCamera.h"
#include "vehicle/touch/TouchRig.h"
#include "vehicle/touch/TouchRigLayouts.h"
#include "vehicle/touch/TouchWheel.h"

using Assist = GameConstants::SteeringAssistState;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

constexpr platform::IVec2 SCREEN{800, 450};

/// The in-race display with the race screen's touch rigs and the devices manager that
/// shows them.
void BuildRaceScreen(platform::World& world, platform::SceneObject& managers) {
    UIManager& ui = managers.AddComponent<UIManager>();
    platform::SceneObject& display = world.CreateObject("InGame", managers);
    ui.InGameScreenUIInstance = &display.AddComponent<InGameScreenUI>();
    ui.InGameScreenUIInstance->TrackerManagerInstance = &world.CreateObject("NameTags", display).AddComponent<TrackerManager>();

    platform::SceneObject& canvas = world.CreateObject("Canvas", display);
    canvas.AddComponent<platform::Canvas>().UpdateLayout(SCREEN);
    TouchWheel* wheel = nullptr;
    TouchRig& arrows = TouchRigLayouts::BuildArrows(canvas);
    TouchRig& wheelRig = TouchRigLayouts::BuildWheel(canvas, wheel);
    TouchRig& tilt = TouchRigLayouts::BuildTilt(canvas);
    auto& devices = world.CreateObject("Devices", managers).AddComponent<CF2VOQManager>();
    devices.ArrowControl = &arrows;
    devices.ArrowControlRectTransform = platform::RectOf(arrows.Owner());
    devices.WheelControl = &wheelRig;
    devices.WheelControlRectTransform = platform::RectOf(wheelRig.Owner());
    devices.TiltControl = &tilt;
    devices.TiltControlRectTransform = platform::RectOf(tilt.Owner());
    devices.SteeringWheelControl = wheel;
}

void FillRaceSettings(KALDLevelLoadVariables& record, const PracticeRun::Options& options) {
    record.trackToRace = EnumHelpers::Name(options.track);
    record.selectedCar = EnumHelpers::Name(options.car);
    record.playerName = "Player";
    record.laps = options.laps;
    record.numberOfAiCars = 0;
    record.gridPosNumber = 0;
    record.initialPreviewOnRace = false;
    record.raceStartType = KALDLevelLoadVariables::RaceStartType::Standing;
    record.respawnTime = options.respawnTime;
    record.driverSettings = {DriversSettings{}};
    record.driversNames = {record.playerName};
}

std::vector<platform::Vec3> RacingLine() {
    std::vector<platform::Vec3> line;
    if (const KALDWPManager::Waypoints* waypoints = KALDWPManager::GetWaypointsList()) {
        for (const auto& waypoint : *waypoints)
            if (waypoint) line.push_back(waypoint->GetTransform().Position());
    }
    return line;
}

}  // namespace

platform::AssistSettings PracticeRun::AidsFor(Assist assist, GameConstants::CarTypes car, GameConstants::Tracks track) {
    const bool full = assist == Assist::FullAssist;
    platform::AssistSettings aids;
    aids.steeringAssist = GameConstants::SteerAssistRatio(assist);
    aids.steeringLimit = full ? GameConstants::FullSteeringLimit : GameConstants::OtherSteeringLimit;
    aids.tractionControl = full ? 0.5f : 0.4f;
    aids.aeroDrag = full ? 0.75f : 0.f;
    aids.tyreBalance = GameConstants::TireFrictionBalance(car, track);
    return aids;
}

PracticeRun::PracticeRun(const Options& options)
    : options_(options), input_(std::make_unique<platform::Input>()), world_(std::make_unique<platform::World>([this] { return now_; })) {
    platform::World& world = *world_;
    platform::Input::SetCurrent(input_.get());
    InputAxes::ResetAll();
    KALDStatistics::SetCanRace(false);
    KALDCarCamera::SetInitialView(false);
    world.GetService<platform::CanvasInput>().SetInput(input_.get());
    world.GetService<platform::CanvasInput>().SetDrawableSize(SCREEN);
    SetUpGameWorld(world);

    platform::SceneObject& managers = world.CreateObject("Managers");
    managers.KeepAcrossLoads();
    KALDLevelLoadVariables* record = managers.AddComponent<ApplicationManager>().KALDLoader.Get();
    if (!record) throw std::runtime_error("the application manager made no race settings");
    FillRaceSettings(*record, options);
    BuildRaceScreen(world, managers);

    platform::SceneObject* player = nullptr;
    carCreated_ = KALDPlaceCars::OnCarCreated.Add([&player](platform::SceneObject& car, bool isPlayer) {
        if (isPlayer) player = &car;
    });
    const std::string scene = record->trackToRace;
    world.LoadScene(scene);
    world.Step(platform::Time::PHYSICS_STEP);
    if (!player) throw std::runtime_error("the track " + scene + " placed no player's car");
    kit_ = player->GetComponent<platform::CarKit>();
    driver_ = player->GetComponent<KALDCarControllerAI>();
    if (!kit_ || !driver_) throw std::runtime_error("the player's car has no kit or driver");
    driver_->onRespawn.Add([this] { ++respawns_; });
    keys_ = std::make_unique<ArrowKeyDriver>(*input_, *kit_, RacingLine(), options.driver);
}

PracticeRun::~PracticeRun() {
    KALDPlaceCars::OnCarCreated.Remove(carCreated_);
    world_->Quit();
    world_.reset();
    KALDStatistics::SetCanRace(false);
    KALDCarCamera::SetInitialView(true);
    InputAxes::ResetAll();
    platform::Input::SetCurrent(nullptr);
}

bool PracticeRun::Racing() const {
    return KALDStatistics::GetCanRace();
}

void PracticeRun::TakeTheWheel() {
    // The facade applies the saved aids on its first frame; the run's own level holds.
    kit_->SetAssists(AidsFor(options_.assist, options_.car, options_.track));
    if (CF2VOQManager* devices = CF2VOQManager::Instance()) {
        devices->SetControlMode(GameConstants::ControlMode::DirectionalArrows);
        devices->EnableControls();
    }
    started_ = true;
}

void PracticeRun::Frame() {
    const float frame = 1.f / options_.framesPerSecond;
    now_ += frame;
    if (!started_ && Racing()) TakeTheWheel();
    if (started_ && options_.driven) keys_->Update(now_);
    world_->Step(frame);
    input_->BeginFrame();
}

void PracticeRun::RunToTheStart() {
    while (!started_ && now_ < 60.0) Frame();
    if (!started_) throw std::runtime_error("the race never started");
}
