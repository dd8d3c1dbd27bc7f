/*
 * Pins the values three plain AI records hold when default-constructed: a tuning set, a roster
 * entry and the aids of a further player. No world or scene is needed, so a changed default fails
 * here directly. The middle test also checks that a tuning set assigned to several roster entries
 * is copied by value.
 */
#include <gtest/gtest.h>

#include "ai/AICarsDrivers.h"
#include "ai/DriversSettings.h"
#include "ai/KALDOtherPlayers.h"

TEST(AIRecords, DefaultTuningSetMakesNoErrorsAndTakesTheFastestRoute) {
    const DriversSettings settings;
    EXPECT_EQ(settings.humanErrorMin, 0.f);
    EXPECT_EQ(settings.humanErrorMax, 0.f);
    EXPECT_EQ(settings.LookAheadConst, 10.f);
    EXPECT_EQ(settings.subTrackChoosedMode, DriversSettings::SubTrackChooseModes::Fastest);
    EXPECT_EQ(settings.overtakeSpeedDiferenceMin, -3.f);
    EXPECT_EQ(settings.trgtDistFromPlayerMin, -25.f);
    EXPECT_EQ(settings.maxCornerSpdFctrDACMax, 2.f);
}

TEST(AIRecords, RosterEntriesOwnTheirTuningSets) {
    AICarsDrivers first;
    AICarsDrivers second;
    EXPECT_EQ(first.carColor, (platform::Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(first.driverSettings, DriversSettings{});
    EXPECT_FALSE(first.randomCarNumber);
    EXPECT_FALSE(first.useOwnSettings);

    // Zeroing collision distances for one entry (as an online race does) leaves the others.
    DriversSettings race;
    // Both entries take the same set, so if the record were shared rather than copied, the later
    // write to `first` would show up in `second` or in `race`.
    first.driverSettings = race;
    second.driverSettings = race;
    first.driverSettings.frontCollDistMin = 0.f;
    EXPECT_EQ(second.driverSettings.frontCollDistMin, 50.f);
    EXPECT_EQ(race.frontCollDistMin, 50.f);
}

TEST(AIRecords, FurtherPlayersHaveAidsOnAndAssistsOff) {
    const KALDOtherPlayers player;
    // Any one of these four being on fails the check, while the next line needs all four aids on.
    EXPECT_FALSE(player.autoSteering || player.autoBrake || player.autoThrottle || player.pitsAutoPilot);
    EXPECT_TRUE(player.enableTCL && player.enableABS && player.enableESC && player.enableSteerHelp);
    EXPECT_FLOAT_EQ(player.tcl, 0.45f);
    EXPECT_FLOAT_EQ(player.tclMinSpd, 1.f);
    EXPECT_FLOAT_EQ(player.abs, 0.4f);
    EXPECT_FLOAT_EQ(player.esc, 1.f);
    EXPECT_FLOAT_EQ(player.steerHelp, 0.01f);
    EXPECT_TRUE(player.automaticClutch && player.startEngineOnStart);
    EXPECT_FALSE(player.controlAsigments.has_value());
}
