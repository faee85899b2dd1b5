#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plonkaro::synth {

namespace {

constexpr double kRate = Sound::kSampleRate;

// 80 dB below where a partial starts: under the noise floor of 16-bit
// sound for any note that is not itself at full scale, so no longer worth
// computing.
constexpr double kInaudible = 1e-4;

// Smooth fade from 0 to 1 over n frames (3x^2 - 2x^3, flat at both ends),
// so no strike or ending starts with a jump.
double fadeIn(std::size_t i, std::size_t n) {
    if (i >= n) return 1.0;
    const double x = (static_cast<double>(i) + 0.5) / static_cast<double>(n);
    return x * x * (3.0 - 2.0 * x);
}

// Whether the sample rate can carry the partial of a note; one above half
// of it would fold back as a wrong, lower tone.
bool carried(const Partial& p, double frequency) { return p.ratio * frequency < kRate / 2.0; }

std::size_t audibleFrames(const Partial& p) {
    const double frames = p.decayMs * std::log(std::abs(p.amplitude) / kInaudible) * kRate / 1000.0;
    return frames > 0.0 ? static_cast<std::size_t>(frames) : 0;
}

// into[k] += gain * from[k]. Four at a time, all loads before the stores,
// so that the compiler may use vector instructions even without knowing
// that the two do not overlap (they never do).
void mixInto(float* into, const float* from, std::size_t count, float gain) {
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const float f0 = from[k], f1 = from[k + 1], f2 = from[k + 2], f3 = from[k + 3];
        const float i0 = into[k], i1 = into[k + 1], i2 = into[k + 2], i3 = into[k + 3];
        into[k] = i0 + gain * f0;
        into[k + 1] = i1 + gain * f1;
        into[k + 2] = i2 + gain * f2;
        into[k + 3] = i3 + gain * f3;
    }
    for (; k < count; ++k) into[k] += gain * from[k];
}

void shapeEnds(std::vector<float>& tone, double attackMs, double releaseMs) {
    const std::size_t attack = std::min(msToFrames(attackMs), tone.size());
    for (std::size_t i = 0; i < attack; ++i) tone[i] *= static_cast<float>(fadeIn(i, attack));
    const std::size_t release = std::min(msToFrames(releaseMs), tone.size());
    for (std::size_t i = 0; i < release; ++i) tone[tone.size() - 1 - i] *= static_cast<float>(fadeIn(i, release));
}

} // namespace

void addInto(std::vector<float>& sum, const std::vector<float>& tone) {
    if (sum.size() < tone.size()) sum.resize(tone.size(), 0.0f);
    mixInto(sum.data(), tone.data(), tone.size(), 1.0f);
}

double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

std::size_t msToFrames(double ms) { return static_cast<std::size_t>(std::lround(std::max(ms, 0.0) * kRate / 1000.0)); }

namespace {

// Where a mix's scale starts: a signal of 1/4096 at full scale, so that a
// quiet mix keeps its precision too. Louder sums halve it as they come.
constexpr float kStartScale = 32767.0f * 4096.0f;

// Rounds half away from zero by hand, without a branch on the sign: the
// library's rounding functions are calls, and this runs for every sample
// of the music.
int rounded(float x) { return static_cast<int>(x + std::copysign(0.5f, x)); }

} // namespace

StereoMix::StereoMix(std::size_t frames, bool loops)
    : samples_(frames * Sound::kChannels, 0), scale_(kStartScale), loops_(loops) {}

void StereoMix::halve() {
    // Half, rounded half away from zero (integer division truncates); only
    // where something was added, the rest is silence still.
    for (std::size_t i = touchedFirst_; i < touchedEnd_; ++i) {
        std::int16_t& s = samples_[i];
        s = static_cast<std::int16_t>((s + (s >= 0 ? 1 : -1)) / 2);
    }
    scale_ /= 2;
}

void StereoMix::addFrames(std::size_t frame, const float* from, std::size_t count, float toLeft, float toRight) {
    if (count == 0) return;
    const std::size_t first = frame * Sound::kChannels;
    touchedFirst_ = std::min(touchedFirst_, first);
    touchedEnd_ = std::max(touchedEnd_, first + count * Sound::kChannels);
    // In blocks: each block's sums are worked out first, and written only
    // once they all fit (halving the mix as often as that takes).
    constexpr std::size_t kBlock = 256;
    int sums[kBlock * Sound::kChannels];
    for (std::size_t done = 0; done < count; done += kBlock) {
        const std::size_t n = std::min(kBlock, count - done);
        std::int16_t* into = samples_.data() + first + done * Sound::kChannels;
        const float* signal = from + done;
        for (;;) {
            const float left = toLeft * scale_, right = toRight * scale_;
            int loudest = 0;
            for (std::size_t k = 0; k < n; ++k) {
                sums[2 * k] = into[2 * k] + rounded(signal[k] * left);
                sums[2 * k + 1] = into[2 * k + 1] + rounded(signal[k] * right);
                loudest = std::max(loudest, std::max(std::abs(sums[2 * k]), std::abs(sums[2 * k + 1])));
            }
            if (loudest <= 32767) break;
            halve();
        }
        for (std::size_t k = 0; k < 2 * n; ++k) into[k] = static_cast<std::int16_t>(sums[k]);
    }
}

