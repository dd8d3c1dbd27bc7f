/*
 * Runs a real race in this process on a clock that moves only when stepped. The constructor clears
 * the game's shared flags, boots the persistent scene over a fresh data folder, saves the wanted
 * race as preferences, loads the track and steps frames until the player's car appears. From then
 * on `Frame` moves `now_`, lets the key driver act once racing is allowed, and steps the world,
 * which reads the same `now_` as its time. The input, the can-race flag and the initial camera
 * view are global state, so the destructor puts them back.
 */
#include "harness/PracticeRun.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "ai/KALDCarControllerAI.h"
#include "content/GameWorld.h"
#include "core/ApplicationManager.h"
#include "core/GameStorage.h"
#include "core/PlayerPreferencesManager.h"
#include "core/util/EnumHelpers.h"
#include "online/PlayerAPI.h"
#include "platform/car_kit/CarKit.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/storage/DataFolder.h"
#include "platform/widgets/CanvasInput.h"
#include "race/KALDPlaceCars.h"
#include "race/KALDStatistics.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/InputAxes.h"
#include "vehicle/KALDCarCamera.h"

using VOQ::Util::Helpers::EnumHelpers;

namespace {

constexpr platform::IVec2 SCREEN{800, 450};

/// The race the run wants, saved as the player's choices on the race setup screen.
void ChooseRace(PlayerPreferencesManager& preferences, const PracticeRun::Options& options) {
    preferences.SetPlayerName("Player");
    preferences.SetLastPlayedTrack(options.track);
    preferences.SetPreferredCar(options.car);
    preferences.SetNumberOfLaps(options.laps);
    preferences.SetAIQuantity(options.aiCars);
    preferences.SetAIDifficulty(options.level);
    preferences.SetSteerAssist(options.assist);
    preferences.SetTimeOfDay(options.timeOfDay);
    // The driver presses only arrow keys, so the game has to be in the mode that listens to them.
    preferences.SetPreferredInputMode(GameConstants::ControlMode::DirectionalArrows);
    if (options.camera) preferences.SetCameraLocation(*options.camera);
}

// mkdtemp overwrites the six trailing X's in place with a unique suffix and creates the folder,
// hence the mutable string.
std::filesystem::path MakeDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vostrel-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a data folder for the run");
    return pattern;
}

}  // namespace

PracticeRun::PracticeRun(const Options& options)
    : options_(options), input_(std::make_unique<platform::Input>()), world_(std::make_unique<platform::World>([this] { return now_; })) {
    platform::World& world = *world_;
    // Seeded before any scene loads, so that whatever loading draws from this generator repeats
    // with the seed.
    world.GetRandom().Seed(options.seed);
    platform::Input::SetCurrent(input_.get());
    InputAxes::ResetAll();
    // `Racing` reads this flag. Left true by an earlier race, it would let `Frame` hand over the
    // wheel before this race's start.
    KALDStatistics::SetCanRace(false);
    KALDCarCamera::SetInitialView(false);
    world.GetService<platform::CanvasInput>().SetInput(input_.get());
    world.GetService<platform::CanvasInput>().SetDrawableSize(SCREEN);

    dataFolder_ = MakeDataFolder();
    std::string error;
    const auto data = platform::DataFolder::Open(dataFolder_, error);
    if (!data || !world.GetService<GameStorage>().Open(*data, error)) throw std::runtime_error("the run's data folder: " + error);
    SetUpGameWorld(world);
    world.LoadScene("Bootstrap");
    for (int i = 0; i < 2; ++i) Frame();
    // The game's shell holds the race's touch rigs and the input-devices manager.
    if (!CF2VOQManager::Instance()) throw std::runtime_error("the game started without its input devices");
    PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    ApplicationManager* application = ApplicationManager::Instance();
    if (!preferences || !application) throw std::runtime_error("the game started without its managers");
    ChooseRace(*preferences, options);

    platform::SceneObject* player = nullptr;
    carCreated_ = KALDPlaceCars::OnCarCreated.Add([&player](platform::SceneObject& car, bool isPlayer) {
        if (isPlayer) player = &car;
    });
    application->SetCurrentRaceMode(GameConstants::RaceType::SinglePlayer);
    application->LoadSceneToStartRace();
    const std::string scene = EnumHelpers::Name(options.track);
    bool built = false;
    const std::uint64_t sceneChanged = world.activeSceneChanged.Add([&](platform::Scene*, platform::Scene& now) {
        if (now.Name() == scene) built = true;
    });
    // Gives up after 1800 frames, which is 36 s of game time at the default 50 frames per second.
    // `player` is tested only between frames, so the frame that places the car is still timed
    // below.
    for (int i = 0; i < 30 * 60 && !player; ++i) {
        const auto wallStart = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        Frame();
        // The zero test keeps the figures of the first frame that ended with the track's scene
        // active; later frames leave them alone.
        if (built && trackBuildSeconds_ == 0.0) {
            trackBuildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            trackBuildCpuSeconds_ = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        }
    }
    world.activeSceneChanged.Remove(sceneChanged);
    if (!player) throw std::runtime_error("the track " + scene + " placed no player's car");
    kit_ = player->GetComponent<platform::CarKit>();
    driver_ = player->GetComponent<KALDCarControllerAI>();
    if (!kit_ || !driver_) throw std::runtime_error("the player's car has no kit or driver");
    driver_->onRespawn.Add([this] { ++respawns_; });
    keys_ = std::make_unique<ArrowKeyDriver>(*input_, *kit_, RacingLine::OfLoadedTrack(), options.driver);
}

PracticeRun::~PracticeRun() {
    KALDPlaceCars::OnCarCreated.Remove(carCreated_);
    world_->Quit();
    // Destroyed by hand, ahead of the other members, so that the scenes shut down while the input
    // is still installed and the data folder still exists.
    world_.reset();
    KALDStatistics::SetCanRace(false);
    KALDCarCamera::SetInitialView(true);
    InputAxes::ResetAll();
    platform::Input::SetCurrent(nullptr);
    std::error_code ignored;
    // The overload with an error code is used because a destructor must not throw; a folder that
    // cannot be removed is left behind.
    std::filesystem::remove_all(dataFolder_, ignored);
}

bool PracticeRun::Racing() const {
    return KALDStatistics::GetCanRace();
}

void PracticeRun::TakeTheWheel() {
    // The game has applied the chosen aids and switched the saved control mode on by now;
    // the keys go to the car from here.
    started_ = true;
}

void PracticeRun::Frame() {
    const float frame = 1.f / options_.framesPerSecond;
    // The clock moves before anything else, so the driver and the world see the same time within a
    // frame.
    now_ += frame;
    // `kit_` is still null while the constructor steps its frames, so the handover cannot happen
    // there. `started_` is never cleared, so the driver keeps the keys even if racing is later
    // disallowed.
    if (!started_ && kit_ && Racing()) TakeTheWheel();
    if (started_ && options_.driven && keys_) keys_->Update(now_);
    world_->Step(frame);
    input_->BeginFrame();
    if (frameHook_) frameHook_();
}

void PracticeRun::RunToTheStart() {
    while (!started_ && now_ < 60.0) Frame();
    if (!started_) throw std::runtime_error("the race never started");
}
