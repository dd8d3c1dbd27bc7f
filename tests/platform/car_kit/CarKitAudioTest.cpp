/*
 * Drives cars with their audio on flat ground, renders what the listener hears into memory, and
 * measures that sound together with the figures the audio reports. Most tests build a
 * CarAudioWorld, add cars and call Run, which advances the clock, steps the world and renders one
 * frame of sound at a time; the callback given to Run sets the controls and places the ears
 * beforehand. Peak, Rms, Period and ShareAbove turn samples into numbers to compare. One test
 * skips the world and plays the engine synth directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/car_kit/CarKit.h"
#include "platform/car_kit/CarKitAudio.h"
#include "platform/car_kit/CarKitAudioSynth.h"
#include "platform/car_kit/CarKitPresets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

constexpr int RATE = 48'000;
constexpr float STEP = Time::PHYSICS_STEP;  ///< one physics step a frame

/// Cars with their kit's audio on flat clay, heard through a loopback mix of two channels
/// by ears that the test places before every frame.
struct CarAudioWorld {
    // The default settings are static and so outlive this object. They are set before the world
    // makes its device and put back once the device has been fetched, or later worlds in the same
    // process would start with this test's mode.
    explicit CarAudioWorld(AudioOutputMode mode = AudioOutputMode::Loopback) {
        AudioDevice::SetDefaultSettings({mode, 32, RATE, 2});
        world = std::make_unique<World>([this] { return now; });
        device = &world->GetService<AudioDevice>();
        AudioDevice::SetDefaultSettings({});
        SceneObject& ground = world->CreateObject("Ground");
        // A box 2 m high centred at y = -1 has its top at y = 0, the height the cars are placed
        // against.
        ground.GetTransform().SetPosition({0.f, -1.f, 0.f});
        auto& box = ground.AddComponent<BoxCollider>();
        box.SetSize({3'000.f, 2.f, 3'000.f});
        box.SetMaterial(PhysicsMaterial::Make("Clay", 1.f));
        ears = &world->CreateObject("Ears").AddComponent<AudioListener>().Owner();
    }

    // Builds a whole car and returns its audio; the test reaches the kit through Kit(). The car
    // may start at speed, moving along +z.
    CarKitAudio& Car(const CarKitSettings& settings, const EngineVoice& voice, const Vec3& position, float speed = 0.f) {
        SceneObject& object = world->CreateObject("Car");
        object.GetTransform().SetPosition(position);
        auto& body = object.AddComponent<Rigidbody>();
        auto& shell = object.AddComponent<BoxCollider>();
        shell.SetSize({settings.geometry.bodyWidth, 0.5f, settings.geometry.bodyLength});
        // With a height of 0.5 m the shell spans 0.5 to 1.0 m above the car's origin, which leaves
        // the wheels to carry it clear of the ground.
        shell.SetCenter({0.f, 0.75f, 0.f});
        auto& kit = object.AddComponent<CarKit>();
        kit.SetSettings(settings);
        body.SetVelocity(math::FORWARD * speed);
        auto& audio = object.AddComponent<CarKitAudio>();
        // The current settings are read, changed in the voice alone and written back, so that the
        // rest stay at their defaults.
        CarAudioSettings sound = audio.Settings();
        sound.engine = voice;
        audio.SetSettings(sound);
        return audio;
    }
    static CarKit& Kit(CarKitAudio& audio) { return *audio.Owner().GetComponent<CarKit>(); }

    /// Steps `seconds`, calling `each` before every frame, and returns the frames' mix.
    std::vector<float> Run(float seconds, const std::function<void()>& each = {}) {
        std::vector<float> mix;
        const int steps = static_cast<int>(std::lround(seconds / STEP));
        // Floats in one frame of sound, two for each sample time. A step of 0.02 s would give
        // 48,000 × 0.02 = 960 sample times and 1,920 floats.
        const std::size_t frame = static_cast<std::size_t>(std::lround(STEP * RATE)) * 2;
        for (int i = 0; i < steps; ++i) {
            if (each) each();
            // The world's clock reads `now`, so it has to move by the same amount as the step.
            now += STEP;
            world->Step(STEP);
            const std::size_t at = mix.size();
            mix.resize(at + frame);
            // Only the stretch just added is rendered into. The span is made anew each time
            // because the resize may have moved the samples.
            device->Render(std::span<float>(mix).subspan(at));
        }
        return mix;
    }
    /// Ears `behind` m behind and 1.5 m above a car, looking the way it does.
    void Follow(const CarKitAudio& car, float behind = 5.f) {
        const Transform& t = car.GetTransform();
        // The offset runs back along the car's own forward axis but up along the world's, so the
        // ears stay 1.5 m higher even if the car tilts.
        ears->GetTransform().SetPositionAndRotation(t.Position() - t.Forward() * behind + Vec3(0.f, 1.5f, 0.f), t.Rotation());
    }

    // The world's clock reads this through `this`. It is declared before the world, so it outlives
    // it, and the whole object must stay where it was built.
    double now = 0.0;
    std::unique_ptr<World> world;
    // Owned by the world, as are the ears; neither may be used once the world is gone.
    AudioDevice* device = nullptr;
    SceneObject* ears = nullptr;
};

// Largest absolute sample over both channels together, or 0 for an empty span.
float Peak(std::span<const float> samples) {
    float peak = 0.f;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

float Rms(std::span<const float> samples) {
    // Summed in double: twelve seconds of stereo are over 1.1 million samples, and a float total
    // would lose the small squares.
    double sum = 0.0;
    for (const float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

/// Writes a recording where `VOSTREL_CAR_AUDIO_WAVS` names a folder, for listening and measuring.
void Keep(const std::string& name, std::span<const float> mix) {
    // Without the variable nothing is written, so an ordinary run leaves no files behind.
    if (const char* folder = std::getenv("VOSTREL_CAR_AUDIO_WAVS")) WavFile::Write(std::string(folder) + "/" + name + ".wav", mix, 2, RATE);
}

TEST(CarKitAudio, AFieldOfElevenSoundsWithoutClipping) {
    CarAudioWorld w;
    std::vector<CarKitAudio*> cars;
    const struct {
        CarKitSettings (*preset)();
        EngineVoice (*voice)();
    } classes[] = {{&CarKitPresets::WingedSprint, &EngineVoice::Sprint},
                   {&CarKitPresets::NonWingedSprint, &EngineVoice::Sprint},
                   {&CarKitPresets::Midget, &EngineVoice::Midget},
                   {&CarKitPresets::BigBlockModified, &EngineVoice::BigBlock}};
    for (int i = 0; i < 11; ++i) {
        const auto& c = classes[i % 4];
        // Rows of four, 4 m apart across and 9 m apart in depth. Car 10 is in column 2 of row 2,
        // at x = 2 and z = -18.
        cars.push_back(&w.Car(c.preset(), c.voice(), {static_cast<float>(i % 4) * 4.f - 6.f, 0.6f, -static_cast<float>(i / 4) * 9.f}));
    }
    CarKitAudio& player = *cars[0];
    int frame = 0;
    std::vector<float> rpm;
    const auto mix = w.Run(12.f, [&] {
        const float t = static_cast<float>(frame++) * STEP;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            // Each car pulls, lifts and pulls again on its own rhythm, the player's the longest.
            const float cycle = 6.f + static_cast<float>(i) * 0.7f;
            // The car's index shifts its start by that many seconds. With a cycle of 6 s a car
            // pulls until 4.2 s, coasts until 5.1 s and then brakes at 0.6 until the cycle ends.
            const float phase = std::fmod(t + static_cast<float>(i), cycle);
            CarAudioWorld::Kit(*cars[i]).SetThrottle(phase < cycle * 0.7f ? 1.f : 0.f);
            CarAudioWorld::Kit(*cars[i]).SetBrake(phase > cycle * 0.85f ? 0.6f : 0.f);
        }
        w.Follow(player);
        rpm.push_back(player.EngineRpm());
    });
    Keep("field", mix);
    EXPECT_LT(Peak(mix), 0.89f);  // below -1 dBFS
    // A silent mix would pass the peak check, so the field must also be loud enough, and the
    // player must really rev.
    EXPECT_GT(Rms(mix), 0.02f);
    EXPECT_GT(*std::max_element(rpm.begin(), rpm.end()), 5'000.f);
}

/// Strongest period, in samples, of a stretch of sound between `shortest` and `longest`.
int Period(std::span<const float> mono, int shortest, int longest) {
    // Autocorrelation: each lag is scored by multiplying the sound with itself shifted by that
    // lag, and a repeating wave scores highest when the shift is a whole period. On a tie the
    // shorter lag stays. Multiples of the period score nearly as well, so callers should pass a
    // narrow range.
    int best = shortest;
    double bestScore = -1.0;
    for (int lag = shortest; lag <= longest; ++lag) {
        double score = 0.0;
        for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < mono.size(); ++i)
            score += mono[i] * mono[i + static_cast<std::size_t>(lag)];
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

/// Share of a sound's energy above `hertz`, from a one-pole split.
float ShareAbove(std::span<const float> mono, float hertz) {
    // The filter's memory from one sample to the next: about 0.77 for a split at 2 kHz and 0.35 at
    // 8 kHz.
    const float a = std::exp(-2.f * 3.14159265f * hertz / RATE);
    float low = 0.f;
    double all = 0.0, high = 0.0;
    for (const float x : mono) {
        // `low` follows the slow part of the wave, and what remains of the sample counts as high.
        // The filter's slope is gentle, so the share serves to compare sounds and is no exact band
        // measurement.
        low = (1.f - a) * x + a * low;
        all += static_cast<double>(x) * x;
        high += static_cast<double>(x - low) * (x - low);
    }
    // Silence has no energy to divide by and counts as 0.
    return all > 0.0 ? static_cast<float>(high / all) : 0.f;
}

TEST(CarKitAudio, TheNoteFiresAtTheRevsAndPullingMakesItLouderAndBrighter) {
    const struct {
        const char* label;
        EngineVoice voice;
        float limiter;
    } voices[] = {{"sprint", EngineVoice::Sprint(), 8'000.f},
                  {"midget", EngineVoice::Midget(), 9'000.f},
                  {"big block", EngineVoice::BigBlock(), 7'000.f}};
    for (const auto& v : voices) {
        // One synth plays all the notes of a voice in turn, so each note starts from the state the
        // last one left.
        car_audio::EngineSynth synth(v.voice, v.limiter, 7);
        const auto play = [&](float rpm, float load) {
            std::vector<float> out(static_cast<std::size_t>(RATE / 2));
            // Each pass overwrites the half second before it. The first three, 1.5 s in all, let
            // the revs and load settle, and only the fourth is returned.
            for (int i = 0; i < 4; ++i) synth.Render(out, {rpm, load, 1.f});  // settled
            return out;
        };
        for (const float rpm : {3'000.f, 6'000.f}) {
            // The firings of one engine cycle (two turns) repeat exactly, however unevenly they fall.
            const int expected = static_cast<int>(std::lround(RATE * 120.f / rpm));
            const std::vector<float> note = play(rpm, 1.f);
            // The search stays within a tenth of the expected cycle, away from the single firings
            // and the double cycles that would also match well.
            EXPECT_NEAR(Period(note, expected * 9 / 10, expected * 11 / 10), expected, expected * 0.01f) << v.label << " at " << rpm;
            EXPECT_LT(Peak(note), 1.f) << v.label;
        }
        // Both notes are played at the same revs, so any difference in loudness or brightness
        // comes from the load.
        const std::vector<float> pulling = play(5'000.f, 1.f);
        const std::vector<float> coasting = play(5'000.f, 0.1f);
        EXPECT_GT(Rms(pulling), Rms(coasting) * 1.3f) << v.label;
        EXPECT_GT(ShareAbove(pulling, 2'000.f), ShareAbove(coasting, 2'000.f) * 1.5f) << v.label;
        // Bright enough to bite, never a fizz: little of the note lies above 8 kHz.
        EXPECT_LT(ShareAbove(pulling, 8'000.f), 0.05f) << v.label;
    }
}

TEST(CarKitAudio, ACarDrivenFromElsewhereRevsWithItsDrivenWheels) {
    CarAudioWorld w;
    CarKitAudio& car = w.Car(CarKitPresets::Midget(), EngineVoice::Midget(), {0.f, 0.6f, 0.f});
    CarKit& kit = CarAudioWorld::Kit(car);
    // With the kit off, the spin speeds written below stay as they are and the audio has only them
    // to go by.
    kit.SetEnabled(false);
    const float ratio = kit.Settings().drive.gearRatios.front();
    for (const float spin : {30.f, 60.f}) {
        for (const int wheel : {CarKit::REAR_LEFT, CarKit::REAR_RIGHT}) kit.Wheel(wheel).spinSpeed = spin;
        w.Run(1.f);
        // Wheel speed times the gear ratio, turned from rad/s into rpm: 30 rad/s is about 286 rpm
        // at the wheel, before the ratio.
        EXPECT_NEAR(car.EngineRpm(), spin * ratio * 60.f / (2.f * 3.14159265f), 30.f) << spin << " rad/s";
    }
}

TEST(CarKitAudio, ThePausedGameIsSilentAndTheCarSoundsAgainAfter) {
    CarAudioWorld w;
    CarKitAudio& car = w.Car(CarKitPresets::WingedSprint(), EngineVoice::Sprint(), {0.f, 0.6f, 0.f});
    CarAudioWorld::Kit(car).SetThrottle(1.f);
    w.Run(2.f, [&] { w.Follow(car); });
    const float rpm = car.EngineRpm();
    // Run goes on advancing the clock and rendering, so the silence must come from the time scale
    // alone.
    w.world->SetTimeScale(0.f);
    w.Run(0.2f);  // the note glides out over one buffer
    EXPECT_LT(Peak(w.Run(1.f)), 1e-4f);
    // Compared exactly: the revs must stand still while paused, not merely change slowly.
    EXPECT_EQ(car.EngineRpm(), rpm);
    w.world->SetTimeScale(1.f);
    w.Run(0.2f);
    EXPECT_GT(Rms(w.Run(0.5f)), 0.01f);
}

TEST(CarKitAudio, RivalsArePositionalAndFadeWithDistance) {
    CarAudioWorld w;
    CarKitAudio& near = w.Car(CarKitPresets::Midget(), EngineVoice::Midget(), {0.f, 0.6f, 20.f});
    CarKitAudio& far = w.Car(CarKitPresets::Midget(), EngineVoice::Midget(), {0.f, 0.6f, 200.f}, 30.f);
    // No callback is given, so the ears stay at the origin where they were made, 20 m from the
    // near car and 200 m from the far one.
    w.Run(0.5f);
    EXPECT_EQ(near.EngineSource()->SpatialBlend(), 1.f);
    EXPECT_GT(near.EngineSource()->Audibility(), far.EngineSource()->Audibility() * 5.f);
    // The far car's sound moves with it, for its Doppler shift.
    EXPECT_GT(far.EngineSource()->Velocity().z, 20.f);
}

TEST(CarKitAudio, WithoutASoundDeviceNothingIsMadeButTheCarIsStillMeasured) {
    CarAudioWorld w(AudioOutputMode::Silent);
    CarKitAudio& car = w.Car(CarKitPresets::WingedSprint(), EngineVoice::Sprint(), {0.f, 0.6f, 0.f});
    CarAudioWorld::Kit(car).SetThrottle(1.f);
    float skid = 0.f;
    // The highest skid is kept, since the wheelspin of the start may be over long before the three
    // seconds are.
    w.Run(3.f, [&] { skid = std::max(skid, car.SkidRatio()); });
    // The sources are null in this mode, so code that uses them has to check first, while the revs
    // and the skid can still be read from the car.
    EXPECT_EQ(car.EngineSource(), nullptr);
    EXPECT_EQ(car.TyreSource(), nullptr);
    EXPECT_GT(car.EngineRpm(), 3'000.f);
    EXPECT_GT(skid, 3.5f);  // a standing start spins the rears
}

// The rev readouts are full at 3900 whatever the engine: each class's limiter reads as
// that, and a lap of pulling and lifting sweeps the readout over most of its range.
TEST(CarKitAudio, TheReadoutsEngineSpeedSweepsUpToFullAtTheLimiter) {
    const struct {
        CarKitSettings (*preset)();
        EngineVoice (*voice)();
    } classes[] = {{&CarKitPresets::WingedSprint, &EngineVoice::Sprint},
                   {&CarKitPresets::Midget, &EngineVoice::Midget},
                   {&CarKitPresets::BigBlockModified, &EngineVoice::BigBlock}};
    for (const auto& c : classes) {
        CarAudioWorld w(AudioOutputMode::Silent);
        CarKitAudio& car = w.Car(c.preset(), c.voice(), {0.f, 0.6f, 0.f});
        CarKit& kit = CarAudioWorld::Kit(car);
        const float limiter = kit.Settings().engine.limiterRpm;
        SCOPED_TRACE(limiter);
        // The readout and the engine speed are tied by one scale and can be set from either side.
        // Half of 3,900 is 1,950, which must stand for half the limiter: 4,000 rpm where the
        // limiter is 8,000.
        car.SetEngineRpm(limiter);
        EXPECT_NEAR(car.SimulatedEngineRpm(), CarKitAudio::READOUT_FULL_RPM, 1.f);
        car.SetSimulatedEngineRpm(1'950.f);
        EXPECT_NEAR(car.EngineRpm(), limiter / 2.f, 1.f);

        float low = 1e9f, high = 0.f;
        int frame = 0;
        w.Run(14.f, [&] {
            const bool pulling = frame++ * STEP < 10.f;
            kit.SetThrottle(pulling ? 1.f : 0.f);
            kit.SetBrake(pulling ? 0.f : 1.f);
            // The lowest reading is taken only after the lift at 10 s. Taken from the start, the
            // standing car's low revs could meet the check below without any sweep down.
            if (!pulling) low = std::min(low, car.SimulatedEngineRpm());
            high = std::max(high, car.SimulatedEngineRpm());
        });
        EXPECT_GT(high, 0.85f * CarKitAudio::READOUT_FULL_RPM);
        // A slight overshoot of the limiter is allowed, 2 percent or 78 on the readout.
        EXPECT_LT(high, 1.02f * CarKitAudio::READOUT_FULL_RPM);
        EXPECT_LT(low, 0.5f * CarKitAudio::READOUT_FULL_RPM);
    }
}

TEST(CarKitAudio, HitsAreHeardAndReportedByKindAndStrength) {
    CarAudioWorld w;
    CarKitAudio& car = w.Car(CarKitPresets::WingedSprint(), EngineVoice::Sprint(), {0.f, 0.6f, 0.f}, 15.f);
    // The rival stands in the car's path, halfway to the wall, so the first hit has to be reported
    // as a car.
    CarKitAudio& rival = w.Car(CarKitPresets::WingedSprint(), EngineVoice::Sprint(), {0.f, 0.6f, 30.f});
    SceneObject& wall = w.world->CreateObject("Wall");
    wall.GetTransform().SetPosition({0.f, 1.f, 60.f});
    wall.AddComponent<BoxCollider>().SetSize({20.f, 2.f, 1.f});
    std::vector<std::pair<float, bool>> hits;
    car.onImpact.Add([&](float strength, bool isCar) { hits.emplace_back(strength, isCar); });
    w.Run(2.5f, [&] { w.Follow(car); });
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(hits.front().second);
    EXPECT_GT(hits.front().first, 0.5f);
    // The sound of a collision may come from either of the two cars, so their counts are added.
    EXPECT_GT(car.ImpactSource()->OneShotCount() + rival.ImpactSource()->OneShotCount(), 0);
}

TEST(CarKitAudio, LeaningOnAWallGrindsUntilTheCarLeavesIt) {
    CarAudioWorld w;
    SceneObject& wall = w.world->CreateObject("Wall");
    // The wall is 1 m thick, so its near face is at x = 1.7, and it runs from z = -50 to 350, well
    // past where three seconds of driving end.
    wall.GetTransform().SetPosition({2.2f, 1.f, 150.f});
    wall.AddComponent<BoxCollider>().SetSize({1.f, 2.f, 400.f});
    CarKitAudio& car = w.Car(CarKitPresets::WingedSprint(), EngineVoice::Sprint(), {0.f, 0.6f, 0.f}, 20.f);
    CarKit& kit = CarAudioWorld::Kit(car);
    kit.SetThrottle(1.f);
    kit.SetSteer(0.3f);  // into the wall on its right
    float hardest = 0.f;
    const auto mix = w.Run(3.f, [&] {
        w.Follow(car);
        // The level rises and falls with the contact, so the test keeps its peak.
        hardest = std::max(hardest, car.ScrapeLevel());
    });
    Keep("scrape", mix);
    EXPECT_GT(hardest, 0.3f);
    // Removing the wall ends the contact at once, without having to steer away; the half second
    // that follows lets the level die down.
    w.world->Destroy(wall);
    w.Run(0.5f);
    EXPECT_LT(car.ScrapeLevel(), 0.01f);
}

}  // namespace
}  // namespace platform
