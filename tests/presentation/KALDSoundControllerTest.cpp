/*
 * The car's sound component runs on a silent audio device, with the hub, engine model and wheels
 * set by hand, and is judged by the volume, pitch and one-shot count of its sources. A test makes
 * the component, fills in its clips and then runs a first frame, in which the sources are created.
 * From then on it changes the car's readings and steps further frames of 0.01 s. The later fixture
 * adds user-defined clips, whose event rules decide when they play. Announcements and input axes
 * are static, so the fixture registers and resets them at both ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/KALDSoundController.h"
#include "vehicle/InputAxes.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDWheel.h"

namespace {

using Sound = KALDSoundController;
using Event = KALDSoundController::KALDAudioEvents;

// At 1,000 samples a second the length follows directly from the count: 0.5 s is 500 samples.
platform::AudioClipPtr Clip(float seconds = 0.5f) {
    return platform::AudioClip::FromSamples("tone", std::vector<float>(static_cast<std::size_t>(seconds * 1'000.f), 0.1f), 1, 1'000);
}

/// A car with a hub (switched off, so that the test sets what it reads) and its sound
/// component, on a silent device and a clock the test steps a frame at a time.
struct SoundCar : ::testing::Test {
    double now = 0.0;
    std::unique_ptr<platform::World> world;
    platform::SceneObject* car = nullptr;
    KALDCarControllInput* hub = nullptr;
    Sound* sound = nullptr;
    std::vector<std::string> announced;

    SoundCar() {
        // The silent setting is the default just while the world is created, and is put back right
        // after so that it doesn't reach worlds made elsewhere.
        platform::AudioDevice::SetDefaultSettings({platform::AudioOutputMode::Silent});
        world = std::make_unique<platform::World>([this] { return now; });
        platform::AudioDevice::SetDefaultSettings({});
        car = &world->CreateObject("Car");
        hub = &car->AddComponent<KALDCarControllInput>();
        hub->SetEnabled(false);
        hub->topSpeed = 40.f;
        Sound::OnAudioSourceCreated.Add(this, &SoundCar::Announced);
        InputAxes::ResetAll();
    }
    ~SoundCar() override {
        // The event is static and outlives the fixture. Left registered, it would call into a
        // destroyed object at the next announcement.
        Sound::OnAudioSourceCreated.Remove(this, &SoundCar::Announced);
        InputAxes::ResetAll();
    }
    void Announced(platform::AudioSource& source) { announced.push_back(source.Owner().Name()); }

    // The set-up runs after the component is added but before any frame, so the clips are in place
    // when the sources are created.
    Sound& Make(const std::function<void(Sound&)>& setUp = {}) {
        sound = &car->AddComponent<Sound>();
        sound->extraAudioClips.reserve(8);  // the tests hold on to the records they add
        if (setUp) setUp(*sound);
        return *sound;
    }
    void Frames(int count = 1, float dt = 0.01f) {
        for (int i = 0; i < count; ++i) {
            // Clock and step advance by the same amount, so rules that compare times and rules
            // that add up frame lengths agree.
            now += dt;
            world->Step(dt);
        }
    }
    // Wheels join the hub's list in the order they are made, which is also the order of the tyre
    // bump sources. They have to be added before the first frame to get one.
    KALDWheel& Wheel(const platform::Vec3& local) {
        platform::SceneObject& object = world->CreateObject("Wheel", *car);
        object.GetTransform().SetLocalPosition(local);
        KALDWheel& wheel = object.AddComponent<KALDWheel>();
        hub->wheels.emplace_back(&wheel);
        return wheel;
    }
};

TEST_F(SoundCar, OnlyClipsThatAreSetGetSourcesEachAnnouncedOnce) {
    Wheel({-0.8f, 0.3f, 1.2f});
    Wheel({0.8f, 0.3f, -1.2f});
    Make([](Sound& s) {
        s.wind = Clip();
        s.gravel = Clip();
        s.crashLowSpeedSound = Clip(0.3f);
        s.crashHighSpeedSound = Clip(0.7f);
        s.tireBump = Clip();
        s.turbo = Clip();  // no engine model with boost: no turbo source
    });
    Frames();
    // The two bump sources, one for each wheel, carry the same name.
    EXPECT_EQ(announced, (std::vector<std::string>{"audioWind", "audioGravel", "audioCrash", "audioTireBump1", "audioTireBump1"}));
    ASSERT_NE(sound->GetWindSource(), nullptr);
    EXPECT_TRUE(sound->GetWindSource()->IsPlaying());
    EXPECT_TRUE(sound->GetWindSource()->Loop());
    EXPECT_EQ(sound->GetWindSource()->SpatialBlend(), 0.f);
    EXPECT_FALSE(sound->GetCrashSource()->IsPlaying());
    EXPECT_EQ(sound->GetEngineSource(), nullptr);
    EXPECT_EQ(sound->GetTurboSource(), nullptr);
    // The wait between crashes is the longer of the two clips, 0.7 s against 0.3 s.
    EXPECT_FLOAT_EQ(sound->crashTime, 0.7f);
    ASSERT_EQ(sound->GetTireBumpSource().size(), 2u);
    // The second source sits at the second wheel's position but belongs to the car, so it doesn't
    // move with the wheel.
    const platform::Vec3 at = sound->GetTireBumpSource()[1]->GetTransform().LocalPosition();
    EXPECT_NEAR(at.z, -1.2f, 1e-5f);
    EXPECT_EQ(sound->GetTireBumpSource()[1]->Owner().GetTransform().Parent(), &car->GetTransform());
}

TEST_F(SoundCar, TheEngineModelSetsTheNoteAndAPauseSilencesItUntilResumed) {
    auto& model = car->AddComponent<KALDDrivetrain>();
    model.rpm = 3'500.f;
    model.maxRPM = 7'000.f;
    Make([](Sound& s) {
        s.engine = Clip();
        s.breakSound = Clip();
        s.gravel = Clip();
    });
    hub->SetCarSpeed(20.f);
    hub->gravelSound = true;
    Frames();
    platform::AudioSource& engine = *sound->GetEngineSource();
    // The engine runs at half its maximum speed, 3,500 of 7,000 rpm, which gives a pitch of 1.15
    // and a volume of 0.7.
    EXPECT_NEAR(engine.Pitch(), 0.5f + 1.3f * 0.5f, 1e-5f);
    EXPECT_NEAR(engine.Volume(), 0.6f * 0.5f + 0.4f, 1e-5f);
    EXPECT_NEAR(sound->GetGravelSource()->Volume(), 1.f, 1e-5f);  // 0.5 speed ratio × 10, held at the top

    // A time scale of 0 is the pause. One frame is enough to silence the sources, and one after it
    // to bring them back to their full level without a fade.
    world->SetTimeScale(0.f);
    Frames();
    EXPECT_EQ(engine.Volume(), 0.f);
    EXPECT_EQ(sound->GetGravelSource()->Volume(), 0.f);
    world->SetTimeScale(1.f);
    Frames();
    EXPECT_NEAR(engine.Volume(), 0.7f, 1e-5f);
    EXPECT_NEAR(sound->GetGravelSource()->Volume(), 1.f, 1e-5f);
    EXPECT_EQ(sound->GetBrakeSource()->Volume(), 0.f);  // only ever fades when released

    // An engine that is off (no idle speed) fades by 0.01 a frame.
    model.minRPM = 0.f;
    // Ten frames at 0.01 each bring the volume from 0.7 to 0.6.
    Frames(10);
    EXPECT_NEAR(engine.Volume(), 0.6f, 1e-4f);
}

TEST_F(SoundCar, SurfacesHaveAFloorOnlyWhileMoving) {
    Make([](Sound& s) {
        s.gravel = Clip();
        s.wind = Clip();
    });
    hub->gravelSound = true;
    // Wind is the speed over the top speed of 40, so 20 gives 0.5. Gravel is ten times that, held
    // between 0.5 and 1 while moving: at 0.5 m/s it would be 0.125 and is raised to 0.5. At 0.1
    // m/s the car still counts as standing and both stay at 0.
    const struct {
        float speed, gravel, wind;
    } cases[] = {{0.f, 0.f, 0.f}, {0.1f, 0.f, 0.f}, {0.5f, 0.5f, 0.0125f}, {2.f, 0.5f, 0.05f}, {20.f, 1.f, 0.5f}};
    for (const auto& c : cases) {
        hub->SetCarSpeed(c.speed);
        Frames();
        EXPECT_NEAR(sound->GetGravelSource()->Volume(), c.gravel, 1e-5f) << c.speed << " m/s";
        EXPECT_NEAR(sound->GetWindSource()->Volume(), c.wind, 1e-5f) << c.speed << " m/s";
    }
    // The car is still at 20 m/s, so the silence comes from leaving the gravel and not from the
    // speed.
    hub->gravelSound = false;
    Frames();
    EXPECT_EQ(sound->GetGravelSource()->Volume(), 0.f);
}

TEST_F(SoundCar, AHardBumpPlaysOncePerIntervalAndTheTyreForceStaysANumber) {
    KALDWheel& wheel = Wheel({0.f, 0.f, 1.f});
    Make([](Sound& s) { s.tireBump = Clip(); });
    // Without this wait of 0.11 s the first bump would fall inside the interval that runs from the
    // start.
    Frames(11);  // past the first interval
    platform::AudioSource& bump = *sound->GetTireBumpSource()[0];
    wheel.compresionRatio = 5.f;
    wheel.Fx = 300.f;
    wheel.Fy = 500.f;
    wheel.normalForce = 2'000.f;
    Frames();
    EXPECT_EQ(bump.OneShotCount(), 1);
    EXPECT_NEAR(bump.Volume(), 0.5f, 1e-5f);
    EXPECT_NEAR(sound->tiresForce(), 0.2f, 1e-5f);
    Frames(5);  // 0.05 s later: still within the interval
    EXPECT_EQ(bump.OneShotCount(), 1);
    // Now 0.11 s have passed since the bump, which is still held hard, so it plays again.
    Frames(6);
    EXPECT_EQ(bump.OneShotCount(), 2);

    // Rebounding hard plays the bump at volume 0; a wheel without load gives no tyre force.
    wheel.compresionRatio = -5.f;
    wheel.normalForce = 0.f;
    // With forces and load at 0 a plain ratio would be 0 / 0, which is not a number. The result
    // has to be 0 instead.
    wheel.Fx = wheel.Fy = 0.f;
    Frames(11);
    EXPECT_EQ(bump.Volume(), 0.f);
    EXPECT_EQ(sound->tiresForce(), 0.f);
}

TEST_F(SoundCar, CrashesPickTheirClipByStrengthAndWaitTheirTime) {
    Make([](Sound& s) {
        s.crashLowSpeedSound = Clip(0.2f);
        s.crashHighSpeedSound = Clip(0.3f);
        s.crashHighVolume = 0.8f;
    });
    // The wait is 0.3 s, the longer clip's length, and 31 frames make 0.31 s.
    Frames(31);  // past the first wait
    platform::AudioSource& crash = *sound->GetCrashSource();
    sound->Crash(1.f);
    // A full-strength crash takes the high-speed clip, so the volume is 1 times crashHighVolume.
    EXPECT_NEAR(crash.Volume(), 0.8f, 1e-5f);
    EXPECT_TRUE(sound->collision);
    sound->Crash(0.5f);  // within the longer clip's 0.3 s
    EXPECT_EQ(crash.OneShotCount(), 1);
    // After 0.35 s both the wait and the first clip are over, so the next crash is accepted and is
    // the one shot still counted.
    Frames(35);
    sound->Crash(0.5f);
    EXPECT_NEAR(crash.Volume(), 0.5f, 1e-5f);
    EXPECT_EQ(crash.OneShotCount(), 1);  // the first has played out
}

TEST_F(SoundCar, TheTurboBlowsOffOncePerLiftAndAGearChangeIsHeardOnce) {
    // A car whose hub hands out its engine model; the model stays switched off, so that the
    // test sets its readings and nothing but the sound clears its shift signal.
    car = &world->CreateObject("Boosted");
    auto& model = car->AddComponent<KALDDrivetrain>();
    model.SetEnabled(false);
    hub = &car->AddComponent<KALDCarControllInput>();
    hub->SetEnabled(false);
    hub->topSpeed = 40.f;
    // The engine model was added before the hub on this car. The turbo needs the hub to hand it
    // out, so the test stops here if it doesn't.
    ASSERT_EQ(hub->GetDrivetrain(), &model);
    model.PSI = 10.f;
    model.rpm = 3'500.f;
    model.throttle = 1.f;
    model.throttlePlatePosition = 1.f;
    Make([](Sound& s) {
        s.turbo = Clip();
        s.blowOffValve = Clip();
        s.gears = Clip();
    });
    Frames();
    ASSERT_NE(sound->GetTurboSource(), nullptr);
    platform::AudioSource& turbo = *sound->GetTurboSource();
    platform::AudioSource& blowOff = *sound->GetBlowOffValveSource();
    EXPECT_NEAR(turbo.Pitch(), 0.5f + 0.5f * 0.5f, 1e-5f);
    EXPECT_NEAR(turbo.Volume(), 0.8f, 1e-5f) << "full throttle: 0.3 + 0.6, less 0.1";

    // A lift closes the throttle while the pressure falls from 9 to 5. The last pressure is set
    // anew each time because a blow-off empties it, and without it a missing second blow-off would
    // prove nothing.
    const auto lift = [&](float plate) {
        model.throttle = 0.f;
        model.throttlePlatePosition = plate;
        model.lastTurboAirPresure = 9.f;
        model.turboAirPresure = 5.f;
        Frames();
    };
    lift(0.2f);
    EXPECT_EQ(blowOff.OneShotCount(), 1);
    EXPECT_NEAR(blowOff.Volume(), 0.2f, 1e-5f) << "9 of 10 psi, less 0.7";
    EXPECT_EQ(model.lastTurboAirPresure, 0.f) << "a blow-off empties the model's last boost";
    EXPECT_NEAR(turbo.Volume(), 0.8f - 0.01f - 0.1f, 1e-5f) << "off the throttle the turbo fades";
    lift(0.2f);
    EXPECT_EQ(blowOff.OneShotCount(), 1) << "once until the throttle reopens";
    // The plate at 0.6 counts as open again even though the throttle stays at 0. It arms the
    // valve, and the following lift to 0.2 sets it off.
    lift(0.6f);
    lift(0.2f);
    EXPECT_EQ(blowOff.OneShotCount(), 2);

    platform::AudioSource& gears = *sound->GetGearsSource();
    model.shiftingSoundSignal = true;
    Frames();
    EXPECT_EQ(gears.OneShotCount(), 1);
    // The model is switched off, so it is the sound component that took the signal down. Left up,
    // it would play the gears again in the next frame.
    EXPECT_FALSE(model.shiftingSoundSignal);
    Frames();
    EXPECT_EQ(gears.OneShotCount(), 1) << "a gear change is heard once";
}

struct ExtraClips : SoundCar {
    // Returns the stored record, not the local one, so changes made before the first frame reach
    // the source. The reference stays valid because Make reserves room for eight records and no
    // test adds more than five. Call Make first, as the records live in the component.
    Sound::KALDAudioClips& Extra(std::vector<Event> events) {
        Sound::KALDAudioClips clip;
        clip.audio = Clip();
        clip.events = std::move(events);
        sound->extraAudioClips.push_back(clip);
        return sound->extraAudioClips.back();
    }
    // Needs a frame to have run, since the source doesn't exist before. Finished one-shots drop
    // out of the count, but the clips last 0.5 s and the tests that use this end sooner, so it
    // equals the number of plays.
    int Plays(const Sound::KALDAudioClips& clip) const { return clip.source->OneShotCount(); }
};

TEST_F(ExtraClips, TheirSourcesAreSetUpFromTheRecord) {
    Make();
    Sound::KALDAudioClips& clip = Extra({Event::Crash});
    clip.audioName = "Horn";
    clip.panLevel = 0.75f;
    clip.minDistance = 3.f;
    clip.maxDistance = 90.f;
    clip.priority = 40;
    clip.rolloffMode = platform::AudioRollOff::Linear;
    Frames();
    ASSERT_NE(clip.source.Get(), nullptr);
    // The source's name is "audio" followed by the record's audioName.
    EXPECT_EQ(clip.source->Owner().Name(), "audioHorn");
    EXPECT_EQ(clip.source->SpatialBlend(), 0.75f);
    EXPECT_EQ(clip.source->MinDistance(), 3.f);
    EXPECT_EQ(clip.source->MaxDistance(), 90.f);
    EXPECT_EQ(clip.source->Priority(), 40);
    EXPECT_EQ(clip.source->RollOff(), platform::AudioRollOff::Linear);
}

TEST_F(ExtraClips, ThePlayRuleCountsPlaysPerStretchOfAnEvent) {
    Make();
    Sound::KALDAudioClips& every = Extra({Event::Overtake});
    Sound::KALDAudioClips& once = Extra({Event::Overtake});
    once.isPerNumberOfPlays = true;
    Sound::KALDAudioClips& two = Extra({Event::Overtake, Event::Avoiding});
    two.isPerNumberOfPlays = true;
    Sound::KALDAudioClips& spaced = Extra({Event::Overtake});
    spaced.isTimeInterval = true;
    spaced.timeInterval = 0.015f;
    Sound::KALDAudioClips& looped = Extra({Event::Overtake});
    looped.loop = true;
    Frames();
    sound->overtaking = true;  // stays up until the driver clears it
    Frames(3);
    // One play for each of the three frames in which the event was up.
    EXPECT_EQ(Plays(every), 3);
    EXPECT_EQ(Plays(once), 1);
    // The event that is down resets the count the one that is up used: it plays every frame.
    EXPECT_EQ(Plays(two), 3);
    EXPECT_EQ(Plays(spaced), 2);  // at 0.02 s and 0.04 s: 0.03 s is too soon
    // A looping clip is not fired as a one-shot, so its count stays at 0.
    EXPECT_EQ(Plays(looped), 0);
    EXPECT_EQ(once.source->DopplerLevel(), 0.f);
    // A frame has to run while the event is down. Raised again without it, the stretch would go on
    // and the clip's count would not start over.
    sound->overtaking = false;
    Frames();
    sound->overtaking = true;
    Frames();
    EXPECT_EQ(Plays(once), 2);  // up again after it was seen down
}

TEST_F(ExtraClips, ClipsForTheFollowedCarAndForAMaterialWaitForTheirCondition) {
    KALDWheel& wheel = Wheel({0.f, 0.f, 0.f});
    Make();
    Sound::KALDAudioClips& mine = Extra({Event::Braking, Event::Crash});
    mine.playIfImCurrentCar = true;
    Sound::KALDAudioClips& clay = Extra({Event::Physic_Material});
    clay.materialName = "Clay";
    clay.loop = clay.play = true;
    Frames();
    // Just the second record names a material, so its index 1 is the one entry.
    ASSERT_EQ(sound->audioWithMaterialsIndex, std::vector<int>{1});
    sound->collision = true;
    Frames();
    // The crash event is up, but the car is not the one being followed, so the clip is held back.
    EXPECT_EQ(Plays(mine), 0);
    EXPECT_TRUE(clay.source->Mute());
    EXPECT_TRUE(clay.source->IsPlaying());  // muted, never stopped

    auto& ground = world->CreateObject("Ground").AddComponent<platform::BoxCollider>();
    ground.SetMaterial(platform::PhysicsMaterial::Make("Clay"));
    // Giving the wheel a collider of the named material is what unmutes the clay clip.
    wheel.hit.collider = platform::Handle<platform::Collider>(&ground);
    sound->currentCar = true;  // the standings keeper sets it every frame
    sound->collision = true;
    Frames();
    EXPECT_EQ(Plays(mine), 1);
    EXPECT_FALSE(clay.source->Mute());
    Frames();
    // The component takes the flag down itself, so a car that is no longer followed loses these
    // clips unless the flag is set again.
    EXPECT_FALSE(sound->currentCar);
}

TEST_F(ExtraClips, SpeedDependentVolumeIsSilentUpToItsMinimumSpeed) {
    Make();
    Sound::KALDAudioClips& clip = Extra({});
    clip.volOpt = Sound::KALDAudioVolumeOptions::SpeedDependent;
    clip.volMinSpeed = 10.f;
    clip.volMaxSpeed = 40.f;
    clip.minVol = 0.2f;
    clip.maxVol = 0.8f;
    Frames();
    // The expected values fit minVol + maxVol * speed / volMaxSpeed: 20 gives 0.2 + 0.8 * 0.5 =
    // 0.6, and 40 gives 1, so maxVol is added to minVol and is no ceiling. The minimum speed of 10
    // itself is still silent.
    for (const auto& [speed, volume] : {std::pair{0.f, 0.f}, {10.f, 0.f}, {20.f, 0.6f}, {40.f, 1.f}}) {
        hub->SetCarSpeed(speed);
        Frames();
        EXPECT_NEAR(clip.source->Volume(), volume, 1e-5f) << speed << " m/s";
    }
}

TEST_F(ExtraClips, AManualSwitchIgnoresPressesCloserThanAFifthOfASecond) {
    Make();
    Sound::KALDAudioClips& clip = Extra({Event::None});
    clip.onOffManualCtrl = clip.isSwitch = true;
    clip.onOffInput = "Horn";
    clip.buttonEvents = Sound::KALDButtonEvents::GetButtonDown;
    Frames();
    // The axis goes up for one frame and down for the next, so each call gives GetButtonDown a
    // fresh press to notice.
    const auto press = [&] {
        InputAxes::SetAxis("Horn", 1.f);
        Frames();
        InputAxes::SetAxis("Horn", 0.f);
        Frames();
    };
    // These 0.25 s carry the clock past the first fifth of a second, in which a press would be
    // ignored too.
    Frames(25);
    press();
    EXPECT_TRUE(clip.source->IsPlaying());
    // Were this press accepted, the switch would turn the clip off again.
    press();  // 0.02 s later
    EXPECT_TRUE(clip.source->IsPlaying());
    // With these 0.2 s the next press comes more than a fifth of a second after both earlier ones,
    // so it works as a switch-off.
    Frames(20);
    press();
    EXPECT_FALSE(clip.source->IsPlaying());
}

}  // namespace
