#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VehicleControlFixture.h"
#include "vehicle/CF2VOQManager.h"

namespace {

std::vector<std::string> ran;

/// Each control component as it is, noting when its physics step runs.
template <class Base>
class Probe : public Base {
public:
    explicit Probe(std::string name) : name_(std::move(name)) {}

protected:
    void OnPhysicsStep() override {
        ran.push_back(name_);
        Base::OnPhysicsStep();
    }

private:
    std::string name_;
};

// The driver and the devices manager take their physics steps with the AI driver and the
// controller layer; here they only note their turn.
class DriverProbe : public KALDCarControllerAI {
protected:
    void OnPhysicsStep() override { ran.push_back("driver"); }
};
class DevicesProbe : public CF2VOQManager {
protected:
    void OnFirstFrame() override {}
    void OnFrame() override {}
    void OnPhysicsStep() override { ran.push_back("devices"); }
};

using StepOrderTest = platform::testing::CarKitFixture;

TEST_F(StepOrderTest, EachStepRunsDriverHubBandsStandardInputDevicesAdapterThenKit) {
    FlatGround();
    ran.clear();
    platform::SceneObject& car = world.CreateObject("Car");
    car.AddComponent<platform::Rigidbody>();
    // Added against the order, so creation order cannot pass for step order.
    car.AddComponent<Probe<platform::CarKit>>("kit").SetSettings(platform::CarKitPresets::Midget());
    car.AddComponent<Probe<KALDCarControllInputPelko>>("adapter");
    car.AddComponent<Probe<StandardCarInput>>("standard input");
    car.AddComponent<Probe<ThrottleInputOverride>>("bands");
    car.AddComponent<Probe<KALDCarControllInput>>("hub").carPilot = true;
    car.AddComponent<DriverProbe>();
    world.CreateObject("Devices").AddComponent<DevicesProbe>();
    Steps(2);
    const std::vector<std::string> once{"driver", "hub", "bands", "standard input", "devices", "adapter", "kit"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(ran, twice);
}

}  // namespace
