/*
 * Checks the tables of drivers, rosters and handling values against one another, and the lookups
 * built on them. Drivers are reached by number, by name or through a profile, and the order of the
 * driver enumeration ties these together. Several lookups fall back to a default for a value
 * outside their enumeration, and the tests check both that default and the line it logs. Some
 * calls without arguments depend on an application object that the test adds to the world first.
 */
#include "core/GameConstants.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include "QuietLogTest.h"

#include "core/ApplicationManager.h"
#include "core/VOQDriver.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"
#include "race/KALDLevelLoadVariables.h"

using GC = GameConstants;
using CarTypes = GC::CarTypes;
using Driver = GC::Driver;
using Tracks = GC::Tracks;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

// Lets the tables below give a driver by number. Valid numbers run from 0 to 80, as the first test
// checks.
Driver D(int value) {
    return static_cast<Driver>(value);
}

class GameConstantsTest : public QuietLogTest {
protected:
    ApplicationManager& AddApplication() { return world.CreateObject("Application").AddComponent<ApplicationManager>(); }

    platform::World world;
};

}  // namespace

TEST_F(GameConstantsTest, DriverNamesHaveOneUnderscoreAndProfilesHaveUniqueRealNames) {
    std::vector<std::string> names;
    // Visits the enumerators in the order they are declared. Before a name is added, names.size()
    // is the value its enumerator must have, so a gap or a number out of line is caught.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Driver>>([&](auto entry) {
        EXPECT_EQ(static_cast<int>(entry.value), static_cast<int>(names.size())) << entry.name << " is out of order";
        names.emplace_back(entry.name);
    });
    ASSERT_EQ(names.size(), 81u);
    EXPECT_EQ(GC::DriverLength, 81);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 81u);
    for (const std::string& name : names) {
        EXPECT_EQ(std::count(name.begin(), name.end(), '_'), 1) << name;
        EXPECT_NE(name.front(), '_') << name;
        EXPECT_NE(name.back(), '_') << name;
    }

    const std::vector<VOQDriver>& profiles = GC::DriverProfiles();
    ASSERT_EQ(profiles.size(), 81u);
    std::set<std::string> realNames;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const VOQDriver& profile = profiles[i];
        // The profile at index i must belong to driver i, so the list has to keep the order of the
        // enumeration.
        EXPECT_EQ(profile.DriverRef, D(static_cast<int>(i)));
        EXPECT_FALSE(profile.RealName.empty());
        EXPECT_TRUE(realNames.insert(profile.RealName).second) << "two profiles are called " << profile.RealName;
        EXPECT_GT(profile.Age, profile.YearsRacing) << profile.RealName;
    }
    EXPECT_EQ(EnumHelpers::Name(GC::HOUSE_DRIVER), EnumHelpers::Name(D(3)));
}

TEST_F(GameConstantsTest, ClassRostersHaveTheirSizesAndCareerRostersDrawFromTheirClass) {
    const struct {
        GC::Roster roster;
        std::size_t size;
    } classes[] = {{GC::WingedDrivers, 35}, {GC::NonWingedDrivers, 18}, {GC::MidgetDrivers, 19}, {GC::BigBlockModifiedDrivers, 16}};
    for (const auto& entry : classes) {
        EXPECT_EQ(entry.roster.size(), entry.size);
        // The four sizes add up to 88 for 81 drivers: a driver may stand on several rosters, but
        // only once on each.
        EXPECT_EQ(std::set<Driver>(entry.roster.begin(), entry.roster.end()).size(), entry.size) << "a driver is listed twice";
        EXPECT_TRUE(std::find(entry.roster.begin(), entry.roster.end(), GC::HOUSE_DRIVER) != entry.roster.end());
    }

    const struct {
        const std::array<Driver, 8>& career;
        CarTypes car;
    } careers[] = {
        {GC::MidgetEasyDrivers, CarTypes::MidgetCar},
        {GC::MidgetMediumDrivers, CarTypes::MidgetCar},
        {GC::MidgetHardDrivers, CarTypes::MidgetCar},
        {GC::MidgetInsaneDrivers, CarTypes::MidgetCar},
        {GC::NonWingedEasyDrivers, CarTypes::NonWingedCar},
        {GC::NonWingedMediumDrivers, CarTypes::NonWingedCar},
        {GC::NonWingedHardDrivers, CarTypes::NonWingedCar},
        {GC::NonWingedInsaneDrivers, CarTypes::NonWingedCar},
        {GC::WingedEasyDrivers, CarTypes::WingedCar},
        {GC::WingedMediumDrivers, CarTypes::WingedCar},
        {GC::WingedHardDrivers, CarTypes::WingedCar},
        {GC::WingedInsaneDrivers, CarTypes::WingedCar},
        {GC::BigBlockModifiedEasyDrivers, CarTypes::BBModifiedCar},
        {GC::BigBlockModifiedMediumDrivers, CarTypes::BBModifiedCar},
        {GC::BigBlockModifiedHardDrivers, CarTypes::BBModifiedCar},
        {GC::BigBlockModifiedInsaneDrivers, CarTypes::BBModifiedCar},
    };
    // The row index is cast to a CareerSeries below, so the table must keep the order of that
    // enumeration: row 5 is NonWinged at the medium level.
    for (std::size_t series = 0; series < std::size(careers); ++series) {
        const auto& [career, car] = careers[series];
        const GC::Roster roster = GC::GetDriversForCarType(car);
        EXPECT_EQ(std::set<Driver>(career.begin(), career.end()).size(), 8u) << "series " << series;
        for (Driver driver : career)
            EXPECT_TRUE(std::find(roster.begin(), roster.end(), driver) != roster.end())
                << EnumHelpers::Name(driver) << " in series " << series << " is not on the " << EnumHelpers::Name(car) << " roster";
        // The series enumeration runs Midget, NonWinged, Winged, BBModified, four levels each.
        EXPECT_NE(EnumHelpers::Name(static_cast<GC::CareerSeries>(series)).find(EnumHelpers::Name(car)), std::string::npos);
    }
}

