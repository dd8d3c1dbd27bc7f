#include "harness/PracticeRun.h"

#include <stdexcept>

#include "ai/KALDCarControllerAI.h"
#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackBuilder.h"
#include "core/util/EnumHelpers.h"
#include "harness/ArrowKeyDriver.h"
#include "platform/car_kit/CarKit.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/RectTransform.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/InputAxes.h"
#include "vehicle/touch/TouchRig.h"
#include "vehicle/touch/TouchRigLayouts.h"
#include "vehicle/touch/TouchWheel.h"

using Assist = GameConstants::SteeringAssistState;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

constexpr platform::IVec2 SCREEN{800, 450};

/// The race screen's touch rigs and the devices manager that shows them.
void BuildControls(platform::World& world) {
    platform::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>().UpdateLayout(SCREEN);
    TouchWheel* wheel = nullptr;
    TouchRig& arrows = TouchRigLayouts::BuildArrows(canvas);
    TouchRig& wheelRig = TouchRigLayouts::BuildWheel(canvas, wheel);
    TouchRig& tilt = TouchRigLayouts::BuildTilt(canvas);
    auto& devices = world.CreateObject("Devices").AddComponent<CF2VOQManager>();
    devices.ArrowControl = &arrows;
    devices.ArrowControlRectTransform = platform::RectOf(arrows.Owner());
    devices.WheelControl = &wheelRig;
    devices.WheelControlRectTransform = platform::RectOf(wheelRig.Owner());
    devices.TiltControl = &tilt;
    devices.TiltControlRectTransform = platform::RectOf(tilt.Owner());
    devices.SteeringWheelControl = wheel;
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
    world.GetService<platform::CanvasInput>().SetInput(input_.get());
    world.GetService<platform::CanvasInput>().SetDrawableSize(SCREEN);
    RegisterCarTemplates(world);

    TrackBuilder::Built track;
    const std::string scene = EnumHelpers::Name(options.track);
    world.RegisterScene(scene, 1,
                        [&](platform::World& w, platform::Scene& s) { track = TrackBuilder::BuildTrackScene(w, s, options.track); });
    world.LoadScene(scene);
    world.Step(platform::Time::PHYSICS_STEP);
    if (!track.gridPositions || track.gridPositions->Children().empty()) throw std::runtime_error("the track " + scene + " has no grid");
    BuildControls(world);

    const std::string name = "Cars/" + EnumHelpers::Name(options.car);
    const platform::Template* source = world.FindTemplate(name);
    if (!source) throw std::runtime_error("no car template " + name);
    const platform::Transform& slot = track.gridPositions->Children().front()->GetTransform();
    platform::SceneObject& car = world.Instantiate(*source, slot.Position(), slot.Rotation());
    kit_ = car.GetComponent<platform::CarKit>();
    driver_ = car.GetComponent<KALDCarControllerAI>();
    if (!kit_ || !driver_) throw std::runtime_error(name + " has no kit or driver");
    kit_->SetAssists(AidsFor(options.assist, options.car, options.track));
    driver_->SetIsPlayer(true);
    driver_->SetRespawnTimer(options.respawnTime);
    driver_->SetEnabled(true);
    driver_->onRespawn.Add([this] { ++respawns_; });

    CF2VOQManager* devices = CF2VOQManager::Instance();
    devices->SetControlMode(GameConstants::ControlMode::DirectionalArrows);
    devices->EnableControls();
    KALDStatistics::SetCanRace(true);
    keys_ = std::make_unique<ArrowKeyDriver>(*input_, *kit_, RacingLine(), options.driver);
}

PracticeRun::~PracticeRun() {
    world_->Quit();
    world_.reset();
    KALDStatistics::SetCanRace(false);
    InputAxes::ResetAll();
    platform::Input::SetCurrent(nullptr);
}

void PracticeRun::Frame() {
    const float frame = 1.f / options_.framesPerSecond;
    now_ += frame;
    if (options_.driven) keys_->Update(now_);
    world_->Step(frame);
    input_->BeginFrame();
}
