#pragma once

#include "Sound.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plonkaro {

// The tracks that play at once and their sum, with no device and no
// threads: SdlAudio feeds the device from it. Each play runs from its start
// frame, wrapping round to the sound's beginning for every repeat, until its
// first round and all its repeats have been heard (PlayTiming's rules),
// straight from the sound's own samples. Channels are numbers of plays,
// never reused.
class TrackMixer {
public:
    explicit TrackMixer(std::size_t tracks);

    // A new play on a free track; kNoChannel when there is nothing to play
    // or no track is free.
    Channel start(const SoundRef& sound, double startMs, int loops);
    void stop(Channel channel);
    void stopAll();
    bool isPlaying(Channel channel) const;

    // Adds up the next `frames` frames of every playing track into `out`
    // (interleaved stereo), clipped to 16 bits; silence where none plays.
    void mix(std::int16_t* out, std::size_t frames);

private:
    struct Track {
        Channel channel = kNoChannel;
        SoundRef sound;
        std::size_t position = 0;   // the next frame heard
        std::size_t framesLeft = 0; // until the play ends
    };
    int trackOf(Channel channel) const;

    std::vector<Track> tracks_;
    std::vector<int> sum_;
    Channel nextChannel_ = 0;
};

} // namespace plonkaro
