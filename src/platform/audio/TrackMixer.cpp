/*
 * Mixes plays of sounds into one stereo stream by adding their samples. start() puts a play on a
 * track whose framesLeft is 0, and mix() moves each busy track on until framesLeft runs out, which
 * frees the track for another play. Nothing here locks, so callers on different threads have to
 * take turns.
 */
#include "TrackMixer.h"

#include "PlayTiming.h"

#include <algorithm>
#include <limits>

namespace plonkaro {

TrackMixer::TrackMixer(std::size_t tracks) : tracks_(tracks) {}

Channel TrackMixer::start(const SoundRef& sound, double startMs, int loops) {
    if (!sound || frameCount(*sound) == 0) return kNoChannel;
    // With 1000 frames, first at 200 and a repeat count of 2, the play lasts 1000 * 3 - 200 = 2800
    // frames.
    const std::size_t first = startFrame(*sound, startMs);
    // The first round from the start frame, then every repeat in full.
    const std::size_t frames = frameCount(*sound) * (static_cast<std::size_t>(repeatCount(loops)) + 1) - first;
    if (frames == 0) return kNoChannel; // started at the very end, with no repeats
    const auto free = std::find_if(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.framesLeft == 0; });
    if (free == tracks_.end()) return kNoChannel; // all tracks busy
    const Channel channel = nextChannel_++;
    *free = Track{channel, sound, first, frames};
    return channel;
}

void TrackMixer::stop(Channel channel) {
    const int track = trackOf(channel);
    // A finished play keeps its number until its track is reused, so a late stop() only clears
    // that track.
    if (track >= 0) tracks_[static_cast<std::size_t>(track)] = Track{};
}

void TrackMixer::stopAll() {
    for (Track& t : tracks_) t = Track{};
}

bool TrackMixer::isPlaying(Channel channel) const {
    const int track = trackOf(channel);
    return track >= 0 && tracks_[static_cast<std::size_t>(track)].framesLeft > 0;
}

void TrackMixer::mix(std::int16_t* out, std::size_t frames) {
    const std::size_t samples = frames * Sound::kChannels;
    // int sums leave room beyond 16 bits: 30000 + 10000 - 20000 comes out as 20000, because
    // clipping waits until the tracks are all in.
    sum_.assign(samples, 0);
    for (Track& t : tracks_) {
        if (t.framesLeft == 0 || !t.sound) continue;
        const std::vector<std::int16_t>& pcm = t.sound->samples;
        const std::size_t length = frameCount(*t.sound);
        std::size_t done = 0;
        while (done < frames && t.framesLeft > 0) {
            if (t.position >= length) t.position = 0; // the next round
            // A run ends with the block, the sound or the play, whichever is first: at frame 900
            // of 1000 with repeats left, a 256-frame block takes 100 frames, then 156 from the
            // beginning.
            const std::size_t run = std::min({frames - done, length - t.position, t.framesLeft});
            const std::int16_t* from = pcm.data() + t.position * Sound::kChannels;
            int* to = sum_.data() + done * Sound::kChannels;
            for (std::size_t i = 0; i < run * Sound::kChannels; ++i) to[i] += from[i];
            done += run;
            t.position += run;
            t.framesLeft -= run;
        }
    }
    constexpr int kLow = std::numeric_limits<std::int16_t>::min(), kHigh = std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], kLow, kHigh));
}

int TrackMixer::trackOf(Channel channel) const {
    // Free tracks hold kNoChannel too and would match.
    if (channel == kNoChannel) return -1;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i].channel == channel) return static_cast<int>(i);
    }
    return -1;
}

} // namespace plonkaro