TEST_F(GameConstantsTest, CarTypeOfADriverIsTheFirstRosterInClassSearchOrder) {
    // A driver on several rosters gets the class that is searched first: 33 counts as NonWinged
    // and 43 as Winged, although both are also on the Midget roster.
    const struct {
        int driver;
        CarTypes car;
    } cases[] = {
        {3, CarTypes::WingedCar},      // on all four rosters
        {33, CarTypes::NonWingedCar},  // NonWinged and Midget
        {43, CarTypes::WingedCar},     // Winged and Midget
        {8, CarTypes::MidgetCar},      // only Midget
        {54, CarTypes::MidgetCar},    {70, CarTypes::BBModifiedCar},
    };
    for (const auto& entry : cases) EXPECT_EQ(GC::GetCarTypeForDriver(D(entry.driver)), entry.car) << entry.driver;
    // Has to come before the next lookup, which logs a warning.
    EXPECT_TRUE(logged.empty());

    EXPECT_EQ(GC::GetCarTypeForDriver(D(51)), CarTypes::WingedCar) << "51 is on no roster";
    EXPECT_TRUE(
        Logged(platform::LogLevel::Warning, "Driver Bo_Hatchell is not listed under Winged/NonWinged, Midgets or BigBlockModified."));
}

TEST_F(GameConstantsTest, RosterOfAClassAndItsNames) {
    const std::vector<std::string> names = GC::GetDriverNamesForCarType(CarTypes::BBModifiedCar);
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names.front(), EnumHelpers::Name(GC::HOUSE_DRIVER));
    EXPECT_EQ(names[1], EnumHelpers::Name(D(66)));

    const GC::Roster fallback = GC::GetDriversForCarType(static_cast<CarTypes>(9));
    // Equal data pointers show that the fallback is the Winged roster itself, not a copy of it.
    EXPECT_EQ(fallback.data(), GC::WingedDrivers.data());
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "No drivers found for 9. Returning Winged drivers"));
}

TEST_F(GameConstantsTest, TireFrictionBalanceByClassAndTrack) {
    // A known class keeps its own default when the track is unknown: Midget on track -1 gives
    // 0.481. Class 4 does not exist and gives 0.467.
    const struct {
        int car;
        int track;
        float balance;
    } cases[] = {
        {2, 4, 0.490f},                                   // Midget on The Clip
        {1, 6, 0.487f},                                   // NonWinged on Atomic Speedway
        {0, 2, 0.501f},  {3, 7, 0.475f}, {1, 8, 0.492f},  // an unknown track takes the class default
        {2, -1, 0.481f}, {4, 0, 0.467f},                  // an unknown class
    };
    for (const auto& entry : cases)
        EXPECT_FLOAT_EQ(GC::TireFrictionBalance(static_cast<CarTypes>(entry.car), static_cast<Tracks>(entry.track)), entry.balance)
            << entry.car << " @ " << entry.track;
    EXPECT_TRUE(Logged(platform::LogLevel::Info, "Setting tire friction. MidgetCar @ TheClip ==> 0.49"));
}

TEST_F(GameConstantsTest, TireFrictionBalanceOfTheCurrentRaceReadsTheRaceSettings) {
    ApplicationManager& application = AddApplication();
    KALDLevelLoadVariables& settings = world.CreateObject("Settings").AddComponent<KALDLevelLoadVariables>();
    // The call without arguments reaches the race settings through this pointer, so it must be set
    // first. The world holds the settings object for the whole test.
    application.KALDLoader = &settings;
    settings.selectedCar = "MidgetCar";
    settings.trackToRace = "TheClip";
    EXPECT_FLOAT_EQ(GC::TireFrictionBalance(), 0.490f);

    settings.trackToRace = "theclip";  // names are exact here
    // The text matches no track. The result is the 0.467 that the test above expects for an
    // unknown class, not the 0.481 of a Midget on track -1.
    EXPECT_FLOAT_EQ(GC::TireFrictionBalance(), 0.467f);
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "theclip"));
}

