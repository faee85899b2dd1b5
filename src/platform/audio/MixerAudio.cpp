#include "MixerAudio.h"

#include "PlayTiming.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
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

// The PCM of one way of playing a sound, in the form SDL_mixer plays.
// A play that starts inside the sound and repeats needs the whole sound
// in every round, continuing seamlessly from the start frame: such a chunk
// holds the frames from the start frame to the end followed by those before
// it, and the play is cut off where its last round reaches the end.
class MixerAudio::Chunk {
public:
    Chunk(SoundRef sound, std::size_t firstFrame, bool wraps)
        : sound_(std::move(sound)), firstFrame_(firstFrame), wraps_(wraps) {
        const auto& from = sound_->samples;
        const auto split = from.begin() + static_cast<std::ptrdiff_t>(firstFrame * Sound::kChannels);
        const auto end = from.begin() + static_cast<std::ptrdiff_t>(frameCount(*sound_) * Sound::kChannels);
        pcm_.assign(split, end);
        if (wraps_) pcm_.insert(pcm_.end(), from.begin(), split);
        const auto bytes = pcm_.size() * sizeof(std::int16_t);
        if (bytes > 0 && bytes <= std::numeric_limits<Uint32>::max()) {
            chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm_.data()), static_cast<Uint32>(bytes));
        }
    }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    // Mix_FreeChunk halts any track still playing the chunk; by the time a
    // chunk goes no track does. The PCM itself is ours, not SDL_mixer's.
    ~Chunk() {
        if (chunk_) Mix_FreeChunk(chunk_);
    }

    Mix_Chunk* get() const { return chunk_; }
    bool plays(const Sound* sound, std::size_t firstFrame, bool wraps) const {
        return sound_.get() == sound && firstFrame_ == firstFrame && wraps_ == wraps;
    }

private:
    SoundRef sound_;  // keeps the sound's identity unique while we compare by address
    std::size_t firstFrame_;
    bool wraps_;
    std::vector<std::int16_t> pcm_;
    Mix_Chunk* chunk_ = nullptr;
};

std::unique_ptr<Audio> MixerAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportNoSound("audio unavailable");
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        SDL_SetError("the mixer is open already");
        reportNoSound("cannot open the mixer");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // No format changes allowed: our PCM is exactly this, and SDL converts
    // for a device that wants something else.
    if (Mix_OpenAudioDevice(Sound::kSampleRate, AUDIO_S16SYS, Sound::kChannels, kDeviceBufferFrames,
                            nullptr, 0) != 0) {
        reportNoSound("cannot open the audio device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const int tracks = Mix_AllocateChannels(kTracks);
    if (tracks != kTracks) {
        reportNoSound("cannot allocate mixer channels");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<Audio>(new MixerAudio());
}

MixerAudio::MixerAudio() : tracks_(kTracks) {}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    tracks_.clear();  // frees the chunks while the mixer is still open
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Channel MixerAudio::play(const SoundRef& sound, double startMs, int loops) {
    if (!sound || frameCount(*sound) == 0) return kNoChannel;
    std::size_t first = startFrame(*sound, startMs);
    int repeats = repeatCount(loops);
    if (first == frameCount(*sound)) {
        // Started at the very end: the first round is empty.
        if (repeats == 0) return kNoChannel;
        first = 0;
        --repeats;
    }
    const bool wraps = first > 0 && repeats > 0;
    // A wrapping chunk plays past the play's end in its last round; the
    // mixer's time limit cuts it there (to within one device buffer).
    int limitMs = -1;
    if (wraps) {
        const double length = std::ceil(playLengthMs(*sound, startMs, loops));
        if (length < static_cast<double>(std::numeric_limits<int>::max())) limitMs = static_cast<int>(length);
    }

    releaseFinished();
    std::shared_ptr<Chunk> chunk = chunkFor(sound, first, wraps);
    if (!chunk->get()) return kNoChannel;
    const int track = Mix_PlayChannelTimed(-1, chunk->get(), repeats, limitMs);
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return kNoChannel;  // all tracks busy

    tracks_[static_cast<std::size_t>(track)] = Track{nextChannel_, std::move(chunk)};
    return nextChannel_++;
}

void MixerAudio::stop(Channel channel) {
    const int track = trackOf(channel);
    if (track < 0) return;
    Mix_HaltChannel(track);
    tracks_[static_cast<std::size_t>(track)] = Track{};
}

void MixerAudio::stopAll() {
    Mix_HaltChannel(-1);
    for (Track& t : tracks_) t = Track{};
}

bool MixerAudio::isPlaying(Channel channel) const {
    const int track = trackOf(channel);
    return track >= 0 && Mix_Playing(track) != 0;
}

void MixerAudio::releaseFinished() {
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i].chunk && Mix_Playing(static_cast<int>(i)) == 0) tracks_[i] = Track{};
    }
}

std::shared_ptr<MixerAudio::Chunk> MixerAudio::chunkFor(const SoundRef& sound, std::size_t firstFrame,
                                                        bool wraps) {
    for (const Track& t : tracks_) {
        if (t.chunk && t.chunk->plays(sound.get(), firstFrame, wraps)) return t.chunk;
    }
    return std::make_shared<Chunk>(sound, firstFrame, wraps);
}

int MixerAudio::trackOf(Channel channel) const {
    if (channel == kNoChannel) return -1;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i].channel == channel) return static_cast<int>(i);
    }
    return -1;
}

} // namespace plonkaro
