#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "content/sounds/SoundSynth.h"

/// White noise in -1..1 from a seed: a plain linear congruential sequence, far cheaper
/// than a library distribution and as good to the ear.
class SynthWhite {
public:
    explicit SynthWhite(std::uint32_t seed) : state_(seed * 2654435761u + 1013904223u) {}

    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<std::int32_t>(state_)) * (1.f / 2147483648.f);
    }

private:
    std::uint32_t state_;
};

/// A one-pole low-pass: the gentlest slope, for taming tops and smoothing levels.
class SynthOnePole {
public:
    SynthOnePole(float hertz, int sampleRate)
        : coefficient_(hertz > 0.f ? 1.f - std::exp(-2.f * std::numbers::pi_v<float> * hertz / static_cast<float>(sampleRate)) : 0.f) {}

    float Step(float x) {
        state_ += coefficient_ * (x - state_);
        return state_;
    }

private:
    float coefficient_;
    float state_ = 0.f;
};

/// A resonant band-pass of unit gain at its centre (a state-variable filter in its
/// trapezoidal form, stable at any setting). High sharpness makes it ring like a body.
class SynthBand {
public:
    SynthBand(float hertz, float sharpness, int sampleRate) : sampleRate_(sampleRate) { Tune(hertz, sharpness); }

    void Tune(float hertz, float sharpness) {
        const float limited = std::min(hertz, 0.45f * static_cast<float>(sampleRate_));
        g_ = std::tan(std::numbers::pi_v<float> * limited / static_cast<float>(sampleRate_));
        k_ = 1.f / std::max(sharpness, 0.05f);
        a1_ = 1.f / (1.f + g_ * (g_ + k_));
    }

    float Step(float x) {
        const float v1 = a1_ * (s1_ + g_ * (x - s2_));
        const float v2 = s2_ + g_ * v1;
        s1_ = 2.f * v1 - s1_;
        s2_ = 2.f * v2 - s2_;
        return k_ * v1;
    }

private:
    int sampleRate_;
    float g_ = 0.f, k_ = 1.f, a1_ = 1.f;
    float s1_ = 0.f, s2_ = 0.f;
};

/// A small room: parallel damped combs into a chain of all-passes per channel, the right
/// channel's delays a little longer than the left's for width.
class SynthRoom {
public:
    SynthRoom(const SynthReverb& settings, int sampleRate, int channels) : settings_(settings), channels_(channels) {
        constexpr std::array<int, 8> COMBS{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        constexpr std::array<int, 4> PASSES{556, 441, 341, 225};
        constexpr int SPREAD = 23;
        const double scale = sampleRate / 44'100.0;
        for (int c = 0; c < channels; ++c) {
            Channel& channel = channelState_[static_cast<std::size_t>(c)];
            for (std::size_t i = 0; i < COMBS.size(); ++i)
                channel.combs[i].buffer.assign(static_cast<std::size_t>((COMBS[i] + c * SPREAD) * scale), 0.f);
            shortestComb_ = static_cast<double>(channel.combs[0].buffer.size());
            for (std::size_t i = 0; i < PASSES.size(); ++i)
                channel.passes[i].buffer.assign(static_cast<std::size_t>((PASSES[i] + c * SPREAD) * scale), 0.f);
        }
        feedback_ = 0.7f + 0.28f * std::clamp(settings.size, 0.f, 1.f);
        damping_ = 0.4f * std::clamp(settings.damping, 0.f, 1.f);
    }

    /// Adds the room to interleaved `samples`. A loop is fed round until what it rang with
    /// at first has died away, and keeps the last pass, so its start already rings with its end.
    void Apply(std::vector<float>& samples, bool loop) {
        const auto channels = static_cast<std::size_t>(channels_);
        const std::size_t frames = samples.size() / channels;
        if (frames == 0) return;
        const std::vector<float> dry = samples;
        const float wet = settings_.mix * 0.03f;
        int passes = 1;
        if (loop) {
            // The shortest comb loses the least each time round the loop.
            const double perLoop = std::pow(static_cast<double>(feedback_), static_cast<double>(frames) / shortestComb_);
            const double rounds = std::ceil(std::log(1e-4) / std::log(std::clamp(perLoop, 1e-30, 0.999)));
            passes += std::clamp(static_cast<int>(rounds), 1, 64);
        }
        for (int pass = 0; pass < passes; ++pass)
            for (std::size_t f = 0; f < frames; ++f) {
                float input = 0.f;
                for (std::size_t c = 0; c < channels; ++c) input += dry[f * channels + c];
                input /= static_cast<float>(channels);
                for (std::size_t c = 0; c < channels; ++c) {
                    const float room = channelState_[c].Step(input, feedback_, damping_);
                    if (pass == passes - 1) samples[f * channels + c] = dry[f * channels + c] + wet * room;
                }
            }
    }

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t at = 0;
        float filtered = 0.f;
    };
    struct Pass {
        std::vector<float> buffer;
        std::size_t at = 0;
    };
    struct Channel {
        std::array<Comb, 8> combs;
        std::array<Pass, 4> passes;

        float Step(float input, float feedback, float damping) {
            float out = 0.f;
            for (Comb& comb : combs) {
                const float delayed = comb.buffer[comb.at];
                comb.filtered = delayed * (1.f - damping) + comb.filtered * damping;
                comb.buffer[comb.at] = input + comb.filtered * feedback;
                comb.at = (comb.at + 1) % comb.buffer.size();
                out += delayed;
            }
            for (Pass& pass : passes) {
                const float delayed = pass.buffer[pass.at];
                pass.buffer[pass.at] = out + delayed * 0.5f;
                pass.at = (pass.at + 1) % pass.buffer.size();
                out = delayed - out;
            }
            return out;
        }
    };

    SynthReverb settings_;
    int channels_;
    std::array<Channel, 2> channelState_;
    float feedback_ = 0.84f;
    float damping_ = 0.2f;
    double shortestComb_ = 1.0;  ///< frames
};
