#include "content/sounds/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

struct Partial {
    float ratio;
    float amplitude;
    float decayScale;  ///< multiplies the note's decay: smaller rings shorter
};

constexpr std::array<Partial, 4> BELL{{{1.f, 1.f, 1.f}, {2.f, 0.45f, 0.6f}, {2.76f, 0.3f, 0.45f}, {5.4f, 0.12f, 0.25f}}};
constexpr std::array<Partial, 4> PLUCK{{{1.f, 1.f, 1.f}, {2.f, 0.4f, 0.5f}, {3.f, 0.2f, 0.33f}, {4.f, 0.1f, 0.25f}}};
constexpr std::array<Partial, 3> TRIANGLE{{{1.f, 1.f, 1.f}, {3.f, 1.f / 9.f, 1.f}, {5.f, 1.f / 25.f, 1.f}}};

}  // namespace

class SoundSynth::Render {
public:
    Render(const SoundSynth& synth)
        : sampleRate_(synth.sampleRate_), channels_(synth.channels_), samples_(synth.frames_ * static_cast<std::size_t>(synth.channels_)) {}

    void operator()(const SynthNote& note);
    void operator()(const SynthNoise& noise);
    void operator()(const NormalizeStep& step);
    std::vector<float> Take() { return std::move(samples_); }
    float Peak() const;

private:
    static float Envelope(float t, float length, float attack, float decay, float release);
    static Pan PanOf(float pan);
    void Mix(std::size_t frame, float value, const Pan& pan);

    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

SoundSynth::SoundSynth(float seconds, int sampleRate, int channels)
    : sampleRate_(sampleRate),
      channels_(std::clamp(channels, 1, 2)),
      frames_(static_cast<std::size_t>(std::max(seconds, 0.f) * static_cast<float>(sampleRate))) {}

void SoundSynth::Reserve(std::size_t frames) {
    frames_ = std::max(frames_, frames);
}

void SoundSynth::Add(const SynthNote& note) {
    const auto first = static_cast<std::size_t>(std::max(note.start, 0.f) * static_cast<float>(sampleRate_));
    const auto count = static_cast<std::size_t>((note.length + note.release) * static_cast<float>(sampleRate_));
    Reserve(first + count);
    steps_.emplace_back(note);
}

void SoundSynth::Add(const SynthNoise& noise) {
    const auto first = static_cast<std::size_t>(std::max(noise.start, 0.f) * static_cast<float>(sampleRate_));
    const auto count = static_cast<std::size_t>((noise.length + noise.release) * static_cast<float>(sampleRate_));
    Reserve(first + count);
    steps_.emplace_back(noise);
}

void SoundSynth::Normalize(float peak) {
    steps_.emplace_back(NormalizeStep{peak});
}

std::vector<float> SoundSynth::Samples() const {
    // Every step writes only within the length reserved when it was added, and the
    // buffer starts silent, so playing the steps into the final length gives the
    // same samples as growing it step by step.
    Render render(*this);
    for (const Step& step : steps_) std::visit(render, step);
    return render.Take();
}

float SoundSynth::Peak() const {
    Render render(*this);
    for (const Step& step : steps_) std::visit(render, step);
    return render.Peak();
}

platform::AudioClipPtr SoundSynth::ToClip(std::string name) const {
    return platform::AudioClip::Deferred(std::move(name), frames_, channels_, sampleRate_, [synth = *this] { return synth.Samples(); });
}

float SoundSynth::Render::Envelope(float t, float length, float attack, float decay, float release) {
    if (t < 0.f || t > length + release) return 0.f;
    float level = attack > 0.f ? std::min(t / attack, 1.f) : 1.f;
    if (decay > 0.f && t > attack) level *= std::exp(-(t - attack) / decay);
    if (t > length) level *= release > 0.f ? 1.f - (t - length) / release : 0.f;
    return level;
}

SoundSynth::Pan SoundSynth::Render::PanOf(float pan) {
    // Equal-power panning, so a sound keeps its loudness as it moves.
    const float angle = (std::clamp(pan, -1.f, 1.f) + 1.f) * 0.25f * std::numbers::pi_v<float>;
    return {std::cos(angle) * std::numbers::sqrt2_v<float>, std::sin(angle) * std::numbers::sqrt2_v<float>};
}

void SoundSynth::Render::Mix(std::size_t frame, float value, const Pan& pan) {
    const std::size_t at = frame * static_cast<std::size_t>(channels_);
    if (at + static_cast<std::size_t>(channels_) > samples_.size()) return;
    if (channels_ == 1) {
        samples_[at] += value;
        return;
    }
    samples_[at] += value * pan.left;
    samples_[at + 1] += value * pan.right;
}

void SoundSynth::Render::operator()(const SynthNote& note) {
    const auto first = static_cast<std::size_t>(std::max(note.start, 0.f) * static_cast<float>(sampleRate_));
    const auto count = static_cast<std::size_t>((note.length + note.release) * static_cast<float>(sampleRate_));
    const float endHertz = note.endHertz > 0.f ? note.endHertz : note.hertz;
    const auto partials = [&]() -> std::vector<Partial> {
        switch (note.wave) {
            case SynthWave::Bell:
                return {BELL.begin(), BELL.end()};
            case SynthWave::Pluck:
                return {PLUCK.begin(), PLUCK.end()};
            case SynthWave::Triangle:
                return {TRIANGLE.begin(), TRIANGLE.end()};
            case SynthWave::Sine:
                break;
        }
        return {{1.f, 1.f, 1.f}};
    }();
    float sum = 0.f;
    for (const Partial& partial : partials) sum += partial.amplitude;
    const Pan pan = PanOf(note.pan);
    const double nyquist = 0.5 * sampleRate_;
    const bool glides = endHertz != note.hertz;
    // Each partial turns a unit phasor by its step every sample, which costs far less than
    // a sine a sample; a glide recomputes the steps as the pitch moves.
    struct Voice {
        double cosine = 1.0, sine = 0.0;
        double stepCosine = 1.0, stepSine = 0.0;
        double decayStep = 1.0, decayLevel = 1.0;
        bool audible = true;
    };
    std::vector<Voice> voices(partials.size());
    const auto tune = [&](double hertz) {
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const double frequency = hertz * partials[p].ratio;
            voices[p].audible = frequency < nyquist;
            voices[p].stepCosine = std::cos(TWO_PI * frequency / sampleRate_);
            voices[p].stepSine = std::sin(TWO_PI * frequency / sampleRate_);
        }
    };
    tune(note.hertz);
    for (std::size_t p = 0; p < partials.size(); ++p) {
        const double decay = static_cast<double>(note.decay) * partials[p].decayScale;
        voices[p].decayStep = decay > 0.0 ? std::exp(-1.0 / (decay * sampleRate_)) : 1.0;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate_);
        if (glides) {
            // Glides move in pitch, not in hertz, so they sound even.
            const float along = note.length > 0.f ? std::min(t / note.length, 1.f) : 1.f;
            tune(note.hertz * std::pow(static_cast<double>(endHertz) / note.hertz, static_cast<double>(along)));
        }
        const float shape = Envelope(t, note.length, note.attack, 0.f, note.release);
        float value = 0.f;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            Voice& voice = voices[p];
            const double cosine = voice.cosine * voice.stepCosine - voice.sine * voice.stepSine;
            voice.sine = voice.sine * voice.stepCosine + voice.cosine * voice.stepSine;
            voice.cosine = cosine;
            if (t > note.attack) voice.decayLevel *= voice.decayStep;
            if (voice.audible) value += partials[p].amplitude * shape * static_cast<float>(voice.decayLevel * voice.sine);
        }
        Mix(first + i, note.amplitude * value / sum, pan);
    }
}

