#pragma once

#include <functional>
#include <span>

namespace platform {

/// Shape of a sound made at run time rather than read from a clip.
struct AudioStreamFormat {
    int channels = 1;         ///< 1 or 2
    int sampleRate = 48'000;  ///< frames per second
    /// Frames per queued buffer; three are queued, so this sets the latency
    /// (1024 frames at 48 kHz: about 64 ms ahead of the ear).
    int bufferFrames = 1024;
};

/// Fills `samples` (interleaved frames of the stream's channels, -1..1) with
/// the next stretch of sound. Called on the game's thread, only while the
/// source is audible through a voice, so a virtual source costs nothing. It
/// must not start or stop sounds itself.
using AudioGenerator = std::function<void(std::span<float> samples)>;

/// A generator with its format, as a source holds it.
struct AudioStream {
    AudioStreamFormat format;
    AudioGenerator generator;
};

}  // namespace platform
