#pragma once

// Private to the audio library: one sound that a source plays, its main one
// or a one-shot, as the device tracks it.

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/VoiceParams.h"

namespace platform {

class AudioSource;

struct AudioPlayback {
    AudioSource* source = nullptr;
    AudioClipPtr clip;
    std::shared_ptr<AudioStream> stream;  ///< instead of a clip
    double time = 0.0;                    ///< s into the clip, or since the stream started
    float volumeScale = 1.f;
    float pitchScale = 1.f;
    bool oneShot = false;
    bool playing = false;
    bool paused = false;
    bool fresh = false;          ///< started during this frame: its time starts advancing next frame
    bool seek = false;           ///< time was set by hand: a voice must jump to it
    int voice = -1;              ///< index into the device's voices, or -1 while virtual
    std::uint64_t sequence = 0;  ///< order of starting, which breaks ties between equals
    VoiceParams params;

    bool Wants() const { return playing && !paused; }
    bool Loops() const;
    double Length() const { return clip ? clip->Length() : 0.0; }
};

}  // namespace platform
