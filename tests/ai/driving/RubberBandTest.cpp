#include <gtest/gtest.h>

#include "ai/driving/DrivingRig.h"
#include "ai/driving/DrivingTrackFixture.h"

namespace {

using Probe = KALDDrivingProbe;

struct RubberBandTest : DrivingRig {
    Car car = MakeCar(OnLine(25.f), 10);
    Car player = MakeCar(OnLine(45.f), 18);
    KALDCarControllerAI& ai = *car.ai;

    RubberBandTest() {
        Probe::Opponents(ai, {player.ai});
        ai.player1IndexDAC = 0;
        ai.racePosition = 2;
        player.ai->racePosition = 1;
    }
    void Gap(float metres) {
        Probe::FrontDistance(ai)[0] = metres;
        Probe::RubberBand(ai);
    }
};

struct BandCase {
    float gap;
    float aggressiveness;
    float factor;
};

class RubberBandBlendTest : public RubberBandTest, public ::testing::WithParamInterface<BandCase> {};

// Defaults: 15 m wanted behind the player, 25 m half band, aggressiveness 1 .. 0.5,
// corner factor 1 .. 2.
TEST_P(RubberBandBlendTest, TheGapBlendsBrakingAndCorneringBetweenTheirRanges) {
    Gap(GetParam().gap);
    EXPECT_NEAR(ai.AggressivenessOnBrake, GetParam().aggressiveness, 1e-5f) << GetParam().gap;
    EXPECT_NEAR(ai.CorneringSpeedFactorDAC, GetParam().factor, 1e-5f) << GetParam().gap;
}

INSTANTIATE_TEST_SUITE_P(Gaps, RubberBandBlendTest,
                         ::testing::Values(BandCase{15.f, 0.75f, 1.5f},                                 // the wanted gap: the middle
                                           BandCase{40.f, 0.5f, 2.f},                                   // a half band behind it: full
                                           BandCase{100.f, 0.5f, 2.f},                                  // further: the same
                                           BandCase{27.5f, 0.625f, 1.75f}, BandCase{5.f, 0.85f, 1.3f},  // too close
                                           BandCase{-10.f, 1.f, 1.f},                                   // a half band short: none
                                           BandCase{-60.f, 1.f, 1.f}));                                 // ahead of the player

TEST_F(RubberBandTest, BehindButAheadInTheRaceTheLapsDecide) {
    ai.racePosition = 1;
    player.ai->racePosition = 2;
    Gap(40.f);
    EXPECT_EQ(ai.CorneringSpeedFactorDAC, 1.f) << "same lap: it has lapped the player";
    Probe::Lap(*player.ai) = 2;
    Gap(40.f);
    EXPECT_EQ(ai.CorneringSpeedFactorDAC, 2.f) << "a lap down: full effect";
}

TEST_F(RubberBandTest, WithoutAPlayerSlotTheBandIsOff) {
    ai.AggressivenessOnBrake = 0.9f;
    ai.CorneringSpeedFactorDAC = 1.7f;
    for (int index : {-1, 1, 5}) {
        SCOPED_TRACE(index);
        ai.player1IndexDAC = index;
        Gap(40.f);
        EXPECT_EQ(ai.CorneringSpeedFactorDAC, 1.f);
        EXPECT_EQ(ai.AggressivenessOnBrake, 0.9f);
    }
}

TEST_F(RubberBandTest, ABandOfNoWidthAtTheWantedGapIsItsMiddle) {
    ai.targetDistanceFromPlayerThreshold = 0.f;
    Gap(15.f);
    EXPECT_NEAR(ai.CorneringSpeedFactorDAC, 1.5f, 1e-6f);
    Gap(16.f);
    EXPECT_EQ(ai.CorneringSpeedFactorDAC, 2.f);
}

// The real cars: before a rolling start the AI drives the player's car too, with the band
// on; the player's car has no slot of its own to measure against and drives unbanded,
// while the AI car behind it measures the gap to it.
struct RubberBandOnTrackTest : DrivingTrackFixture {};

TEST_F(RubberBandOnTrackTest, ThePlayersOwnCarBeforeARollingStartRunsWithoutTheBand) {
    Car field = Place("WingedCarAI", 20);
    Car own = Place("WingedCar", 40);
    own.hub->carPilot = true;
    own.ai->playerNumber = 0;
    for (KALDCarControllerAI* ai : {field.ai, own.ai}) ai->enableDAC = true;
    Steps(StepsIn(4.f));
    EXPECT_TRUE(own.ai->IsPlayer());
    EXPECT_FALSE(own.hub->carPilot) << "the AI drives it until the start";
    EXPECT_EQ(own.ai->player1IndexDAC, -1);
    EXPECT_EQ(own.ai->CorneringSpeedFactorDAC, 1.f);
    EXPECT_EQ(own.ai->AggressivenessOnBrake, 1.2f);
    EXPECT_GT(own.hub->GetCarSpeed(), 5.f);
    EXPECT_EQ(field.ai->player1IndexDAC, 0);
    EXPECT_NE(field.ai->CorneringSpeedFactorDAC, 1.f);
    EXPECT_GT(field.hub->GetCarSpeed(), 5.f);
}

}  // namespace
