#pragma once

#include "platform/audio/Sound.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plonkaro::synth {

// A stereo mix being built at the sound's sample rate, kept as the sound's
// own 16-bit samples under one scale for all of them: a signal is added at
// that scale, and when a sum would leave the 16-bit range every sample and
// the scale are halved. So the mix never needs more memory than the
// finished sound (the music's is nearly two megabytes), and it keeps about
// 15 bits of precision for any mix louder than 1/4096 of full scale.
// A loop's mix wraps: what is written past its end lands at its start, so
// the notes that ring over the loop point carry on seamlessly into the
// next round. Otherwise it is cut off at the end.
class StereoMix {
public:
    StereoMix(std::size_t frames, bool loops);

    std::size_t frames() const { return samples_.size() / Sound::kChannels; }

    // Adds a mono signal from a frame on, placed between the speakers
    // (pan -1 left, 0 centre, +1 right) at equal loudness.
    void add(std::size_t at, const std::vector<float>& mono, double pan);

    // The finished sound, scaled so that its loudest sample reaches peak
    // (a fraction of full scale, below 1 so that nothing clips). The mix
    // hands over its samples and is empty afterwards.
    SoundRef toSound(std::string name, double peak) &&;

private:
    void addFrames(std::size_t frame, const float* from, std::size_t count, float toLeft, float toRight);
    void halve();

    std::vector<std::int16_t> samples_; // interleaved left, right: signal times scale_
    float scale_;
    bool loops_;
    // The samples anything was added to lie in touchedFirst_ .. touchedEnd_ - 1.
    std::size_t touchedFirst_ = SIZE_MAX, touchedEnd_ = 0;
};

// A component of a struck tone: a sine at ratio times the note's frequency
// that dies away exponentially from its strike.
struct Partial {
    double ratio;
    double amplitude;
    double decayMs; // time for the partial to fall to 1/e
};

// How a struck instrument sounds: its partials and how fast it is struck.
struct Timbre {
    std::vector<Partial> partials;
    double attackMs;
};

// A struck tone of at most lengthFrames, faded out over releaseMs at its
// end, or sooner where it has died away anyway.
std::vector<float> strike(const Timbre& timbre, double frequency, double amplitude, std::size_t lengthFrames,
                          double releaseMs);

// A soft bass drum: a sine that drops in pitch as it dies.
std::vector<float> kick(double amplitude);

// A burst of bright noise, as of a hi-hat or shaker; a larger decay and
// less brightness make a snare-like tap. The noise is the same on every run.
std::vector<float> noiseBurst(double amplitude, double decayMs, double brightness, std::uint32_t seed);

// Sums a tone into another, which grows to hold it; both start together.
void addInto(std::vector<float>& sum, const std::vector<float>& tone);

double midiToHz(int note);
std::size_t msToFrames(double ms);

} // namespace plonkaro::synth