void StereoMix::add(std::size_t at, const std::vector<float>& mono, double pan) {
    const std::size_t n = frames();
    if (n == 0) return;
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    const float toLeft = static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
    const float toRight = static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
    std::size_t i = 0;
    while (i < mono.size()) {
        const std::size_t frame = (at + i) % n;
        if (!loops_ && at + i >= n) break;
        // Contiguous stretch up to the end of the buffer, then wrap.
        const std::size_t run = std::min(mono.size() - i, n - frame);
        addFrames(frame, mono.data() + i, run, toLeft, toRight);
        i += run;
    }
}

SoundRef StereoMix::toSound(std::string name, double peak) && {
    int loudest = 0;
    for (const std::int16_t s : samples_) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    // Nothing scaled this way can leave the 16-bit range, so no sample
    // needs clamping.
    const double reach = std::clamp(peak, 0.0, 1.0) * 32767.0;
    const float factor = loudest > 0 ? static_cast<float>(reach / loudest) : 0.0f;
    for (std::int16_t& s : samples_) s = static_cast<std::int16_t>(rounded(static_cast<float>(s) * factor));
    auto sound = std::make_shared<Sound>();
    sound->name = std::move(name);
    sound->samples = std::move(samples_);
    samples_.clear();
    return sound;
}

std::vector<float> strike(const Timbre& timbre, double frequency, double amplitude, std::size_t lengthFrames,
                          double releaseMs) {
    // Each partial is the imaginary part of z(n) = a * (d * e^(iw))^n: one
    // complex multiply per frame gives both its oscillation and its decay.
    // Four interleaved runs, each stepping four frames, keep the processor
    // busy instead of waiting on one long chain of multiplies.
    std::size_t length = 0;
    for (const Partial& p : timbre.partials) {
        if (carried(p, frequency)) length = std::max(length, audibleFrames(p));
    }
    length = std::min(length, lengthFrames);
    std::vector<float> tone(length, 0.0f);

    for (const Partial& p : timbre.partials) {
        if (!carried(p, frequency)) continue;
        const double omega = 2.0 * std::numbers::pi * p.ratio * frequency / kRate;
        const double decay = std::exp(-1000.0 / (p.decayMs * kRate));
        // Plain arithmetic rather than std::complex, whose multiply guards
        // against infinities at a large cost per frame.
        const double stepRe = decay * std::cos(omega);
        const double stepIm = decay * std::sin(omega);
        double step4Re = 1.0;
        double step4Im = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double re = step4Re * stepRe - step4Im * stepIm;
            step4Im = step4Re * stepIm + step4Im * stepRe;
            step4Re = re;
        }
        const std::size_t frames = std::min(length, audibleFrames(p));

        double re[4];
        double im[4];
        re[0] = amplitude * p.amplitude;
        im[0] = 0.0;
        for (int k = 1; k < 4; ++k) {
            re[k] = re[k - 1] * stepRe - im[k - 1] * stepIm;
            im[k] = re[k - 1] * stepIm + im[k - 1] * stepRe;
        }
        std::size_t n = 0;
        for (; n + 4 <= frames; n += 4) {
            for (int k = 0; k < 4; ++k) {
                tone[n + static_cast<std::size_t>(k)] += static_cast<float>(im[k]);
                const double r = re[k] * step4Re - im[k] * step4Im;
                im[k] = re[k] * step4Im + im[k] * step4Re;
                re[k] = r;
            }
        }
        for (int k = 0; n < frames; ++n, ++k) tone[n] += static_cast<float>(im[k]);
    }
    shapeEnds(tone, timbre.attackMs, releaseMs);
    return tone;
}

std::vector<float> kick(double amplitude) {
    constexpr double kLengthMs = 260.0;
    constexpr double kDecayMs = 90.0;
    constexpr double kDropMs = 28.0;
    constexpr double kLowHz = 48.0;
    constexpr double kHighHz = 140.0;
    std::vector<float> tone(msToFrames(kLengthMs));
    double phase = 0.0;
    for (std::size_t n = 0; n < tone.size(); ++n) {
        const double t = static_cast<double>(n) * 1000.0 / kRate;
        const double hz = kLowHz + (kHighHz - kLowHz) * std::exp(-t / kDropMs);
        tone[n] = static_cast<float>(amplitude * std::exp(-t / kDecayMs) * std::sin(phase));
        phase += 2.0 * std::numbers::pi * hz / kRate;
    }
    shapeEnds(tone, 1.0, 20.0);
    return tone;
}

std::vector<float> noiseBurst(double amplitude, double decayMs, double brightness, std::uint32_t seed) {
    std::vector<float> tone(msToFrames(decayMs * std::log(amplitude / kInaudible)));
    std::uint32_t state = seed ? seed : 0x9E3779B9u;
    double previous = 0.0;
    double smoothed = 0.0;
    const double decay = std::exp(-1000.0 / (decayMs * kRate));
    double envelope = amplitude;
    for (float& v : tone) {
        // xorshift32: tiny, fast and the same everywhere.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        // The difference of successive samples leaves the hiss; blending
        // it with a smoothed copy softens it towards a tap.
        const double hiss = 0.5 * (white - previous);
        previous = white;
        smoothed += 0.25 * (white - smoothed);
        v = static_cast<float>(envelope * (brightness * hiss + (1.0 - brightness) * smoothed));
        envelope *= decay;
    }
    shapeEnds(tone, 0.7, 3.0);
    return tone;
}

} // namespace plonkaro::synth
