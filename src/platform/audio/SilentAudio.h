#pragma once

#include "Sound.h"

namespace plonkaro {

// The sound output of a program without a sound device: nothing is heard,
// but every play gets a channel of its own, so callers never need to know.
class SilentAudio final : public Audio {
public:
    Channel play(const SoundRef& sound, double startMs, int loops) override;
    void stop(Channel) override {}
    void stopAll() override {}

private:
    Channel next_ = 0;
};

} // namespace plonkaro
