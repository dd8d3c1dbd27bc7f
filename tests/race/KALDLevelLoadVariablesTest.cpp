/*
 * Checks the record that carries the race settings: first its default values, then how records
 * register themselves and outlive their scene. Records come either straight from AddComponent,
 * which leaves the defaults untouched, or from a template that sets `destroy` first. Instance()
 * ties them together, as it gives the registered record or finds another one in the loaded scenes.
 */
#include "race/KALDLevelLoadVariables.h"

#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "core/GameConstants.h"
#include "core/util/EnumHelpers.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"

using VOQ::Util::Helpers::EnumHelpers;

namespace {

// Silences the log echo during each test and turns it back on afterwards. The world is a member,
// so each test starts with a new one.
class RaceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Log::SetEcho(false); }
    void TearDown() override { platform::Log::SetEcho(true); }

    // Built from a template, so that `destroy` is set before the record's creation step.
    KALDLevelLoadVariables& MakeRecord(const std::string& name, bool destroy) {
        // The name is part of the template's key, so each record in a test needs its own.
        world.RegisterTemplate("Test/" + name, {name, [destroy](platform::SceneObject& root) {
                                                    root.AddComponent<KALDLevelLoadVariables>().destroy = destroy;
                                                }});
        platform::SceneObject& object =
            world.Instantiate(*world.FindTemplate("Test/" + name), platform::Vec3(0.f), platform::Quat(1.f, 0.f, 0.f, 0.f));
        return *object.GetComponent<KALDLevelLoadVariables>();
    }

    platform::World world;
};

}  // namespace

TEST_F(RaceSettingsTest, ShippedDefaultsMakeARaceThatRuns) {
    const KALDLevelLoadVariables& record = world.CreateObject("Settings").AddComponent<KALDLevelLoadVariables>();
    EXPECT_FALSE(record.initialPreviewOnRace) << "the countdown would wait for a key";
    EXPECT_TRUE(record.assignCarsToAIDrivers);
    EXPECT_FALSE(record.randomGrid);
    EXPECT_FALSE(record.randomGridAI);
    EXPECT_FALSE(record.preloadCarsEnabled);
    EXPECT_EQ(record.raceStartType, KALDLevelLoadVariables::RaceStartType::Rolling);
    EXPECT_EQ(record.raceModes, KALDManagerTypes::RaceModes::Circuit);
    // The car and track are stored as text, and FromString throws on a name its enum lacks, so a
    // misspelt default fails here.
    EXPECT_NO_THROW(EnumHelpers::FromString<GameConstants::CarTypes>(record.selectedCar));
    EXPECT_NO_THROW(EnumHelpers::FromString<GameConstants::Tracks>(record.trackToRace));
    EXPECT_FALSE(record.controlAsigments.has_value());

    // One colour per AI car of the largest field, each opaque and each its own.
    ASSERT_GE(record.carAiColors.size(), static_cast<std::size_t>(GameConstants::NUMBER_OF_AI_CARS));
    std::set<std::tuple<int, int, int>> distinct;
    for (const Color32& colour : record.carAiColors) {
        EXPECT_EQ(colour.a, 255);
        distinct.emplace(colour.r, colour.g, colour.b);
    }
    // The set drops repeated colours, so the sizes match only if no two are equal.
    EXPECT_EQ(distinct.size(), record.carAiColors.size());
}

TEST_F(RaceSettingsTest, FirstRecordIsRegisteredAndRecordsMayKeepThemselves) {
    EXPECT_EQ(KALDLevelLoadVariables::Instance(), nullptr) << "none in the loaded scenes";

    KALDLevelLoadVariables& first = MakeRecord("First", true);
    KALDLevelLoadVariables& second = MakeRecord("Second", false);
    EXPECT_EQ(KALDLevelLoadVariables::Instance(), &first);
    // With `destroy` true a record stays in its ordinary scene; with false it moves to the
    // persistent one, registered or not.
    EXPECT_NE(first.Owner().GetScene(), &world.PersistentScene());
    EXPECT_EQ(second.Owner().GetScene(), &world.PersistentScene()) << "an unregistered record still keeps itself";

    world.Destroy(first.Owner());
    // The step lets the destruction take effect before Instance() has to look for another record.
    world.Step(0.02f);
    EXPECT_EQ(KALDLevelLoadVariables::Instance(), &second) << "found again in the loaded scenes";
}
