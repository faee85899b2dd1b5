#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plonkaro {

// A sound held in memory as 16-bit signed stereo PCM, interleaved, at 44100 Hz.
struct Sound {
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    std::string name; // "music", "jingle", ...
    std::vector<std::int16_t> samples;

    double durationMs() const { return static_cast<double>(samples.size()) / kChannels * 1000.0 / kSampleRate; }
};

using SoundRef = std::shared_ptr<const Sound>;

// A playing sound, as play() returned it. Negative when nothing plays.
using Channel = int;
constexpr Channel kNoChannel = -1;

// The sound output. play() starts a sound at a position with a number of
// repeats after the first play (0: once, 20: 21 times in all) and gives
// the channel it plays on; stop() ends one channel, stopAll() every one.
class Audio {
public:
    virtual ~Audio() = default;
    virtual Channel play(const SoundRef& sound, double startMs, int loops) = 0;
    virtual void stop(Channel channel) = 0;
    virtual void stopAll() = 0;
};

} // namespace plonkaro
