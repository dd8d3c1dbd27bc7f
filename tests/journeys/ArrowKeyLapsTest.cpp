#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/util/EnumHelpers.h"
#include "harness/ArrowKeyDriver.h"
#include "harness/PracticeRun.h"
#include "platform/car_kit/CarKit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "platform/storage/LogCapture.h"

namespace {

using Assist = GameConstants::SteeringAssistState;
using Car = GameConstants::CarTypes;
using Track = GameConstants::Tracks;
using VOQ::Util::Helpers::EnumHelpers;

/// What a run of laps showed.
struct Outcome {
    int laps = 0;
    int spins = 0;  ///< times the car slid more than 50 degrees sideways at speed
    int rolls = 0;  ///< times the car went past 72 degrees of roll or pitch
    int respawns = 0;
    float bestLap = 0.f;     ///< s, the best full flying lap
    float topSpeed = 0.f;    ///< m/s
    float cornerSlip = 0.f;  ///< degrees, median body slip in the tightest part of the bends
};

float Median(std::vector<float> values) {
    if (values.empty()) return 0.f;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

/// Drives `laps` laps from the standing grid, or for `limit` seconds at most.
Outcome Drive(const PracticeRun::Options& options, int laps, float limit) {
    PracticeRun run(options);
    run.RunToTheStart();
    limit += static_cast<float>(run.Now());
    const ArrowKeyDriver& driver = run.Keys();
    const RacingLine& line = driver.Line();
    platform::CarKit& kit = run.Kit();

    Outcome outcome;
    std::vector<float> slips;
    float travelled = 0.f;  // m along the line, backwards counting against
    int last = -1;
    bool spinning = false, rolled = false;
    double lapStart = run.Now();
    while (run.Now() < limit && outcome.laps < laps) {
        run.Frame();
        const int nearest = driver.NearestPoint();
        if (nearest < 0) continue;
        if (last >= 0) travelled += line.Travel(last, nearest);
        last = nearest;

        const float speed = platform::math::Magnitude(kit.Body()->Velocity());
        const float slip = kit.BodySlipAngle();
        outcome.topSpeed = std::max(outcome.topSpeed, speed);
        const bool spin = speed > 8.f && std::abs(slip) > 50.f;
        outcome.spins += spin && !spinning;
        spinning = spin;
        const bool roll = kit.GetTransform().Up().y < 0.3f;
        outcome.rolls += roll && !rolled;
        rolled = roll;
        if (line.Radius(nearest) < 1.25f * line.TightestRadius() && speed > 10.f) slips.push_back(slip);

        const int done = static_cast<int>(travelled / line.Length());
        if (done > outcome.laps) {
            const float lap = static_cast<float>(run.Now() - lapStart);
            // The first lap starts from rest; only flying laps count as the best.
            if (outcome.laps > 0) outcome.bestLap = outcome.bestLap == 0.f ? lap : std::min(outcome.bestLap, lap);
            lapStart = run.Now();
            outcome.laps = done;
        }
    }
    outcome.respawns = run.Respawns();
    outcome.cornerSlip = Median(slips);
    return outcome;
}

struct ArrowKeyLaps : ::testing::Test {
    ArrowKeyLaps() { platform::Log::SetEcho(false); }
    ~ArrowKeyLaps() override { platform::Log::SetEcho(true); }
};

// The harness itself: keys alone, looked at ten times a second and pressed late, get
// each class of car round a lap at a racing pace.
TEST_F(ArrowKeyLaps, TheKeyboardDriverGetsEveryClassRound) {
    for (int c = 0; c < 4; ++c) {
        PracticeRun::Options options;
        options.track = Track::CushinPushin;
        options.car = Car(c);
        SCOPED_TRACE(EnumHelpers::Name(options.car));
        const Outcome o = Drive(options, 2, 90.f);
        EXPECT_EQ(o.laps, 2);
        EXPECT_EQ(o.spins + o.rolls + o.respawns, 0);
        EXPECT_GT(o.bestLap, 15.f);
        EXPECT_LT(o.bestLap, 30.f);
        EXPECT_GT(o.topSpeed, 22.f);
    }
}

// Every class on every track: five clean laps on the most helpful aids with the tail
// out in the bends, and a lap on the normal ones. In the middle of the bends the slides
// reach 8 degrees and more nearly everywhere; on the big, high-banked oval the banking
// holds most classes to 6 to 7.5, as it does the long modified in the steep bullring, so
// the check asks for a slide of 6.
struct EveryTrack : ArrowKeyLaps, ::testing::WithParamInterface<Track> {};

TEST_P(EveryTrack, EveryClassLapsCleanlyInAHeldSlide) {
    for (int c = 0; c < 4; ++c) {
        PracticeRun::Options options;
        options.track = GetParam();
        options.car = Car(c);
        const std::string name = EnumHelpers::Name(options.track) + " " + EnumHelpers::Name(options.car);
        SCOPED_TRACE(name);
        options.assist = Assist::FullAssist;
        const Outcome full = Drive(options, 5, 400.f);
        options.assist = Assist::NormalAssist;
        const Outcome normal = Drive(options, 1, 120.f);
        std::printf("%-32s laps %d spins %d rolls %d respawns %d best %5.2f s top %4.1f m/s slip %4.1f deg | normal laps %d\n",
                    name.c_str(), full.laps, full.spins, full.rolls, full.respawns, full.bestLap, full.topSpeed, full.cornerSlip,
                    normal.laps);
        EXPECT_EQ(full.laps, 5);
        EXPECT_EQ(full.spins + full.rolls + full.respawns, 0);
        EXPECT_GE(full.cornerSlip, 6.f);
        EXPECT_EQ(normal.laps, 1);
    }
}

std::string TrackName(const ::testing::TestParamInfo<Track>& info) {
    return EnumHelpers::Name(info.param);
}

INSTANTIATE_TEST_SUITE_P(ArrowKeyLaps, EveryTrack,
                         ::testing::Values(Track::CushinPushin, Track::VXM, Track::ElbowsUp, Track::Floodplains, Track::TheClip,
                                           Track::DownUnderSpeedway, Track::AtomicSpeedway, Track::SlideJobCity),
                         TrackName);

}  // namespace
