#pragma once

#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

/// RIFF wave files: reads 16-bit integer or 32-bit float PCM, mono or stereo;
/// writes 32-bit float, so that a recording keeps the mix's exact levels.
class WavFile {
public:
    /// The clip, named after the file, or null with `error` saying what is wrong.
    static AudioClipPtr Read(const std::string& path, std::string* error = nullptr);
    /// `samples` holds interleaved frames of `channels` values. False when the file cannot be written.
    static bool Write(const std::string& path, std::span<const float> samples, int channels, int sampleRate);
};

}  // namespace platform
