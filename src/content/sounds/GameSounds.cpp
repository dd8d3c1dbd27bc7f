/*
 * Turns each described SoundNames value into a clip and registers it as a group of the same name.
 * Make asks the music first, then the interface, sting and race recipes, and the first that knows
 * the name wins. Register also gathers the music clips along the way and adds them as one playlist
 * at the end.
 */
#include "content/sounds/GameSounds.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <string>
#include <vector>

#include "content/sounds/MenuMusic.h"
#include "content/sounds/SoundRecipes.h"
#include "core/AudioManager.h"
#include "core/util/EnumHelpers.h"
#include "platform/audio/SoundGroupRegistry.h"

using VOQ::Util::Helpers::EnumHelpers;

namespace {

// Zero doubles as "not music", which is why the callers test for a value above zero.
int MusicIndex(SoundNames name) {
    switch (name) {
        case SoundNames::MenuMusic1:
            return 1;
        case SoundNames::MenuMusic2:
            return 2;
        case SoundNames::MenuMusic3:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

bool GameSounds::IsLoop(SoundNames name) {
    return MusicIndex(name) > 0 || name == SoundNames::crowd || name == SoundNames::skidlong || name == SoundNames::engineloopMidget;
}

float GameSounds::PeakOf(SoundNames name) {
    switch (name) {
        // Comes to 0.6 * 0.32 = 0.192.
        case SoundNames::slider:
        case SoundNames::pointsupdate:
            return 0.6f * INTERFACE_PEAK;  // heard many times in a row
        case SoundNames::hitcar:
        case SoundNames::hitwall:
        case SoundNames::crowd:  // played at a third of full volume at most
            return RACE_PEAK;
        case SoundNames::skidlong:
        case SoundNames::engineloopMidget:
            return 0.8f * RACE_PEAK;
        case SoundNames::newlaptime:
        case SoundNames::raceresults:
        case SoundNames::seriesname:
        case SoundNames::startRace321:
        case SoundNames::USA:
        case SoundNames::Aus:
        case SoundNames::VOQ_01A:
            return STING_PEAK;
        default:
            return MusicIndex(name) > 0 ? MenuMusic::PEAK : INTERFACE_PEAK;
    }
}

platform::AudioClipPtr GameSounds::Make(SoundNames name, int sampleRate) {
    if (const int music = MusicIndex(name)) return MenuMusic::Make(music, sampleRate);
    std::optional<SoundSynth> synth = SoundRecipes::Interface(name, sampleRate);
    if (!synth) synth = SoundRecipes::Sting(name, sampleRate);
    if (!synth) synth = SoundRecipes::Race(name, sampleRate);
    // A name without a recipe, or one with no frames, gives null, and Register then adds no group
    // for it.
    if (!synth || synth->Frames() == 0) return nullptr;
    // Levels inside a recipe therefore set only the balance between its parts; the final peak
    // comes from PeakOf.
    synth->Normalize(PeakOf(name));
    return synth->ToClip(EnumHelpers::Name(name));
}

void GameSounds::Register(platform::SoundGroupRegistry& registry, int sampleRate) {
    std::vector<platform::AudioClipPtr> music;
    // Visits the enumerators in the order they are described, so the playlist follows that order
    // too.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<SoundNames>>([&](auto entry) {
        platform::AudioClipPtr clip = Make(entry.value, sampleRate);
        // Leaves the lambda for this value only; the loop goes on with the next.
        if (!clip) return;
        if (MusicIndex(entry.value) > 0) music.push_back(clip);
        platform::SoundGroup group{.name = entry.name, .clips = {clip}};
        // One-shots vary a touch so that repeats do not sound mechanical; loops never.
        if (!IsLoop(entry.value)) group.pitchVariation = 0.02f;
        registry.Add(std::move(group));
    });
    // Must come after the loop, which fills the vector that is moved away here.
    registry.Add(platform::SoundGroup{.name = std::string(AudioManager::ROOM_MUSIC_PLAYLIST_NAME), .clips = std::move(music)});
}
