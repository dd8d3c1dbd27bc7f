#include "content/sounds/GameSounds.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <cmath>
#include <initializer_list>
#include <string>

#include "content/sounds/MenuMusic.h"
#include "content/sounds/SoundSynth.h"
#include "core/AudioManager.h"
#include "core/util/EnumHelpers.h"
#include "platform/audio/SoundGroupRegistry.h"

using VOQ::Util::Helpers::EnumHelpers;

namespace {

float Pitch(int note) {
    return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f);
}

/// Notes one after another, `step` s apart, each ringing for `ring` s.
void Sequence(SoundSynth& synth, std::initializer_list<int> notes, float step, float ring, SynthWave wave, float amplitude = 0.3f) {
    float at = 0.f;
    for (const int note : notes) {
        synth.Add(SynthNote{.start = at,
                            .length = ring,
                            .hertz = Pitch(note),
                            .amplitude = amplitude,
                            .wave = wave,
                            .attack = 0.004f,
                            .decay = ring * 0.6f,
                            .release = ring * 0.5f});
        at += step;
    }
}

/// Notes struck together.
void Chord(SoundSynth& synth, float start, std::initializer_list<int> notes, float ring, SynthWave wave, float amplitude = 0.25f) {
    for (const int note : notes)
        synth.Add(SynthNote{.start = start,
                            .length = ring,
                            .hertz = Pitch(note),
                            .amplitude = amplitude,
                            .wave = wave,
                            .attack = 0.006f,
                            .decay = ring * 0.7f,
                            .release = ring * 0.6f});
}

void Tick(SoundSynth& synth, float start, float hertz, float length) {
    synth.Add(SynthNote{.start = start,
                        .length = length,
                        .hertz = hertz,
                        .amplitude = 0.3f,
                        .attack = 0.0008f,
                        .decay = length * 0.4f,
                        .release = length * 0.5f});
    synth.Add(SynthNoise{.start = start,
                         .length = length * 0.5f,
                         .amplitude = 0.12f,
                         .lowCut = 2000.f,
                         .highCut = 9000.f,
                         .attack = 0.0005f,
                         .decay = length * 0.2f,
                         .release = length * 0.3f,
                         .seed = 7});
}

void Blip(SoundSynth& synth, float from, float to, float length) {
    synth.Add(SynthNote{.start = 0.f,
                        .length = length,
                        .hertz = from,
                        .endHertz = to,
                        .amplitude = 0.3f,
                        .wave = SynthWave::Triangle,
                        .attack = 0.003f,
                        .decay = length * 0.8f,
                        .release = length * 0.4f});
}

