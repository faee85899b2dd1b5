#pragma once

#include "platform/audio/Sound.h"

#include <vector>

namespace plonkaro {

// The sound output through the browser's Web Audio (web/shell/page.js).
//
// Each sound's PCM is handed to the page once, as an audio buffer. Until
// the browser lets the page make sound (its first touch, click or key),
// plays are remembered with the time they were asked for; when sound is
// allowed, those still going on start where they would be by then, so the
// music that should be playing is heard and nothing plays twice.
// Channels are numbers of plays, never reused.
class WebAudio final : public Audio {
public:
    WebAudio();
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    Channel play(const SoundRef& sound, double startMs, int loops) override;
    void stop(Channel channel) override;
    void stopAll() override;

private:
    int bufferOf(const SoundRef& sound);

    // Sounds handed to the page, by buffer number; holding them keeps each
    // sound's address unique while it is compared.
    std::vector<SoundRef> buffers_;
    Channel nextChannel_ = 0;
};

} // namespace plonkaro
