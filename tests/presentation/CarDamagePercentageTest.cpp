// The damage readout follows the followed car's damage component, spreads each rise over
// the named parts and never heals them.

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "ai/KALDCarControllerAI.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "presentation/CarDamagePercentage.h"
#include "race/KALDStatistics.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarDamage.h"

namespace {

// The base class is built first, so world exists when these members create their objects in it.
// They are initialised in declaration order, which is why car precedes its components and readout
// precedes its text.
struct DamageWorld : platform::testing::WidgetWorld {
    platform::SceneObject& car = world.CreateObject("Car");
    KALDCarControllInput& hub = car.AddComponent<KALDCarControllInput>();
    KALDCarDamage& damage = car.AddComponent<KALDCarDamage>();
    KALDCarControllerAI& driver = car.AddComponent<KALDCarControllerAI>();
    platform::SceneObject& readout = Widget("Damage", {100.f, 20.f}, {80.f, 30.f}, false);
    platform::Text& text = readout.AddComponent<platform::Text>();
    CarDamagePercentage& percentage = readout.AddComponent<CarDamagePercentage>();
    platform::Text& engineText = Widget("Engine", {100.f, 60.f}, {80.f, 30.f}, false).AddComponent<platform::Text>();

    DamageWorld() {
        platform::Log::SetEcho(false);
        hub.SetEnabled(false);
        driver.SetEnabled(false);  // race state only, no driving
        // The readout reaches the damage through this pointer, so a test can cut the link by
        // clearing it.
        hub.carDamage = &damage;
        // Only Engine gets a text to show its health in. The other two parts cover the case
        // without one.
        percentage.damageDetail = {{.name = "Engine", .textComponent = &engineText}, {.name = "Wing"}, {.name = "Axle"}};
        KALDStatistics::SetCurrentCar(&driver);
    }
    ~DamageWorld() {
        // The followed car is global state that outlives this world. The body of the destructor
        // runs before the objects go, so no pointer to a destroyed driver is left behind.
        KALDStatistics::SetCurrentCar(nullptr);
        platform::Log::SetEcho(true);
    }
    // The tests check this sum and bounds for each part, not the individual shares of a rise.
    float PartsDamage() const {
        float sum = 0.f;
        for (const auto& part : percentage.damageDetail) sum += part.damage;
        return sum;
    }
};

}  // namespace

TEST(CarDamagePercentageTest, ShowsTheFollowedCarsDamageInPercentAndSpreadsEachRiseOverTheParts) {
    DamageWorld race;
    race.Frame();
    EXPECT_EQ(race.text.GetText(), "0");

    // 250 reads as 25 percent, so full damage is 1000 here.
    race.damage.totalDamage = 250.f;
    race.Frame();
    EXPECT_FLOAT_EQ(race.percentage.TotalDamage(), 25.f);
    EXPECT_EQ(race.text.GetText(), "25");
    EXPECT_NEAR(race.PartsDamage(), 25.f, 1e-4f);
    for (const auto& part : race.percentage.damageDetail) {
        EXPECT_GE(part.damage, 0.f) << part.name;
        EXPECT_FLOAT_EQ(part.health, 100.f - part.damage) << part.name;
    }
    EXPECT_EQ(race.engineText.GetText(), platform::Format("{0}", race.percentage.damageDetail[0].health));
    // The expected value is the damage of 25 divided by the three parts, about 8.33.
    EXPECT_NEAR(race.percentage.vehicleSurvivalProbability, 25.f / 3.f, 1e-4f);

    // Beyond the maximum the readout holds at 100, and the parts share the whole rise.
    race.damage.totalDamage = 4000.f;
    race.Frame();
    EXPECT_EQ(race.text.GetText(), "100");
    // The readout rose from 25 to 100, so the parts gain 75 on top of their 25. The excess of 4000
    // over the maximum reaches no part.
    EXPECT_NEAR(race.PartsDamage(), 100.f, 1e-3f);

    // A fall shows, but heals no part.
    race.damage.totalDamage = 100.f;
    race.Frame();
    EXPECT_EQ(race.text.GetText(), "10");
    // The readout and the sum of the parts disagree from here on, 10 against 100, because parts
    // only take on rises.
    EXPECT_NEAR(race.PartsDamage(), 100.f, 1e-3f);
}

TEST(CarDamagePercentageTest, WithoutADamageComponentOrAFollowedCarTheReadoutHolds) {
    DamageWorld race;
    race.damage.totalDamage = 500.f;
    race.Frame();
    // A value other than 0 must be on show first, or the checks that it holds would prove little.
    ASSERT_EQ(race.text.GetText(), "50");

    race.hub.carDamage = nullptr;
    race.Frame();
    EXPECT_EQ(race.text.GetText(), "50");
    // Both links are cut by now: the hub has no damage component and no car is followed. Neither
    // resets the readout to 0.
    KALDStatistics::SetCurrentCar(nullptr);
    race.Frame();
    EXPECT_EQ(race.text.GetText(), "50");
    EXPECT_FLOAT_EQ(race.percentage.TotalDamage(), 50.f);
}

TEST(CarDamagePercentageTest, WithoutATextNothingIsShownAndNoPartIsTouched) {
    DamageWorld race;
    CarDamagePercentage& bare = race.world.CreateObject("Bare").AddComponent<CarDamagePercentage>();
    bare.damageDetail = {{.name = "Engine"}};
    race.damage.totalDamage = 300.f;
    race.Frame();
    // The total still follows the car, 300 giving 30 percent, although this object has no Text.
    // Only the spreading over parts is skipped.
    EXPECT_FLOAT_EQ(bare.TotalDamage(), 30.f);
    EXPECT_EQ(bare.damageDetail[0].damage, 0.f);
}
