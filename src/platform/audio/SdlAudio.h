#pragma once

#include "Sound.h"
#include "TrackMixer.h"

#include <SDL.h>

#include <memory>

namespace plonkaro {

// The sound output on the platform's audio device, through SDL's own
// audio: a callback on SDL's audio thread mixes the tracks that play.
// The game's sounds are PCM already in the device's format, so nothing
// more than adding them up is needed (TrackMixer).
//
// Channels handed out are numbers of plays, never reused, so stopping a
// channel whose sound has ended can never stop a later sound that happens
// to play on the same track. A track plays straight from the sound's own
// samples, which it keeps alive while it plays.
//
// Only one SdlAudio can be open at a time: it owns SDL's audio subsystem.
class SdlAudio final : public Audio {
public:
    static constexpr int kTracks = 16; // sounds that can play at once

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
    SdlAudio();
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);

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
    TrackMixer tracks_; // shared with the audio thread, under the device's lock
};

} // namespace plonkaro
