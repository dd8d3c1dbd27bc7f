// The backend's title data chooses the advertising network, and a race's track then keeps
// only that network's placements; the placement network also sees the race through the
// race camera and is started with its own stored settings where its placements are.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameBackend.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "harness/ShellRun.h"
#include "journeys/BuiltInBackendGame.h"
#include "online/AdvertyManager.h"
#include "online/AnzuManager.h"
#include "online/PlayFabManager.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdvertFronts.h"
#include "platform/storage/TemporaryFolder.h"
#include "protocol/BackendApi.h"
#include "race/TrackManager.h"
#include "server/BackendServer.h"
#include "ui/shell/UIManager.h"
#include "vehicle/KALDCarCamera.h"

namespace {

using Screen = UIManager::UIScreen;

struct Case {
    const char* networkText;  ///< as the backend's title data holds it
    bool placementFront;      ///< the placement network's front runs
    bool audienceFront;       ///< the audience network's front runs
    bool anzuPlacementsKept;  ///< the parent still exists (and is active when chosen)
    bool advertyPlacementsKept;
    bool anzuPlacementsActive;
    bool advertyPlacementsActive;
};

class AdvertPlacementsJourney : public ::testing::TestWithParam<Case> {
protected:
    AdvertPlacementsJourney() { platform::Log::SetEcho(false); }
    ~AdvertPlacementsJourney() override { platform::Log::SetEcho(true); }
};

TEST_P(AdvertPlacementsJourney, TheTrackKeepsTheChosenNetworksPlacementsAndHandsOverTheRaceCamera) {
    const Case& expected = GetParam();
    platform::testing::TemporaryFolder data;
    server::BackendConfig config;
    config.dataFolder = data.Path() / GameBackend::FOLDER_NAME;
    config.titleData = {{std::string(protocol::TITLE_KEY_ADVERTS_NETWORK), expected.networkText}};
    config.log = [](std::string_view) {};
    server::BackendServer::Configure(config);

    journeys::BuiltInBackendGame game(data.Path(), [] {
        const PlayFabManager* front = PlayFabManager::Instance();
        return front && front->CachedTitleData().count(std::string(protocol::TITLE_KEY_ADVERTS_NETWORK)) > 0;
    });
    ShellRun& run = *game.run;
    ASSERT_EQ(PlayFabManager::Instance()->CachedTitleData().at(std::string(protocol::TITLE_KEY_ADVERTS_NETWORK)), expected.networkText);
    ApplicationManager& application = *ApplicationManager::Instance();
    EXPECT_EQ(application.AdvertyManagerRef->IsActiveAndEnabled(), expected.placementFront);
    EXPECT_EQ(application.AnzuManagerRef->IsActiveAndEnabled(), expected.audienceFront);

    application.SetCurrentRaceMode(GameConstants::RaceType::HotLaps);
    PlayerPreferencesManager::Instance()->SetNumberOfLaps(GameConstants::MIN_LAP_VALUE);
    ASSERT_TRUE(run.TapToReach(Screen::RaceSetup));
    ASSERT_TRUE(run.TapToReach(Screen::LoadingScreen)) << "the setup starts the hot laps";
    ASSERT_TRUE(run.RunUntil([&] { return run.Screen() == Screen::InGame; }, 60.f)) << "the track loads";

    const TrackManager& track = *TrackManager::Instance();
    EXPECT_EQ(static_cast<bool>(track.AnzuParent), expected.anzuPlacementsKept);
    EXPECT_EQ(static_cast<bool>(track.AdvertyParent), expected.advertyPlacementsKept);
    if (track.AnzuParent) {
        EXPECT_EQ(track.AnzuParent->ActiveSelf(), expected.anzuPlacementsActive);
    }
    if (track.AdvertyParent) {
        EXPECT_EQ(track.AdvertyParent->ActiveSelf(), expected.advertyPlacementsActive);
    }

    const platform::PlacementAdvertsFront& placement = run.GetWorld().GetService<platform::PlacementAdvertsFront>();
    if (expected.placementFront) {
        // Once by the front with its key, once where its placements are, with the network's own settings.
        ASSERT_EQ(placement.Starts().size(), 2u);
        EXPECT_FALSE(placement.Starts().front().withStoredSettings);
        EXPECT_TRUE(placement.Starts().back().withStoredSettings);
        EXPECT_EQ(placement.MainCamera(), track.KALDCarCameraInstance->Owner().Name());
        EXPECT_EQ(AdvertyManager::Instance()->ActiveCamera->Owner().Name(), placement.MainCamera());
    } else {
        EXPECT_TRUE(placement.Starts().empty());
        EXPECT_EQ(placement.MainCamera(), "") << "no camera goes to a network that is not running";
    }
    EXPECT_EQ(run.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Networks, AdvertPlacementsJourney,
                         ::testing::Values(Case{"Adverty", true, false, false, true, false, true},
                                           Case{"Anzu", false, true, true, false, true, false},
                                           // An unknown network is none: the scene's placements stay as built.
                                           Case{"adverty", false, false, true, true, false, false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.networkText) == "adverty" ? "Unknown" : info.param.networkText;
                         });

}  // namespace
