/*
 * Checks what AddCarSounds gives a car: an engine voice chosen by car class and sent to the
 * vehicle mixer group, a wind loop for the player's car, and controller rumble on impacts. Each
 * test builds its cars through the fixture, then reads the components back or raises the impact
 * event by hand. The world is never stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/GameAudioMixer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/car_kit/CarKit.h"
#include "platform/car_kit/CarKitAudio.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/CarSounds.h"
#include "presentation/KALDSoundController.h"
#include "vehicle/KALDCarControllInput.h"

namespace {

using CarTypes = GameConstants::CarTypes;

struct CarSoundsTest : ::testing::Test {
    double now = 0.0;
    platform::World world{[this] { return now; }};
    platform::Input input;

    // The input is current only while the fixture lives. It is cleared in the destructor, before
    // the member itself is destroyed, so the next test does not find a dead object.
    CarSoundsTest() { platform::Input::SetCurrent(&input); }
    ~CarSoundsTest() override { platform::Input::SetCurrent(nullptr); }

    platform::SceneObject& Car(CarTypes type, bool player) {
        platform::SceneObject& car = world.CreateObject("Car");
        car.AddComponent<platform::Rigidbody>();
        car.AddComponent<platform::CarKit>();
        car.AddComponent<KALDCarControllInput>();
        // The sounds are added last, to a car that already has its body, kit and input hub.
        AddCarSounds(car, type, player);
        return car;
    }
};

TEST_F(CarSoundsTest, EachClassSpeaksInItsVoiceThroughTheVehicleGroup) {
    platform::AudioMixer& mixer = world.GetService<platform::AudioDevice>().Mixer();
    const struct {
        CarTypes type;
        int cylinders;
    } cases[] = {{CarTypes::WingedCar, 8}, {CarTypes::NonWingedCar, 8}, {CarTypes::MidgetCar, 4}, {CarTypes::BBModifiedCar, 8}};
    for (const auto& c : cases) {
        const platform::CarKitAudio* audio = Car(c.type, false).GetComponent<platform::CarKitAudio>();
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->Settings().engine.cylinders, c.cylinders);
        // Compared by address: the audio must feed the very group object that this world's mixer
        // holds, not an equal one.
        EXPECT_EQ(audio->Output(), &GameAudioMixer::Group(mixer, GameAudioMixer::VEHICLE_GROUP));
    }
    // The modified's burble lopes more than the sprint cars' scream.
    EXPECT_GT(platform::EngineVoice::BigBlock().firingIrregularity, platform::EngineVoice::Sprint().firingIrregularity);
    EXPECT_GT(platform::EngineVoice::Midget().rasp, platform::EngineVoice::Sprint().rasp);
}

TEST_F(CarSoundsTest, OnlyThePlayersCarHearsTheWindAndItLoopsWithoutASeam) {
    const KALDSoundController* rival = Car(CarTypes::MidgetCar, false).GetComponent<KALDSoundController>();
    const KALDSoundController* mine = Car(CarTypes::MidgetCar, true).GetComponent<KALDSoundController>();
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(rival->wind, nullptr);
    ASSERT_NE(mine->wind, nullptr);
    const auto samples = mine->wind->Samples();
    float largestStep = 0.f, peak = 0.f;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
        peak = std::max(peak, std::abs(samples[i]));
    }
    // When the clip loops, the last sample is followed by the first. That jump may be no larger
    // than the largest one between neighbours inside the clip, so the wrap does not stand out as a
    // click.
    EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
    // Keeps the wind below full scale, which is 1.
    EXPECT_LT(peak, 0.9f);
}

TEST_F(CarSoundsTest, HitsRumbleTheControllersWhileThePlayerDrives) {
    input.InjectControllerConnected(3, "Pad", true);
    platform::SceneObject& car = Car(CarTypes::WingedCar, true);
    auto& audio = *car.GetComponent<platform::CarKitAudio>();
    auto& hub = *car.GetComponent<KALDCarControllInput>();
    // Looks the controller up on each call, so it reads the rumble as it stands after the latest
    // impact.
    const auto rumble = [&] { return input.FindController(3)->rumbleLow; };

    audio.onImpact.Raise(0.8f, true);
    EXPECT_EQ(rumble(), 0.f) << "the AI drives: no rumble";
    // With the flag set the player drives, and the same event that was ignored above now reaches
    // the controller.
    hub.carPilot = true;
    audio.onImpact.Raise(0.2f, false);
    // Kept as a copy, because the next impact changes the controller's value and the two are
    // compared.
    const float wall = rumble();
    EXPECT_GT(wall, 0.f);
    EXPECT_LT(input.FindController(3)->rumbleHigh, wall);  // a wall thumps low
    audio.onImpact.Raise(1.f, true);
    EXPECT_GT(rumble(), wall);
    // An impact of full strength 1 gives the longest rumble.
    EXPECT_NEAR(input.FindController(3)->rumbleSeconds, CarImpactRumble::MAX_SECONDS, 1e-5f);
}

}  // namespace
