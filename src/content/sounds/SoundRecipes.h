#pragma once

#include <optional>

#include "content/sounds/SoundSynth.h"
#include "core/SoundNames.h"

/// The recipes behind the named sounds, by family. Each gives nothing for a name that is
/// not of its family. Levels inside a recipe only balance its parts: `GameSounds` sets
/// every sound's peak.
namespace SoundRecipes {
/// Clicks, tabs, sliders, outcomes, tallies, bells and the controller's plugs.
std::optional<SoundSynth> Interface(SoundNames name, int sampleRate);
/// The fanfares and stings: lap time, results, series, countdown, flags and the maker's mark.
std::optional<SoundSynth> Sting(SoundNames name, int sampleRate);
/// What a race makes: impacts, the dirt slide, the midget's engine and the crowd.
std::optional<SoundSynth> Race(SoundNames name, int sampleRate);
/// The stadium crowd: a murmur of voices with a few swells of cheering, as a loop.
SoundSynth Crowd(int sampleRate);
}  // namespace SoundRecipes
