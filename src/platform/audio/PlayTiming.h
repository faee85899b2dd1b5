#pragma once

#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace plonkaro {

// How a play(sound, startMs, loops) is carried out, shared by every
// backend so that the recorded playing state agrees with what is heard.
// The start position is clamped to the sound (before its beginning is its
// beginning, past its end is its end) and a negative number of repeats is
// none.

inline std::size_t frameCount(const Sound& sound) { return sound.samples.size() / Sound::kChannels; }

// The first frame of the first round, rounded to the nearest frame.
inline std::size_t startFrame(const Sound& sound, double startMs) {
    const double frame = std::round(startMs * Sound::kSampleRate / 1000.0);
    const double last = static_cast<double>(frameCount(sound));
    if (!(frame > 0.0)) return 0; // NaN lands here too
    return frame >= last ? frameCount(sound) : static_cast<std::size_t>(frame);
}

inline int repeatCount(int loops) { return std::max(loops, 0); }

// How long the play sounds: the first round from its start frame, then
// every repeat in full.
inline double playLengthMs(const Sound& sound, double startMs, int loops) {
    const double rounds = static_cast<double>(repeatCount(loops)) + 1.0;
    const double frames =
        static_cast<double>(frameCount(sound)) * rounds - static_cast<double>(startFrame(sound, startMs));
    return frames * 1000.0 / Sound::kSampleRate;
}

} // namespace plonkaro
