#pragma once

#include "platform/audio/Sound.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace plonkaro::test_support {

// A quiet 440 Hz tone of the given length, so a backend has real PCM to play.
inline SoundRef toneOf(std::string name, double ms) {
    auto sound = std::make_shared<Sound>();
    sound->name = std::move(name);
    const auto frames = static_cast<std::size_t>(std::lround(ms * Sound::kSampleRate / 1000.0));
    sound->samples.resize(frames * Sound::kChannels);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / Sound::kSampleRate;
        const auto v = static_cast<std::int16_t>(3000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * t));
        sound->samples[2 * i] = v;
        sound->samples[2 * i + 1] = v;
    }
    return sound;
}

} // namespace plonkaro::test_support
