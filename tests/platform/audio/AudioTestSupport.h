#pragma once

#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"

namespace platform::testing {

inline constexpr int RATE = 48'000;
inline constexpr float FRAME = 0.02f;  ///< s per world step: 960 frames of mix

/// A sine of `amplitude` lasting `seconds`, mono or with the same wave on both channels.
inline AudioClipPtr Sine(float hertz, float seconds, float amplitude = 0.5f, int channels = 1) {
    const auto frames = static_cast<std::size_t>(seconds * RATE);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hertz * static_cast<double>(i) / RATE));
    return AudioClip::FromSamples("sine", std::move(samples), channels, RATE);
}

/// Root mean square of one channel of interleaved samples (`channel` -1: all of them).
inline float Rms(std::span<const float> samples, int channels = 1, int channel = -1) {
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (channel < 0 || static_cast<int>(i % static_cast<std::size_t>(channels)) == channel) {
            sum += static_cast<double>(samples[i]) * samples[i];
            ++count;
        }
    return count ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0.f;
}

/// A world whose sound is mixed into memory, stepped by the test: each step
/// renders exactly the frame's length of sound.
struct LoopbackWorld {
    explicit LoopbackWorld(int channels = 1, int voices = 32) {
        AudioDevice::SetDefaultSettings({AudioOutputMode::Loopback, voices, RATE, channels});
        world = std::make_unique<World>([] { return 0.0; });
        device = &world->GetService<AudioDevice>();
        AudioDevice::SetDefaultSettings({});
    }

    /// Steps the world for `seconds` and returns the sound of those frames.
    std::vector<float> Run(float seconds) {
        std::vector<float> mix;
        const int steps = static_cast<int>(std::lround(seconds / FRAME));
        const auto frames = static_cast<std::size_t>(std::lround(FRAME * RATE)) * static_cast<std::size_t>(device->OutputChannels());
        for (int i = 0; i < steps; ++i) {
            world->Step(FRAME);
            const std::size_t at = mix.size();
            mix.resize(at + frames);
            device->Render(std::span<float>(mix).subspan(at));
        }
        return mix;
    }

    AudioSource& Source(AudioClipPtr clip, const AudioSourceSettings& settings = {}, Vec3 position = Vec3(0.f)) {
        SceneObject& object = world->CreateObject("Source");
        object.GetTransform().SetPosition(position);
        auto& source = object.AddComponent<AudioSource>(settings);
        source.SetClip(std::move(clip));
        return source;
    }

    std::unique_ptr<World> world;
    AudioDevice* device = nullptr;
};

}  // namespace platform::testing
