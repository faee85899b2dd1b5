#include "SdlAudio.h"

#include <cstdio>

namespace plonkaro {

namespace {

// Small enough for a prompt start of a sound, large enough not to starve
// on a busy phone.
constexpr int kDeviceBufferFrames = 1024;

void reportNoSound(const char* what) { std::fprintf(stderr, "plonkaro: no sound, %s: %s\n", what, SDL_GetError()); }

} // namespace

std::unique_ptr<Audio> SdlAudio::open() {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        SDL_SetError("the audio is open already");
        reportNoSound("cannot open the audio device");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportNoSound("audio unavailable");
        return nullptr;
    }
    // Asked for exactly the format of our PCM and allowed no changes: SDL
    // converts for a device that wants something else.
    SDL_AudioSpec wanted{};
    wanted.freq = Sound::kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Sound::kChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = &SdlAudio::fill;
    // Made before the device, which is handed it; it gives the subsystem
    // back when it goes, opened or not.
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    wanted.userdata = audio.get();
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (audio->device_ == 0) {
        reportNoSound("cannot open the audio device");
        return nullptr;
    }
    SDL_PauseAudioDevice(audio->device_, 0); // devices open paused
    return audio;
}

SdlAudio::SdlAudio() : tracks_(kTracks) {}

SdlAudio::~SdlAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_); // waits for the audio thread to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int bytes) {
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * Sound::kChannels);
    // SDL holds the device's lock while it asks for sound.
    static_cast<SdlAudio*>(self)->tracks_.mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

Channel SdlAudio::play(const SoundRef& sound, double startMs, int loops) {
    const Lock lock(device_);
    return tracks_.start(sound, startMs, loops);
}

void SdlAudio::stop(Channel channel) {
    const Lock lock(device_);
    tracks_.stop(channel);
}

void SdlAudio::stopAll() {
    const Lock lock(device_);
    tracks_.stopAll();
}

bool SdlAudio::isPlaying(Channel channel) const {
    const Lock lock(device_);
    return tracks_.isPlaying(channel);
}

} // namespace plonkaro