SoundSynth Recipe(SoundNames name, int rate) {
    switch (name) {
        case SoundNames::click: {
            SoundSynth synth(0.06f, rate);
            Tick(synth, 0.f, 2200.f, 0.02f);
            return synth;
        }
        case SoundNames::slider: {
            SoundSynth synth(0.03f, rate);
            Tick(synth, 0.f, 3000.f, 0.008f);
            return synth;
        }
        case SoundNames::tabChange:
        case SoundNames::leaderboardtabs: {
            SoundSynth synth(0.1f, rate);
            Tick(synth, 0.f, name == SoundNames::tabChange ? 1500.f : 1250.f, 0.03f);
            Tick(synth, 0.035f, name == SoundNames::tabChange ? 1900.f : 1600.f, 0.03f);
            return synth;
        }
        case SoundNames::select: {
            SoundSynth synth(0.2f, rate);
            Sequence(synth, {81, 88}, 0.05f, 0.08f, SynthWave::Triangle);
            return synth;
        }
        case SoundNames::close: {
            SoundSynth synth(0.2f, rate);
            Sequence(synth, {86, 79}, 0.05f, 0.08f, SynthWave::Triangle);
            return synth;
        }
        case SoundNames::error: {
            SoundSynth synth(0.4f, rate);
            Sequence(synth, {64, 60}, 0.13f, 0.12f, SynthWave::Triangle, 0.32f);
            Sequence(synth, {65, 61}, 0.13f, 0.12f, SynthWave::Sine, 0.08f);
            return synth;
        }
        case SoundNames::success: {
            SoundSynth synth(0.9f, rate);
            Sequence(synth, {72, 76, 79, 84}, 0.07f, 0.4f, SynthWave::Bell, 0.22f);
            return synth;
        }
        case SoundNames::snap: {
            SoundSynth synth(0.08f, rate);
            synth.Add(SynthNoise{.length = 0.01f,
                                 .amplitude = 0.4f,
                                 .lowCut = 1200.f,
                                 .highCut = 7000.f,
                                 .attack = 0.0005f,
                                 .decay = 0.006f,
                                 .release = 0.01f,
                                 .seed = 3});
            Tick(synth, 0.f, 1800.f, 0.015f);
            return synth;
        }
        case SoundNames::multiplayerBell01: {
            SoundSynth synth(1.2f, rate);
            Chord(synth, 0.f, {81}, 0.8f, SynthWave::Bell, 0.3f);
            return synth;
        }
        case SoundNames::multiplayerBell02: {
            SoundSynth synth(1.3f, rate);
            Sequence(synth, {86, 81}, 0.14f, 0.8f, SynthWave::Bell, 0.26f);
            return synth;
        }
        case SoundNames::MPleftroom: {
            SoundSynth synth(1.0f, rate);
            Sequence(synth, {79, 74, 67}, 0.12f, 0.5f, SynthWave::Bell, 0.22f);
            return synth;
        }
        case SoundNames::ConnectController: {
            SoundSynth synth(0.35f, rate);
            Blip(synth, 520.f, 1040.f, 0.16f);
            return synth;
        }
        case SoundNames::DisconnectController: {
            SoundSynth synth(0.35f, rate);
            Blip(synth, 1040.f, 520.f, 0.16f);
            return synth;
        }
        case SoundNames::newlaptime: {
            SoundSynth synth(0.8f, rate);
            Sequence(synth, {79, 83, 86}, 0.08f, 0.35f, SynthWave::Bell, 0.24f);
            return synth;
        }
        case SoundNames::pointsupdate:
        case SoundNames::statsupdate: {
            SoundSynth synth(0.25f, rate);
            const int base = name == SoundNames::pointsupdate ? 84 : 79;
            Sequence(synth, {base, base + 4, base + 7}, 0.04f, 0.06f, SynthWave::Pluck, 0.26f);
            return synth;
        }
        case SoundNames::raceresults: {
            SoundSynth synth(1.6f, rate, 2);
            Sequence(synth, {67, 72}, 0.12f, 0.2f, SynthWave::Pluck, 0.25f);
            Chord(synth, 0.26f, {64, 67, 72, 76}, 1.0f, SynthWave::Triangle, 0.14f);
            Chord(synth, 0.26f, {84}, 0.9f, SynthWave::Bell, 0.12f);
            return synth;
        }
        case SoundNames::startRace321: {
            SoundSynth synth(0.3f, rate);
            synth.Add(SynthNote{
                .length = 0.15f, .hertz = Pitch(76), .amplitude = 0.3f, .wave = SynthWave::Triangle, .attack = 0.004f, .release = 0.05f});
            return synth;
        }
        case SoundNames::seriesname: {
            SoundSynth synth(1.2f, rate, 2);
            synth.Add(SynthNoise{.length = 0.35f,
                                 .amplitude = 0.18f,
                                 .lowCut = 800.f,
                                 .highCut = 5000.f,
                                 .attack = 0.25f,
                                 .release = 0.15f,
                                 .pan = -0.3f,
                                 .seed = 11});
            Chord(synth, 0.35f, {62, 69, 74, 78}, 0.7f, SynthWave::Triangle, 0.13f);
            return synth;
        }
        case SoundNames::yellowPin: {
            SoundSynth synth(0.3f, rate);
            Sequence(synth, {88}, 0.f, 0.12f, SynthWave::Pluck);
            return synth;
        }
        case SoundNames::tearoff: {
            SoundSynth synth(0.3f, rate);
            synth.Add(SynthNoise{
                .length = 0.18f, .amplitude = 0.35f, .lowCut = 1500.f, .highCut = 6000.f, .attack = 0.01f, .release = 0.05f, .seed = 5});
            return synth;
        }
        case SoundNames::high_06: {
            SoundSynth synth(0.8f, rate);
            Chord(synth, 0.f, {93}, 0.5f, SynthWave::Bell, 0.25f);
            return synth;
        }
        case SoundNames::VOQ_01A:
        case SoundNames::Aus:
        case SoundNames::USA: {
            // Short stings for the maker's mark and the two series flags.
            SoundSynth synth(1.0f, rate, 2);
            const int root = name == SoundNames::VOQ_01A ? 62 : name == SoundNames::Aus ? 65 : 60;
            Sequence(synth, {root, root + 7}, 0.1f, 0.25f, SynthWave::Pluck, 0.24f);
            Chord(synth, 0.2f, {root + 12, root + 16, root + 19}, 0.6f, SynthWave::Triangle, 0.12f);
            return synth;
        }
        case SoundNames::hitcar:
        case SoundNames::hitwall: {
            SoundSynth synth(0.35f, rate);
            const bool wall = name == SoundNames::hitwall;
            synth.Add(SynthNote{.length = 0.08f,
                                .hertz = wall ? 90.f : 140.f,
                                .endHertz = wall ? 50.f : 80.f,
                                .amplitude = 0.4f,
                                .attack = 0.001f,
                                .decay = 0.06f,
                                .release = 0.06f});
            synth.Add(SynthNoise{.length = 0.12f,
                                 .amplitude = 0.3f,
                                 .lowCut = wall ? 150.f : 400.f,
                                 .highCut = wall ? 2500.f : 4000.f,
                                 .attack = 0.001f,
                                 .decay = 0.05f,
                                 .release = 0.08f,
                                 .seed = wall ? 13u : 17u});
            return synth;
        }
        case SoundNames::skidlong: {
            SoundSynth synth(1.5f, rate);
            synth.Add(SynthNoise{
                .length = 1.3f, .amplitude = 0.25f, .lowCut = 600.f, .highCut = 3000.f, .attack = 0.08f, .release = 0.2f, .seed = 19});
            return synth;
        }
        case SoundNames::crowd: {
            SoundSynth synth(3.f, rate, 2);
            for (int voice = 0; voice < 6; ++voice)
                synth.Add(SynthNoise{.start = 0.2f * static_cast<float>(voice),
                                     .length = 2.2f,
                                     .amplitude = 0.12f,
                                     .lowCut = 300.f,
                                     .highCut = 2500.f,
                                     .attack = 0.4f,
                                     .release = 0.4f,
                                     .pan = voice % 2 ? 0.5f : -0.5f,
                                     .seed = static_cast<std::uint32_t>(23 + voice)});
            return synth;
        }
        case SoundNames::engineloopMidget: {
            // Exactly whole cycles of 60 Hz, so the loop closes without a click.
            SoundSynth synth(1.f, rate);
            for (const int harmonic : {1, 2, 3, 4, 6})
                synth.Add(SynthNote{.length = 1.f,
                                    .hertz = 60.f * static_cast<float>(harmonic),
                                    .amplitude = 0.3f / static_cast<float>(harmonic),
                                    .attack = 0.f,
                                    .release = 0.f});
            return synth;
        }
        case SoundNames::MenuMusic1:
        case SoundNames::MenuMusic2:
        case SoundNames::MenuMusic3:
            break;
    }
    return SoundSynth(0.f, rate);
}

}  // namespace

platform::AudioClipPtr GameSounds::Make(SoundNames name, int sampleRate) {
    if (name == SoundNames::MenuMusic1) return MenuMusic::Make(sampleRate);
    SoundSynth synth = Recipe(name, sampleRate);
    if (synth.Frames() == 0) return nullptr;
    synth.Normalize(PEAK);
    return synth.ToClip(EnumHelpers::Name(name));
}

void GameSounds::Register(platform::SoundGroupRegistry& registry, int sampleRate) {
    platform::AudioClipPtr music;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<SoundNames>>([&](auto entry) {
        platform::AudioClipPtr clip = Make(entry.value, sampleRate);
        if (!clip) return;
        if (entry.value == SoundNames::MenuMusic1) music = clip;
        platform::SoundGroup group{.name = entry.name, .clips = {clip}};
        // Screen sounds vary a touch so that repeats do not sound mechanical; music never.
        if (entry.value != SoundNames::MenuMusic1) group.pitchVariation = 0.02f;
        registry.Add(std::move(group));
    });
    registry.Add(platform::SoundGroup{.name = std::string(AudioManager::ROOM_MUSIC_PLAYLIST_NAME), .clips = {music}});
}
