#pragma once

#include "platform/audio/AudioClip.h"

/// The menus' three music loops, each sixteen bars in a style of its own, stereo, with a
/// little room around it:
///   1. "Sunny Straight": bright pop-rock in D major, 112 beats a minute, plucked
///      arpeggios, electric piano and then a reedy lead over a steady rock beat.
///   2. "Pit Lane Groove": a light funk in F major, 118 beats a minute, electric piano
///      stabs, a bouncing bass, claps and a bell melody.
///   3. "Clay Country": a quick country shuffle in G major, 140 beats a minute, boom-chick
///      bass and strums, a rolling banjo-like pluck and a fiddle-like lead.
/// Each loop is whole bars long, folds what rings past its end into its start and fades
/// its first and last few milliseconds, so it repeats, and gives way to the next, without
/// a click.
class MenuMusic {
public:
    static constexpr int COUNT = 3;
    static constexpr int BARS = 16;
    static constexpr int BEATS_PER_BAR = 4;
    static constexpr float PEAK = 0.28f;  ///< linear: leaves room for the screens' sounds on top

    /// Beats a minute of loop `index` (1..COUNT).
    static float BeatsPerMinute(int index);
    /// Length of loop `index`, in s.
    static float Length(int index) { return static_cast<float>(BARS * BEATS_PER_BAR) * 60.f / BeatsPerMinute(index); }
    /// Loop `index` (1..COUNT), or null for another index.
    static platform::AudioClipPtr Make(int index, int sampleRate);
};
