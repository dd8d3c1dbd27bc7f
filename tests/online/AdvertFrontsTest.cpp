// The two advertising fronts: chosen by the title data's network, started with keys from
// the configuration that never reach the log, and recording what they hand the networks.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <variant>

#include "../core/GameFlowFixture.h"
#include "core/ApplicationManager.h"
#include "core/GameConfiguration.h"
#include "core/PersistentData.h"
#include "online/AdvertyManager.h"
#include "online/AnzuManager.h"
#include "online/InitializeAdvertySDK.h"
#include "platform/render/Camera.h"
#include "platform/services/AdvertFronts.h"

namespace {

// Shaped as the networks' keys are: 24 hexadecimal digits, and a long Base64 text.
const std::string AUDIENCE_KEY = "0123456789abcdef01234567";
const std::string PLACEMENT_KEY =
    "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0NTY3ODkrL0FCQ0RFRkdISUpLTE1O";

// Boots the game and stores both keys in the persistent configuration before any network is
// chosen, so each test can go straight to `Choose` and compare what a front received with the
// constants above.
class AdvertFronts : public GameFlowFixture {
protected:
    AdvertFronts() {
        application = &Boot();
        GameConfiguration configuration = PersistentData::Current()->Configuration();
        // The first key is the one the audience front must receive and the second the placement
        // front's. Swapping these two lines makes both key comparisons below fail.
        configuration.firstAdvertKey = AUDIENCE_KEY;
        configuration.secondAdvertKey = PLACEMENT_KEY;
        PersistentData::Current()->SetConfiguration(configuration);
    }
    platform::PlacementAdvertsFront& Placement() { return World().GetService<platform::PlacementAdvertsFront>(); }
    platform::AudienceAdvertsFront& Audience() { return World().GetService<platform::AudienceAdvertsFront>(); }
    // The extra frame gives a front time to react to the choice before the caller looks at what it
    // recorded.
    void Choose(GameConstants::AdNetwork network) {
        application->SetAdvertNetwork(network);
        Run(FRAME);
    }
    bool KeysLogged() const { return AnyLineHas(AUDIENCE_KEY) || AnyLineHas(PLACEMENT_KEY); }

    ApplicationManager* application = nullptr;
};

TEST_F(AdvertFronts, NoFrontRunsUntilTheTitleDataChoosesOneAndThePlacementFrontStartsWithItsKey) {
    ASSERT_TRUE(application->AdvertyManagerRef && application->AnzuManagerRef) << "both fronts wait in the managers' scene";
    Choose(GameConstants::AdNetwork::None);
    // Six seconds outlast the five-second delay after which the audience front pushes its metrics,
    // so the empty lists below rule out a late start as well as an immediate one.
    Run(6.f);
    EXPECT_TRUE(Placement().Starts().empty());
    EXPECT_TRUE(Audience().ApplicationKey().empty());
    EXPECT_TRUE(Audience().Metrics().empty());

    Choose(GameConstants::AdNetwork::Adverty);
    ASSERT_EQ(Placement().Starts().size(), 1u);
    // Use this reference only ahead of the second start below: a list that grows may move its
    // records.
    const platform::PlacementAdvertsFront::Start& start = Placement().Starts().front();
    EXPECT_EQ(start.applicationKey, PLACEMENT_KEY);
    EXPECT_EQ(start.mode, platform::PlacementAdvertsFront::PlatformMode::Mobile);
    EXPECT_FALSE(start.restrictUserData);
    EXPECT_FALSE(start.withStoredSettings);
    EXPECT_TRUE(Audience().ApplicationKey().empty()) << "only the chosen front starts";
    EXPECT_TRUE(AnyLineHas("Init Adverty on Android LIVE with ANDROID_KEY"));

    // This component starts the same front a second time, so the list grows from 1 to 2. The last
    // record differs from the first in asking for the stored settings.
    World().CreateObject("AdvertStarter").AddComponent<InitializeAdvertySDK>();
    Run(FRAME);
    ASSERT_EQ(Placement().Starts().size(), 2u);
    EXPECT_TRUE(Placement().Starts().back().withStoredSettings);
    EXPECT_FALSE(KeysLogged());
}

TEST_F(AdvertFronts, EachSessionEventIsLoggedOnceAfterTheFrontIsDisabledAndEnabledAgainAndTheCameraIsHandedOver) {
    Choose(GameConstants::AdNetwork::Adverty);
    platform::SceneObject& front = application->AdvertyManagerRef->Owner();
    front.SetActive(false);
    Run(FRAME);
    Placement().sessionActivated.Raise();
    EXPECT_EQ(CountLines("Adverty session activated."), 0) << "no handler while disabled";
    front.SetActive(true);
    Run(FRAME);
    Placement().sessionActivated.Raise();
    Placement().sessionActivationFailed.Raise();
    // A count of exactly 1 shows that enabling again restored the handler without doubling it; a
    // subscription left over from the first time would log the line twice.
    EXPECT_EQ(CountLines("Adverty session activated."), 1);
    EXPECT_EQ(CountLines("Adverty session failed to activate."), 1);

    platform::Camera& camera = World().CreateObject("RaceCamera").AddComponent<platform::Camera>();
    application->AdvertyManagerRef->SetCamera(camera);
    EXPECT_EQ(Placement().MainCamera(), "RaceCamera");
    EXPECT_EQ(application->AdvertyManagerRef->ActiveCamera.Get(), &camera);
    EXPECT_TRUE(AnyLineHas("Adverty Camera set to RaceCamera"));
}

TEST_F(AdvertFronts, TheAudienceFrontGetsItsKeyAndFiveSecondsLaterTheDefaultGenderAndAge) {
    Choose(GameConstants::AdNetwork::Anzu);
    EXPECT_EQ(Audience().ApplicationKey(), AUDIENCE_KEY);
    // The two runs bracket the delay: with five seconds, the checks fall at about 4.8 s and 5.2 s,
    // one before the push and one after it.
    Run(AnzuManager::METRICS_DELAY - 0.2f);
    EXPECT_TRUE(Audience().Metrics().empty());
    Run(0.4f);
    ASSERT_EQ(Audience().Metrics().size(), 2u) << "pushed once";
    const auto& dob = Audience().Metrics()[0];
    const auto& gender = Audience().Metrics()[1];
    EXPECT_EQ(dob.name, "dob");
    EXPECT_EQ(dob.operation, platform::AudienceAdvertsFront::Operation::Set);
    // The value is the age in seconds, sent as a float. An age of 30 years is about 9.47e8 s,
    // where neighbouring floats lie 64 s apart, so an exact comparison would fail. The tolerance
    // there is 947 + 60, about 1007 s.
    const double expected = std::chrono::duration<double>(std::chrono::system_clock::now() - AnzuManager::DefaultDateOfBirth()).count();
    EXPECT_NEAR(std::get<float>(dob.value), expected, expected * 1e-6 + 60.0);
    EXPECT_EQ(gender.name, "gender");
    EXPECT_EQ(gender.operation, platform::AudienceAdvertsFront::Operation::Str);
    EXPECT_EQ(std::get<std::string>(gender.value), "m");
    // Twice the delay again, to show that the push does not repeat.
    Run(10.f);
    EXPECT_EQ(Audience().Metrics().size(), 2u);

    // No frame runs between this call and the check, so a changed gender has to be pushed inside
    // the call, as a new entry at the back of the list.
    application->AnzuManagerRef->SetPlayerGender(AnzuManager::Gender::Unknown);
    EXPECT_EQ(std::get<std::string>(Audience().Metrics().back().value), "o");
    EXPECT_FALSE(KeysLogged());
}

}  // namespace
