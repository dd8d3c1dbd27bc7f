// The crowd of a built track follows a real race: it swells in as the race begins, holds
// its starting level and falls silent, without a jump, while the game is paused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackBuilder.h"
#include "core/ApplicationManager.h"
#include "online/PlayerAPI.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/CrowdAudioSource.h"
#include "race/KALDLevelLoadVariables.h"
#include "race/KALDStatistics.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/TrackerManager.h"
#include "ui/shell/UIManager.h"
#include "vehicle/KALDCarCamera.h"

namespace {

// Builds the real track scene under a minimal set of managers and steps it on a hand-driven clock,
// so the crowd's volume can be read after a known number of 0.02 s frames. The constructor fills
// the load record before it loads the scene, and the destructor puts back the static settings that
// the next test would otherwise inherit.
class CrowdInRaceTest : public ::testing::Test {
protected:
    CrowdInRaceTest() {
        platform::Log::SetEcho(false);
        KALDStatistics::SetCanRace(false);
        RegisterCarTemplates(world);
        platform::SceneObject& managers = world.CreateObject("Managers");
        // Loading the track would otherwise take the managers, and the load record they hold, away
        // with the old scene.
        managers.KeepAcrossLoads();
        application = &managers.AddComponent<ApplicationManager>();
        KALDLevelLoadVariables* record = application->KALDLoader.Get();
        auto& ui = managers.AddComponent<UIManager>();
        platform::SceneObject& display = world.CreateObject("InGame", managers);
        ui.InGameScreenUIInstance = &display.AddComponent<InGameScreenUI>();
        ui.InGameScreenUIInstance->TrackerManagerInstance = &world.CreateObject("NameTags", display).AddComponent<TrackerManager>();
        record->selectedCar = "WingedCar";
        record->playerName = "Tester";
        record->laps = 5;
        record->numberOfAiCars = 0;
        record->gridPosNumber = 0;
        record->initialPreviewOnRace = false;
        record->raceStartType = KALDLevelLoadVariables::RaceStartType::Standing;
        record->driverSettings = {DriversSettings{}};
        record->driversNames.push_back(record->playerName);
        world.RegisterScene("Track", 1, [](platform::World& w, platform::Scene& scene) {
            TrackBuilder::BuildTrackScene(w, scene, GameConstants::Tracks::CushinPushin);
        });
        // The finder yields a null texture for each name, so the track is built without image
        // files. It is static, hence the reset in the destructor.
        GameConstants::SetTextureFinder([](const std::string&) { return std::shared_ptr<platform::Texture>(); });
        world.LoadScene("Track");
        Run(0.02f);
    }
    ~CrowdInRaceTest() override {
        GameConstants::SetTextureFinder(nullptr);
        world.Quit();
        KALDStatistics::SetCanRace(false);
        KALDCarCamera::SetInitialView(true);
        platform::Log::SetEcho(true);
    }

    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame count, so 1 s gives 50 frames
        // even if the float division lands just under 50.
        for (int frame = 0; frame < static_cast<int>(seconds / 0.02f + 0.5f); ++frame) {
            now += 0.02;
            world.Step(0.02f);
        }
    }
    float Volume() const {
        const CrowdAudioSource* crowd = world.FindFirst<CrowdAudioSource>(true);
        // A missing crowd or source reads as -1, which fails the first check for a volume above 0
        // instead of passing for silence.
        return crowd && crowd->Source() ? crowd->Source()->Volume() : -1.f;
    }

    double now = 0.0;
    platform::World world{[this] { return now; }};
    ApplicationManager* application = nullptr;
};

}  // namespace

TEST_F(CrowdInRaceTest, SwellsInAtTheStartHoldsThereAndHushesWhilePaused) {
    ASSERT_NE(PlayerAPI::Instance(), nullptr);
    ASSERT_NE(world.FindFirst<CrowdAudioSource>(true), nullptr) << "the track has a crowd";
    const float start = CrowdAudioSource::MAX_VOLUME * 0.3f;  // the start of the race, no slide

    Run(1.f);
    // Closing a fiftieth of the gap a frame gives about 1 - 0.98^50 = 0.64 of the level after 50
    // frames, under the 0.8 bound.
    EXPECT_GT(Volume(), 0.f);
    EXPECT_LT(Volume(), 0.8f * start) << "it swells in rather than jumping";
    Run(3.f);
    EXPECT_NEAR(Volume(), start, 1e-4f);

    application->SetIsPaused(true);
    Run(0.02f);
    // One paused frame takes off a fiftieth. After 250 more, 0.98^251 leaves about 0.6%, below the
    // 1% checked next.
    EXPECT_NEAR(Volume(), start * 0.98f, 1e-4f);
    Run(5.f);
    EXPECT_LT(Volume(), 0.01f * start);
    application->SetIsPaused(false);
    Run(0.02f);
    EXPECT_NEAR(Volume(), start, 1e-4f);
}
