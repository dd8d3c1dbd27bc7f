#pragma once

#include "platform/audio/AudioClip.h"

/// The menus' music: eight bars in D major over a I-vi-IV-V progression, with a soft pad,
/// a plucked arpeggio, a round bass and a light kick and hat. Stereo. The last bar lets
/// everything ring out before the end, so the loop starts again without a seam.
class MenuMusic {
public:
    static constexpr float BEATS_PER_MINUTE = 100.f;
    static constexpr int BARS = 8;
    static constexpr int BEATS_PER_BAR = 4;
    static constexpr float PEAK = 0.45f;  ///< linear: leaves room for the screens' sounds on top

    /// Length of the loop, in s.
    static float Length() { return BARS * BEATS_PER_BAR * 60.f / BEATS_PER_MINUTE; }
    static platform::AudioClipPtr Make(int sampleRate);
};
