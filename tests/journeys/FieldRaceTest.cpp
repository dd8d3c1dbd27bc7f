/*
 * Runs whole races without a player's input and checks how the field fares. Race() does the work
 * for both tests: it puts a RaceMeter on each driver, runs frames until all have finished or time
 * is up, and gathers laps and places by driver name. One test looks for complete laps and changing
 * places, the other runs equal options twice and compares the results.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "core/util/EnumHelpers.h"
#include "harness/PracticeRun.h"
#include "harness/RaceMeter.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/storage/LogCapture.h"

namespace {

using VOQ::Util::Helpers::EnumHelpers;

/// What each car of a race did: its lap times and place, by driver name.
struct RaceResult {
    // Keyed by name, so two drivers sharing one would merge into a single entry; the test's count
    // of 11 would catch that.
    std::map<std::string, std::vector<float>> laps;
    std::map<std::string, int> places;
    int placesGained = 0;
    bool allFinished = false;
};

RaceResult Race(const PracticeRun::Options& options) {
    PracticeRun run(options);
    const RacingLine line = RacingLine::OfLoadedTrack();
    std::vector<KALDCarControllerAI*> drivers = run.GetWorld().FindAll<KALDCarControllerAI>();
    std::vector<RaceMeter*> meters;
    for (KALDCarControllerAI* driver : drivers) {
        // Meters are added in the order of the drivers, and the loop at the end relies on equal
        // indices. They start watching before the run to the start, so no lap is missed.
        meters.push_back(&driver->Owner().AddComponent<RaceMeter>());
        meters.back()->Watch(*driver, line);
    }
    run.RunToTheStart();
    RaceResult result;
    std::map<const KALDCarControllerAI*, int> places;
    // Allows 60 s of game time per lap, counted from the start: 180 s for three laps. A race that
    // hits the limit returns with allFinished still false.
    const double limit = run.Now() + 60.0 * options.laps;
    while (run.Now() < limit) {
        run.Frame();
        bool all = true;
        for (const KALDCarControllerAI* driver : drivers) {
            all = all && driver->GetEndRace();
            const int place = driver->racePosition;
            // The first sighting of a driver just records the place. Later a smaller number counts
            // as a gain: going 5, 3, 4, 3 adds 2, then nothing, then 1. Places of zero or below
            // are left out of the sum.
            auto [at, fresh] = places.emplace(driver, place);
            if (!fresh && place > 0 && at->second > 0 && place < at->second) result.placesGained += at->second - place;
            at->second = place;
        }
        if (all) {
            result.allFinished = true;
            break;
        }
    }
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        result.laps[drivers[i]->driverName] = meters[i]->Laps();
        result.places[drivers[i]->driverName] = drivers[i]->racePosition;
    }
    return result;
}

struct FieldRace : ::testing::Test {
    FieldRace() { platform::Log::SetEcho(false); }
    ~FieldRace() override { platform::Log::SetEcho(true); }
};

// A sample of the races that every-race runs in full: a field of ten and the player's
// car, all of whom finish with the race's laps while places change hands.
TEST_F(FieldRace, AFullFieldFinishesItsLapsWithPlacesChangingHands) {
    struct Sample {
        GameConstants::Tracks track;
        GameConstants::CarTypes car;
        GameConstants::AIDifficulty level;
    };
    const Sample samples[] = {
        {GameConstants::Tracks::CushinPushin, GameConstants::CarTypes::WingedCar, GameConstants::AIDifficulty::Medium},
        {GameConstants::Tracks::SlideJobCity, GameConstants::CarTypes::MidgetCar, GameConstants::AIDifficulty::Insane},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(EnumHelpers::Name(sample.track) + " " + EnumHelpers::Name(sample.car) + " " + EnumHelpers::Name(sample.level));
        PracticeRun::Options options;
        options.track = sample.track;
        options.car = sample.car;
        options.level = sample.level;
        // Ten opponents and the player's car make the 11 results expected below, so the player's
        // car is driven by a KALDCarControllerAI too.
        options.aiCars = 10;
        options.laps = 3;
        const RaceResult result = Race(options);
        EXPECT_TRUE(result.allFinished);
        ASSERT_EQ(result.laps.size(), 11u);
        for (const auto& [name, laps] : result.laps) EXPECT_EQ(laps.size(), 3u) << name;
        EXPECT_GT(result.placesGained, 0);
    }
}

// The same seed, the same race: every car's laps to the last digit.
TEST_F(FieldRace, TheSameSeedGivesTheSameRace) {
    PracticeRun::Options options;
    options.aiCars = 4;
    options.laps = 2;
    options.seed = 42;
    const RaceResult first = Race(options);
    const RaceResult second = Race(options);
    // Compares the floats exactly, without a tolerance, so the slightest drift between the two
    // runs fails.
    EXPECT_EQ(first.laps, second.laps);
    EXPECT_EQ(first.places, second.places);
}

}  // namespace