TEST_F(GameConstantsTest, RankPointsForAFinishingPosition) {
    // The first three places earn 3, 2 and 1 points, and 7th of 8 earns nothing. The last place
    // costs a point, and so does a position beyond the field, such as 12 of 8. Without a number of
    // drivers, position 3 still earns 1 and position 5 already costs one.
    const struct {
        int position;
        std::optional<int> drivers;
        int points;
    } cases[] = {
        {1, 8, 3}, {2, 8, 2}, {3, 8, 1}, {0, 8, 0}, {7, 8, 0}, {8, 8, -1}, {12, 8, -1}, {3, std::nullopt, 1}, {5, std::nullopt, -1},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(GC::GetMPRankPointsForPosition(entry.position, entry.drivers), entry.points) << "position " << entry.position;
}

TEST_F(GameConstantsTest, AssistRatiosFollowTheAssistLevel) {
    using Assist = GC::SteeringAssistState;
    EXPECT_FLOAT_EQ(GC::SteerAssistRatio(Assist::FullAssist), 0.3f);
    EXPECT_FLOAT_EQ(GC::SteerAssistRatio(Assist::NormalAssist), 0.25f);
    EXPECT_FLOAT_EQ(GC::SteerAssistRatio(Assist::LimitedAssist), 0.12f);
    EXPECT_FLOAT_EQ(GC::SteerAssistRatio(Assist::NoAssist), 0.01f);
    EXPECT_TRUE(logged.empty());
    // The value 7 is no assist level. It gets the ratio of full assist, and the warning shows the
    // number because there is no name for it.
    EXPECT_FLOAT_EQ(GC::SteerAssistRatio(static_cast<Assist>(7)), 0.3f);
    EXPECT_TRUE(Logged(platform::LogLevel::Warning, "No assist values for 7. Returning full assist."));

    // Without saved preferences the player has the default, normal assist.
    EXPECT_FLOAT_EQ(GC::SteerAssistRatio(), 0.25f);
    EXPECT_FLOAT_EQ(GC::TractionControlRatio(), 0.4f);
    EXPECT_FLOAT_EQ(GC::AeroDrag(), 0.f);
    EXPECT_FLOAT_EQ(GC::SteerLimitRatio(), 0.2f);
}

TEST_F(GameConstantsTest, DriverProfilesByValueNameAndRealName) {
    ApplicationManager& application = AddApplication();
    EXPECT_EQ(GC::GetDriverData("Kade_Marlow"), GC::GetDriverData(D(4)));
    // Two null results would also have compared equal above, so this makes sure a profile was
    // found. It also stops the test before the next line follows a null pointer.
    ASSERT_NE(GC::GetDriverData(D(4)), nullptr);
    EXPECT_EQ(GC::GetDriverData(D(4))->RealName, "Kade Marlow");
    EXPECT_EQ(GC::GetDriverDataFromRealName("Kade Marlow"), GC::GetDriverData(D(4)));

    // The name has to be the enumerator's exact text: another case, a space for the underscore or
    // a bare number finds nothing.
    for (const char* text : {"kade_marlow", "Kade Marlow", "", "4", "Nobody_Here"})
        EXPECT_EQ(GC::GetDriverData(std::string_view(text)), nullptr) << text;
    EXPECT_EQ(GC::GetDriverDataFromRealName("kade marlow"), nullptr);
    EXPECT_TRUE(logged.empty()) << "texts that name no driver are not reported";

    // The name stays valid but now has no profile behind it. That is logged as an error, unlike
    // the texts above that name no driver.
    application.RegisteredDrivers.clear();
    EXPECT_EQ(GC::GetDriverData("Kade_Marlow"), nullptr);
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "No registered driver data for Kade_Marlow"));
}

TEST_F(GameConstantsTest, DriverSkinsAreFoundByClassAndNameParts) {
    EXPECT_EQ(GC::GetDriverResourcePath(D(4), CarTypes::MidgetCar), "DriverData/MidgetCar/Kade_Marlow");
    EXPECT_EQ(GC::GetDriverResource(D(4), CarTypes::MidgetCar), nullptr) << "nothing installed to find pictures";

    std::vector<std::string> asked;
    // The finder is set for the whole class, not for this test, and the lambda refers to the local
    // list asked. It therefore has to be taken out again before the list goes out of scope.
    GC::SetTextureFinder([&](const std::string& path) {
        asked.push_back(path);
        return std::shared_ptr<platform::Texture>();
    });
    GC::GetDriverResource(GC::HOUSE_DRIVER, CarTypes::BBModifiedCar);
    GC::SetTextureFinder(nullptr);
    // The finder returned nothing, yet it was asked for this one path only, and only once.
    EXPECT_EQ(asked, std::vector<std::string>{"DriverData/BBModifiedCar/Vostrel_Works"});
}
