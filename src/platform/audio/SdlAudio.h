#pragma once

#include "Sound.h"

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace plonkaro {

// The sound output on the platform's audio device, through SDL's own
// audio: a callback on SDL's audio thread mixes the tracks that play.
// The game's sounds are PCM already in the device's format, so nothing
// more than adding them up is needed.
//
// Channels handed out are numbers of plays, never reused, so stopping a
// channel whose sound has ended can never stop a later sound that happens
// to play on the same track. A track plays straight from the sound's own
// samples, which it keeps alive while it plays.
//
// Only one SdlAudio can be open at a time: it owns SDL's audio subsystem.
class SdlAudio final : public Audio {
public:
    static constexpr int kTracks = 16;  // sounds that can play at once

    // Opens the audio device. Null when there is none (or it is taken):
    // the program then runs silent, after one line on stderr.
    static std::unique_ptr<Audio> open();

    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() override;

    Channel play(const SoundRef& sound, double startMs, int loops) override;
    void stop(Channel channel) override;
    void stopAll() override;

    // Whether the play on this channel is still being heard.
    bool isPlaying(Channel channel) const;

private:
    // One play: from `position`, wrapping round to the sound's start, until
    // `framesLeft` frames have been heard.
    struct Track {
        Channel channel = kNoChannel;
        SoundRef sound;
        std::size_t position = 0;
        std::size_t framesLeft = 0;
    };

    SdlAudio();
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);
    void mix(std::int16_t* out, std::size_t frames);  // on the audio thread
    int trackOf(Channel channel) const;               // with the device locked

    // Keeps the audio thread away from the tracks while it lives.
    class Lock {
    public:
        explicit Lock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
        ~Lock() { SDL_UnlockAudioDevice(device_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SDL_AudioDeviceID device_;
    };

    SDL_AudioDeviceID device_ = 0;
    std::vector<Track> tracks_;
    std::vector<int> sum_;  // the audio thread's mixing space
    Channel nextChannel_ = 0;
};

} // namespace plonkaro