void SoundSynth::Render::operator()(const SynthNoise& noise) {
    const auto first = static_cast<std::size_t>(std::max(noise.start, 0.f) * static_cast<float>(sampleRate_));
    const auto count = static_cast<std::size_t>((noise.length + noise.release) * static_cast<float>(sampleRate_));
    std::minstd_rand random(noise.seed);
    std::uniform_real_distribution<float> white(-1.f, 1.f);
    const auto coefficient = [&](float hertz) {
        return 1.f - std::exp(-static_cast<float>(TWO_PI) * hertz / static_cast<float>(sampleRate_));
    };
    const float low = coefficient(std::min(noise.highCut, 0.45f * static_cast<float>(sampleRate_)));
    const float high = noise.lowCut > 0.f ? coefficient(noise.lowCut) : 0.f;
    const Pan pan = PanOf(noise.pan);
    float lowPassed = 0.f;
    float rumble = 0.f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate_);
        // Two one-pole passes: a low-pass for the top, minus its own low-passed part for the bottom.
        lowPassed += low * (white(random) - lowPassed);
        rumble += high * (lowPassed - rumble);
        const float value = lowPassed - rumble;
        Mix(first + i, noise.amplitude * value * Envelope(t, noise.length, noise.attack, noise.decay, noise.release), pan);
    }
}

float SoundSynth::Render::Peak() const {
    float peak = 0.f;
    for (const float sample : samples_) peak = std::max(peak, std::abs(sample));
    return peak;
}

void SoundSynth::Render::operator()(const NormalizeStep& step) {
    const float loudest = Peak();
    if (loudest <= 0.f) return;
    const float scale = step.peak / loudest;
    for (float& sample : samples_) sample *= scale;
}
