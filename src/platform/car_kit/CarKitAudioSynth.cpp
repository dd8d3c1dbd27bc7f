#include "platform/car_kit/CarKitAudioSynth.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace platform::car_audio {

namespace {

constexpr float TWO_PI = 6.2831853f;
constexpr float FS = static_cast<float>(SAMPLE_RATE);
/// Samples between two updates of a filter that follows the load or the speed.
constexpr int RETUNE_EVERY = 32;
/// Per sample: the breath after a firing dies in about 1.5 ms.
constexpr float BREATH_DECAY = 0.985f;

/// Shapes of the uneven firing of a V engine, and of the differences between its cylinders.
constexpr float FIRING_SPACING[16] = {0.f,  0.35f, -0.2f, 0.5f,   -0.35f, 0.15f, -0.45f, 0.25f,
                                      0.1f, -0.3f, 0.4f,  -0.15f, 0.3f,   -0.4f, 0.2f,   -0.25f};
constexpr float FIRING_STRENGTH[16] = {0.3f,  -0.2f,  0.1f,  0.4f,   -0.3f, 0.2f,   -0.1f, -0.4f,
                                       0.25f, -0.25f, 0.35f, -0.05f, 0.15f, -0.35f, 0.05f, -0.15f};

/// tanh, near enough, bounded a little inside ±1 (the DC block after it may overshoot
/// slightly): a big note's peaks round off instead of clipping.
float Saturate(float x) {
    x = std::clamp(x, -3.f, 3.f);
    return 0.95f * x * (27.f + x * x) / (27.f + 9.f * x * x);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void Biquad::LowPass(float hertz, float q) {
    const float w = TWO_PI * std::clamp(hertz, 10.f, FS * 0.45f) / FS;
    const float c = std::cos(w), alpha = std::sin(w) / (2.f * q), a0 = 1.f + alpha;
    b0 = (1.f - c) * 0.5f / a0;
    b1 = (1.f - c) / a0;
    b2 = b0;
    a1 = -2.f * c / a0;
    a2 = (1.f - alpha) / a0;
}

void Biquad::BandPass(float hertz, float q) {
    const float w = TWO_PI * std::clamp(hertz, 10.f, FS * 0.45f) / FS;
    const float c = std::cos(w), alpha = std::sin(w) / (2.f * q), a0 = 1.f + alpha;
    b0 = alpha / a0;
    b1 = 0.f;
    b2 = -alpha / a0;
    a1 = -2.f * c / a0;
    a2 = (1.f - alpha) / a0;
}

// ---- engine ----

EngineSynth::EngineSynth(const EngineVoice& voice, float limiterRpm, std::uint32_t seed)
    : voice_(voice), limiterRpm_(std::max(limiterRpm, voice.idleRpm + 500.f)), noise_(seed) {
    voice_.cylinders = std::clamp(voice_.cylinders, 1, 16);
    const int n = voice_.cylinders;
    for (int k = 0; k < n; ++k) {
        firingAt_[k] = (static_cast<float>(k) + voice_.firingIrregularity * FIRING_SPACING[k]) / static_cast<float>(n);
        firingLevel_[k] = 1.f + voice_.firingIrregularity * 1.5f * FIRING_STRENGTH[k];
    }
    breathScale_ = std::sqrt(std::max(voice_.noise, 0.f) * (1.f - BREATH_DECAY * BREATH_DECAY));
    pipe_.BandPass(voice_.pipeResonance, voice_.pipeResonanceQ);
    rasp_.BandPass(voice_.rasp, 1.4f);
    Calibrate();
}

void EngineSynth::Calibrate() {
    // The note is scaled once so that every voice hits the same level at full load high in
    // its range, whatever its resonances make of the pulses.
    const float rpm = Lerp(voice_.idleRpm, limiterRpm_, 0.75f);
    double sum = 0.0;
    constexpr int SETTLE = 2'400, MEASURE = 9'600;
    for (int i = 0; i < SETTLE + MEASURE; ++i) {
        const float y = Sample(rpm, 1.f);
        if (i >= SETTLE) sum += static_cast<double>(y) * y;
    }
    const float rms = static_cast<float>(std::sqrt(sum / MEASURE));
    gain_ = rms > 1e-6f ? 0.35f / rms : 1.f;
    pipe_.z1 = pipe_.z2 = rasp_.z1 = rasp_.z2 = tone_.z1 = tone_.z2 = tone2_.z1 = tone2_.z2 = 0.f;
    cycle_ = 0.f;
    nextFiring_ = 0;
    pulse_ = breath_ = crackle_ = crackleWindow_ = 0.f;
    dcIn_ = dcOut_ = lastLoad_ = 0.f;
}

float EngineSynth::Sample(float rpm, float load) {
    const int n = voice_.cylinders;
    const float step = std::max(rpm, 0.f) / 120.f / FS;
    float excitation = pulse_;
    pulse_ = 0.f;
    const float previous = cycle_;
    cycle_ += step;
    // Each firing whose moment passed since the last sample lands between this sample and
    // the next, split by where it fell.
    for (int guard = 0; guard < n; ++guard) {
        float at = firingAt_[nextFiring_];
        if (at < previous - 0.5f) at += 1.f;
        if (cycle_ < at) break;
        const float over = step > 0.f ? std::clamp((cycle_ - at) / step, 0.f, 1.f) : 0.f;
        const float strength = firingLevel_[nextFiring_] * (1.f + voice_.firingJitter * noise_.Next()) * (0.45f + 0.55f * load);
        excitation += strength * over;
        pulse_ += strength * (1.f - over);
        breath_ += strength;
        nextFiring_ = (nextFiring_ + 1) % n;
    }
    if (cycle_ >= 1.f) cycle_ -= 1.f;

    // Each firing breathes a short burst of noise; its share of the pulse's energy is the voice's.
    breath_ *= BREATH_DECAY;
    const float air = noise_.Next() * breath_ * breathScale_ * (0.5f + load);
    const float x = excitation + air;
    const float body = pipe_.Run(x);
    const float edge = rasp_.Run(x) * voice_.raspShare * (0.2f + load * load);
    float y = tone2_.Run(tone_.Run(body * 3.f + edge * 3.f + x * 0.15f));

    // Fuel that burns in the pipe on a lift at high revs pops, for a while after the lift.
    if (voice_.crackle > 0.f) {
        const float revs = (rpm - voice_.idleRpm) / (limiterRpm_ - voice_.idleRpm);
        if (lastLoad_ > 0.5f && load < 0.2f && revs > 0.4f) crackleWindow_ = 0.5f + 0.9f * voice_.crackle;
        lastLoad_ = load;
        if (crackleWindow_ > 0.f) {
            crackleWindow_ -= 1.f / FS;
            if (load < 0.25f && noise_.Unit() < voice_.crackle * 30.f / FS) crackle_ = 0.6f + noise_.Unit();
        }
        if (crackle_ > 1e-4f) {
            y += noise_.Next() * crackle_ * 0.5f;
            crackle_ *= 0.992f;
        }
    }

    return y;
}

float EngineSynth::Block(float y) {
    // No DC: the pulses all push one way, and the rounding of the peaks leans with them.
    const float out = y - dcIn_ + 0.9975f * dcOut_;
    dcIn_ = y;
    dcOut_ = out;
    return out;
}

void EngineSynth::Render(std::span<float> out, const EngineTarget& target) {
    const float count = static_cast<float>(std::max<std::size_t>(out.size(), 1));
    const float rpm0 = rpm_, load0 = load_, level0 = level_;
    if (level0 < 1e-5f && target.level < 1e-5f) {
        std::fill(out.begin(), out.end(), 0.f);
        rpm_ = target.rpm;
        load_ = target.load;
        level_ = 0.f;
        return;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i + 1) / count;
        const float rpm = Lerp(rpm0, target.rpm, t);
        const float load = Lerp(load0, target.load, t);
        if (i % RETUNE_EVERY == 0) {
            const float tone = Lerp(voice_.brightnessIdle, voice_.brightnessLoad, load);
            if (std::abs(tone - lastTone_) > 1.f) {
                tone_.LowPass(tone, 0.8f);
                tone2_.LowPass(tone * 1.6f, 0.6f);
                lastTone_ = tone;
            }
        }
        out[i] = Lerp(level0, target.level, t) * Block(Saturate(Sample(rpm, load) * gain_));
    }
    rpm_ = target.rpm;
    load_ = target.load;
    level_ = target.level;
}

// ---- tyres ----

TyreSynth::TyreSynth(float skidLevel, float gravelLevel, float scrapeLevel, std::uint32_t seed)
    : skidLevel_(skidLevel), gravelLevel_(gravelLevel), scrapeLevel_(scrapeLevel), noise_(seed) {
    grind_.BandPass(2'400.f, 1.2f);
    ring_.BandPass(850.f, 6.f);
    grindTop_.LowPass(5'500.f, 0.7f);
    hiss_.BandPass(1'100.f, 0.8f);
    hiss2_.BandPass(2'600.f, 1.0f);
    hissTop_.LowPass(5'000.f, 0.7f);
    roar_.LowPass(300.f, 0.7f);
    roar2_.LowPass(600.f, 0.7f);
}

void TyreSynth::Render(std::span<float> out, const TyreTarget& target) {
    const float count = static_cast<float>(std::max<std::size_t>(out.size(), 1));
    const float skid0 = skid_, gravel0 = gravel_, scrape0 = scrape_;
    if (std::max({skid0, gravel0, scrape0, target.skid, target.gravel, target.scrape}) < 1e-5f) {
        std::fill(out.begin(), out.end(), 0.f);
        skid_ = gravel_ = scrape_ = 0.f;
        speed_ = target.speed;
        return;
    }
    const float rumble = 160.f + std::clamp(target.speed, 0.f, 60.f) * 9.f;
    roar_.LowPass(rumble, 0.8f);
    roar2_.LowPass(rumble * 2.f, 0.6f);
    const float ticksPerSample = std::clamp(target.speed, 0.f, 60.f) * 1.5f / FS;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i + 1) / count;
        const float skid = Lerp(skid0, target.skid, t);
        const float gravel = Lerp(gravel0, target.gravel, t);
        const float white = noise_.Next();
        // The slide scrubs the clay in grains: its hiss swells and falls a few dozen times a second.
        grain_ += 0.004f * (noise_.Unit() * 1.6f - grain_);
        const float hiss = hissTop_.Run(hiss_.Run(white) + 0.5f * hiss2_.Run(white)) * (0.5f + grain_);
        if (noise_.Unit() < ticksPerSample * gravel) tick_ = 0.3f + 0.7f * noise_.Unit();
        const float stones = noise_.Next() * tick_;
        tick_ *= 0.93f;
        const float roar = roar2_.Run(roar_.Run(white)) * 2.5f;
        // Steel on concrete: a gritty band and the panel's ring, chattering as it catches.
        const float scrape = Lerp(scrape0, target.scrape, t);
        chatter_ += 0.01f * (noise_.Unit() * 2.f - chatter_);
        const float grind = grindTop_.Run(grind_.Run(white) * 1.5f + ring_.Run(white) * 2.f) * (0.4f + chatter_);
        out[i] = skid * skidLevel_ * hiss * 1.6f + gravel * gravelLevel_ * (roar + stones * 0.35f) + scrape * scrapeLevel_ * grind;
    }
    scrape_ = target.scrape;
    skid_ = target.skid;
    gravel_ = target.gravel;
    speed_ = target.speed;
}

// ---- impacts ----

namespace {

std::vector<float> MakeImpact(bool car, int take) {
    const float seconds = car ? 0.6f : 0.45f;
    const auto frames = static_cast<std::size_t>(seconds * FS);
    std::vector<float> samples(frames, 0.f);
    Noise noise(car ? 0xC0FFEEu + static_cast<std::uint32_t>(take) : 0xBADA55u + static_cast<std::uint32_t>(take));
    Biquad thudNoise, rattle;
    thudNoise.LowPass(car ? 2'400.f : 1'400.f, 0.7f);
    rattle.BandPass(car ? 2'600.f : 3'200.f, 1.5f);
    const float vary = 1.f + 0.08f * static_cast<float>(take - 1);
    const float thudFrom = (car ? 140.f : 110.f) * vary, thudTo = (car ? 60.f : 45.f) * vary;
    const float ring = 420.f * vary;
    constexpr float PARTIALS[] = {1.f, 2.41f, 3.87f, 5.3f};
    constexpr float PARTIAL_DECAY[] = {0.16f, 0.11f, 0.07f, 0.05f};
    double phase = 0.0;
    float peak = 0.f;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / FS;
        const float sweep = thudTo + (thudFrom - thudTo) * std::exp(-t / 0.05f);
        phase += static_cast<double>(TWO_PI * sweep / FS);
        float y = 0.8f * std::sin(static_cast<float>(phase)) * std::exp(-t / (car ? 0.06f : 0.09f));
        y += 0.6f * thudNoise.Run(noise.Next()) * std::exp(-t / 0.025f);
        y += (car ? 0.25f : 0.12f) * rattle.Run(noise.Next()) * std::exp(-t / 0.12f);
        if (car)
            for (int p = 0; p < 4; ++p)
                y += 0.12f / static_cast<float>(p + 1) * std::sin(TWO_PI * ring * PARTIALS[p] * t) * std::exp(-t / PARTIAL_DECAY[p]);
        // A millisecond's rise, and the tail fades to nothing before the end.
        y *= std::min(t / 0.001f, 1.f) * std::clamp((seconds - t) / 0.05f, 0.f, 1.f);
        samples[i] = y;
        peak = std::max(peak, std::abs(y));
    }
    if (peak > 0.f)
        for (float& s : samples) s *= 0.9f / peak;
    return samples;
}

}  // namespace

AudioClipPtr ImpactClip(bool car, int take) {
    take = std::clamp(take, 0, IMPACT_TAKES - 1);
    static const auto clips = [] {
        std::vector<AudioClipPtr> made;
        for (const bool isCar : {false, true})
            for (int i = 0; i < IMPACT_TAKES; ++i) {
                const float seconds = isCar ? 0.6f : 0.45f;
                made.push_back(AudioClip::Deferred(std::string(isCar ? "CarBang" : "WallKnock") + std::to_string(i),
                                                   static_cast<std::size_t>(seconds * FS), 1, SAMPLE_RATE,
                                                   [isCar, i] { return MakeImpact(isCar, i); }));
            }
        return made;
    }();
    return clips[static_cast<std::size_t>((car ? IMPACT_TAKES : 0) + take)];
}

}  // namespace platform::car_audio
