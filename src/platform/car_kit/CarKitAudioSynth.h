#pragma once

// Private to the car kit: the sounds a car's audio makes as it plays. Each voice is
// stepped by its stream, on the game's thread, only while the stream has a voice.

#include <cstdint>
#include <span>

#include "platform/audio/AudioClip.h"
#include "platform/car_kit/CarKitAudio.h"

namespace platform::car_audio {

inline constexpr int SAMPLE_RATE = 48'000;

/// A small generator of the sound's own: nothing here draws from the world's numbers.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    /// -1..1, white.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<std::int32_t>(state_)) * (1.f / 2147483648.f);
    }
    /// 0..1.
    float Unit() { return 0.5f * (Next() + 1.f); }

private:
    std::uint32_t state_;
};

/// A two-pole filter in the direct form, with its coefficients set by shape.
struct Biquad {
    float b0 = 1.f, b1 = 0.f, b2 = 0.f, a1 = 0.f, a2 = 0.f;
    float z1 = 0.f, z2 = 0.f;

    void LowPass(float hertz, float q);
    void BandPass(float hertz, float q);  ///< 0 dB at the centre
    float Run(float x) {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

/// What the game asks of the sound each frame; the voices glide to it over one buffer.
struct EngineTarget {
    float rpm = 0.f;
    float load = 0.f;   ///< 0..1
    float level = 0.f;  ///< linear gain; 0 silences the note
};

/// The engine note: the cylinders' exhaust pulses, shaped by the pipe's resonance and a
/// brightness that opens with load, with breath and, on a lift at high revs, crackle.
class EngineSynth {
public:
    EngineSynth(const EngineVoice& voice, float limiterRpm, std::uint32_t seed);
    void Render(std::span<float> out, const EngineTarget& target);

private:
    float Sample(float rpm, float load);
    float Block(float y);
    void Calibrate();

    EngineVoice voice_;
    float limiterRpm_;
    Noise noise_;
    Biquad pipe_, rasp_, tone_, tone2_;
    float cycle_ = 0.f;  ///< 0..1 through one engine cycle (two turns of the crank)
    int nextFiring_ = 0;
    float firingAt_[16]{};  ///< cycle positions of the firings
    float firingLevel_[16]{};
    float pulse_ = 0.f;   ///< excitation carried into the next sample
    float breath_ = 0.f;  ///< envelope of the breath after each firing
    float breathScale_ = 0.f;
    float crackleWindow_ = 0.f;  ///< s left in which a lift may crackle
    float crackle_ = 0.f;        ///< envelope of the current pop
    float lastLoad_ = 0.f;
    float dcIn_ = 0.f, dcOut_ = 0.f;
    float rpm_ = 0.f, load_ = 0.f, level_ = 0.f;
    float gain_ = 1.f;
    float lastTone_ = -1.f;
};

/// What the tyres do, each frame.
struct TyreTarget {
    float skid = 0.f;    ///< 0..1 of a full slide's hiss
    float gravel = 0.f;  ///< 0..1 of the stones' roar
    float scrape = 0.f;  ///< 0..1 of the body's grind along a wall
    float speed = 0.f;   ///< m/s
};

/// The tyres' hiss in a slide, the roar of the dirt and stones under the car, and the body's
/// grind along a wall.
class TyreSynth {
public:
    TyreSynth(float skidLevel, float gravelLevel, float scrapeLevel, std::uint32_t seed);
    void Render(std::span<float> out, const TyreTarget& target);

private:
    float skidLevel_, gravelLevel_, scrapeLevel_;
    Noise noise_;
    Biquad hiss_, hiss2_, hissTop_, roar_, roar2_, grind_, ring_, grindTop_;
    float chatter_ = 0.f;
    float grain_ = 0.f;
    float tick_ = 0.f;
    float skid_ = 0.f, gravel_ = 0.f, scrape_ = 0.f, speed_ = 0.f;
};

/// A knock of the body on a wall, or a bang on another car: a few takes of each, made
/// when first played.
AudioClipPtr ImpactClip(bool car, int take);
inline constexpr int IMPACT_TAKES = 3;

}  // namespace platform::car_audio
