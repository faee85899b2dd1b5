#pragma once

#include "Sound.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace plonkaro {

// The sound output through SDL_mixer, on the platform's audio device.
//
// Channels handed out are numbers of plays, never reused, so stopping a
// channel whose sound has ended can never stop a later sound that SDL_mixer
// happens to mix on the same track. Each play's PCM lives in a chunk that
// stays alive while a track plays it and is freed once none does.
//
// Only one MixerAudio can be open at a time.
class MixerAudio final : public Audio {
public:
    static constexpr int kTracks = 16;  // sounds that can play at once

    // Opens the audio device. Null when there is none (or it is taken):
    // the program then runs silent, after one line on stderr.
    static std::unique_ptr<Audio> open();

    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;
    ~MixerAudio() override;

    Channel play(const SoundRef& sound, double startMs, int loops) override;
    void stop(Channel channel) override;
    void stopAll() override;

    // Whether the play on this channel is still being heard.
    bool isPlaying(Channel channel) const;

private:
    class Chunk;
    struct Track {
        Channel channel = kNoChannel;
        std::shared_ptr<Chunk> chunk;
    };

    MixerAudio();
    // Lets go of the chunks of tracks that have finished playing.
    void releaseFinished();
    std::shared_ptr<Chunk> chunkFor(const SoundRef& sound, std::size_t firstFrame, bool wraps);
    int trackOf(Channel channel) const;

    std::vector<Track> tracks_;
    Channel nextChannel_ = 0;
};

} // namespace plonkaro
