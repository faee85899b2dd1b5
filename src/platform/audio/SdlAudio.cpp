#include "SdlAudio.h"

#include "PlayTiming.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace plonkaro {

namespace {

// Small enough for a prompt start of a sound, large enough not to starve
// on a busy phone.
constexpr int kDeviceBufferFrames = 1024;

void reportNoSound(const char* what) {
    std::fprintf(stderr, "plonkaro: no sound, %s: %s\n", what, SDL_GetError());
}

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
    SDL_PauseAudioDevice(audio->device_, 0);  // devices open paused
    return audio;
}

SdlAudio::SdlAudio() : tracks_(kTracks) {}

SdlAudio::~SdlAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the audio thread to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int bytes) {
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * Sound::kChannels);
    std::fill(stream, stream + bytes, Uint8{0});
    static_cast<SdlAudio*>(self)->mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

void SdlAudio::mix(std::int16_t* out, std::size_t frames) {
    const std::size_t samples = frames * Sound::kChannels;
    sum_.assign(samples, 0);
    bool any = false;
    for (Track& t : tracks_) {
        if (t.framesLeft == 0 || !t.sound) continue;
        any = true;
        const std::vector<std::int16_t>& pcm = t.sound->samples;
        const std::size_t length = frameCount(*t.sound);
        std::size_t done = 0;
        while (done < frames && t.framesLeft > 0) {
            if (t.position >= length) t.position = 0;  // the next round
            const std::size_t run = std::min({frames - done, length - t.position, t.framesLeft});
            const std::int16_t* from = pcm.data() + t.position * Sound::kChannels;
            int* to = sum_.data() + done * Sound::kChannels;
            for (std::size_t i = 0; i < run * Sound::kChannels; ++i) to[i] += from[i];
            done += run;
            t.position += run;
            t.framesLeft -= run;
        }
    }
    if (!any) return;
    constexpr int kLow = std::numeric_limits<std::int16_t>::min(), kHigh = std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], kLow, kHigh));
}

Channel SdlAudio::play(const SoundRef& sound, double startMs, int loops) {
    if (!sound || frameCount(*sound) == 0) return kNoChannel;
    const std::size_t first = startFrame(*sound, startMs);
    // The first round from the start frame, then every repeat in full.
    const std::size_t frames =
        frameCount(*sound) * (static_cast<std::size_t>(repeatCount(loops)) + 1) - first;
    if (frames == 0) return kNoChannel;  // started at the very end, and no repeats

    SoundRef released;  // a finished track's sound is let go of outside the lock
    Channel channel = kNoChannel;
    {
        const Lock lock(device_);
        const auto free = std::find_if(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.framesLeft == 0; });
        if (free == tracks_.end()) return kNoChannel;  // all tracks busy
        released = std::move(free->sound);
        channel = nextChannel_++;
        *free = Track{channel, sound, first, frames};
    }
    return channel;
}

void SdlAudio::stop(Channel channel) {
    SoundRef released;
    const Lock lock(device_);
    const int track = trackOf(channel);
    if (track < 0) return;
    released = std::move(tracks_[static_cast<std::size_t>(track)].sound);
    tracks_[static_cast<std::size_t>(track)] = Track{};
}

void SdlAudio::stopAll() {
    std::vector<SoundRef> released;
    const Lock lock(device_);
    for (Track& t : tracks_) {
        if (t.sound) released.push_back(std::move(t.sound));
        t = Track{};
    }
}

bool SdlAudio::isPlaying(Channel channel) const {
    const Lock lock(device_);
    const int track = trackOf(channel);
    return track >= 0 && tracks_[static_cast<std::size_t>(track)].framesLeft > 0;
}

int SdlAudio::trackOf(Channel channel) const {
    if (channel == kNoChannel) return -1;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i].channel == channel) return static_cast<int>(i);
    }
    return -1;
}

} // namespace plonkaro
