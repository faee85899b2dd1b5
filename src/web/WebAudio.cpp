/*
 * Plays sounds through the page's script, which knows them by two numbers: a buffer id for a
 * sound's PCM and a channel for one play of it. A play looks up the buffer id, handing over the
 * PCM if the sound is new, then sends start and length in milliseconds.
 */
#include "WebAudio.h"

#include "platform/audio/PlayTiming.h"

#include <emscripten.h>

namespace plonkaro {

namespace {

// HEAP16 is indexed by 16-bit samples, not bytes, hence the shift: address 4096 is index 2048.
// Each frame takes two samples.
EM_JS(void, plonkaro_js_sound_buffer, (int id, const std::int16_t* pcm, int frames, int rate),
      { Module.plonkaroSound.buffer(id, HEAP16.subarray(pcm >> 1, (pcm >> 1) + frames * 2), frames, rate); });
EM_JS(void, plonkaro_js_sound_play, (int id, int channel, double startMs, double lengthMs, int loops),
      { Module.plonkaroSound.play(id, channel, startMs, lengthMs, loops); });
EM_JS(void, plonkaro_js_sound_stop, (int channel), { Module.plonkaroSound.stop(channel); });
EM_JS(void, plonkaro_js_sound_stop_all, (), { Module.plonkaroSound.stopAll(); });
EM_JS(void, plonkaro_js_sound_forget, (), { Module.plonkaroSound.forget(); });

} // namespace

WebAudio::WebAudio() = default;

// A later WebAudio numbers its buffers from 0 again, so the page must drop the old ones.
WebAudio::~WebAudio() {
    plonkaro_js_sound_stop_all();
    plonkaro_js_sound_forget();
}

Channel WebAudio::play(const SoundRef& sound, double startMs, int loops) {
    if (!sound || frameCount(*sound) == 0) return kNoChannel;
    const double first = static_cast<double>(startFrame(*sound, startMs)) * 1000.0 / Sound::kSampleRate;
    const double length = playLengthMs(*sound, startMs, loops);
    if (length <= 0) return kNoChannel;
    const Channel channel = nextChannel_++;
    plonkaro_js_sound_play(bufferOf(sound), channel, first, length, repeatCount(loops));
    return channel;
}

void WebAudio::stop(Channel channel) {
    if (channel != kNoChannel) plonkaro_js_sound_stop(channel);
}

void WebAudio::stopAll() { plonkaro_js_sound_stop_all(); }

int WebAudio::bufferOf(const SoundRef& sound) {
    // The index is the id the page knows, so entries must keep their places.
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        if (buffers_[i].get() == sound.get()) return static_cast<int>(i);
    }
    const int id = static_cast<int>(buffers_.size());
    buffers_.push_back(sound);
    plonkaro_js_sound_buffer(id, sound->samples.data(), static_cast<int>(frameCount(*sound)), Sound::kSampleRate);
    return id;
}

} // namespace plonkaro
