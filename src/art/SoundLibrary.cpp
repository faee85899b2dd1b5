#include "SoundLibrary.h"

#include "SoundSynth.h"

#include <algorithm>
#include <array>
#include <utility>
#include <string>

namespace plonkaro {

namespace {

using namespace synth;

// 105 beats a minute makes an eighth note exactly 12600 frames, so the loop
// is a whole number of frames and every note falls on a frame.
constexpr std::size_t kEighth = 12600;
constexpr int kEighthsPerBar = 8;
constexpr int kBars = 4;
constexpr std::size_t kLoopFrames = kEighth * kEighthsPerBar * kBars; // about 9.1 s

constexpr int kRest = 0;

// Four bars over C, G, A minor and F; the last bar steps down to the E
// that opens the first, so the loop closes on itself.
constexpr std::array<int, kEighthsPerBar* kBars> kMelody = {
    76, kRest, 79, kRest, 84, 83, 79, 76, // C
    74, kRest, 79, kRest, 83, 81, 79, 74, // G
    76, kRest, 81, kRest, 84, 83, 81, 76, // Am
    77, kRest, 81, kRest, 79, 77, 76, 74, // F
};

// One quarter-note bass line per bar: root, fifth, octave, fifth.
constexpr std::array<std::array<int, 4>, kBars> kBass = {{
    {48, 55, 60, 55},
    {43, 50, 55, 50},
    {45, 52, 57, 52},
    {41, 48, 53, 48},
}};

// Soft chords struck on the first and third beat of each bar.
constexpr std::array<std::array<int, 3>, kBars> kChords = {{
    {60, 64, 67},
    {59, 62, 67},
    {60, 64, 69},
    {60, 65, 69},
}};

// A marimba: a strong fundamental and the bar's inharmonic overtones near
// four and ten times it, which give the wooden knock and die quickly.
Timbre marimba() { return {{{1.0, 1.0, 210.0}, {3.93, 0.22, 45.0}, {9.2, 0.05, 14.0}}, 2.0}; }
Timbre softMallet() { return {{{1.0, 1.0, 280.0}, {3.93, 0.10, 40.0}}, 5.0}; }
Timbre pluckedBass() { return {{{1.0, 1.0, 380.0}, {2.0, 0.30, 130.0}, {3.0, 0.10, 60.0}}, 7.0}; }
// A glockenspiel-like bell for the jingle: a faintly detuned twin of the
// fundamental makes it shimmer; the harmonic overtones are kept well below
// the fundamental so the tune reads clearly.
Timbre bell() {
    return {{{1.0, 1.0, 420.0}, {1.003, 0.35, 500.0}, {2.0, 0.20, 180.0}, {3.0, 0.06, 90.0}, {4.0, 0.07, 35.0}}, 3.0};
}

SoundRef makeMusic() {
    StereoMix mix(kLoopFrames, true);
    const Timbre lead = marimba();
    const Timbre chord = softMallet();
    const Timbre bass = pluckedBass();
    // The drums are struck the same every time, as from a drum machine.
    const std::vector<float> drum = kick(0.42);
    const std::vector<float> snare = noiseBurst(0.07, 55.0, 0.35, 0x51A7u);
    const std::vector<float> hat = noiseBurst(0.05, 18.0, 1.0, 0xC0FFEEu);

    for (int bar = 0; bar < kBars; ++bar) {
        const std::size_t barStart = static_cast<std::size_t>(bar) * kEighthsPerBar * kEighth;
        for (int e = 0; e < kEighthsPerBar; ++e) {
            const std::size_t at = barStart + static_cast<std::size_t>(e) * kEighth;
            const int note = kMelody[static_cast<std::size_t>(bar * kEighthsPerBar + e)];
            if (note != kRest) mix.add(at, strike(lead, midiToHz(note), 0.34, msToFrames(750.0), 40.0), 0.25);
            // Hi-hat on every off-beat eighth, a little left of centre.
            if (e % 2 == 1) mix.add(at, hat, -0.35);
        }
        for (int beat = 0; beat < 4; ++beat) {
            const std::size_t at = barStart + static_cast<std::size_t>(beat) * 2 * kEighth;
            const int note = kBass[static_cast<std::size_t>(bar)][static_cast<std::size_t>(beat)];
            // Each bass note is damped as the next is plucked.
            mix.add(at, strike(bass, midiToHz(note), 0.30, 2 * kEighth + msToFrames(15.0), 15.0), 0.0);
            if (beat % 2 == 0) {
                std::vector<float> struck;
                for (int tone : kChords[static_cast<std::size_t>(bar)]) {
                    addInto(struck, strike(chord, midiToHz(tone), 0.075, msToFrames(900.0), 60.0));
                }
                mix.add(at, struck, -0.3);
                mix.add(at, drum, 0.0);
            } else {
                mix.add(at, snare, 0.1);
            }
        }
    }
    return std::move(mix).toSound("music", 0.7);
}

// E5, G5, C6: up the major chord to its keynote, the last note left to ring.
SoundRef makeJingle() {
    constexpr std::size_t kLength = 52920;  // 1.2 s
    constexpr std::size_t kNoteStep = 7938; // 0.18 s
    constexpr std::array<int, 3> kNotes = {76, 79, 84};
    constexpr std::array<double, 3> kPans = {-0.3, 0.0, 0.3};

    StereoMix mix(kLength, false);
    const Timbre timbre = bell();
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        const bool last = i + 1 == kNotes.size();
        const std::size_t at = i * kNoteStep;
        // The first two are damped as the next is struck, so each note is
        // heard on its own; the last one fades out with the jingle.
        const std::size_t length = last ? kLength - at : kNoteStep + msToFrames(12.0);
        mix.add(at, strike(timbre, midiToHz(kNotes[i]), last ? 0.5 : 0.42, length, last ? 120.0 : 12.0), kPans[i]);
    }
    return std::move(mix).toSound("jingle", 0.8);
}

// A wooden knock, as of a tile set down on a wooden floor: the block's
// fundamental and two inharmonic overtones that die within a few
// hundredths of a second, over a short dull tick of noise. Three loudness
// levels, since an impact picks a level rather than a volume; the harder
// ones are a little brighter too, as a harder blow is.
constexpr std::size_t kKnockFrames = 3969; // 90 ms
Timbre woodBlock(double brightness) {
    return {{{1.0, 1.0, 22.0}, {2.41, 0.35 * brightness, 11.0}, {4.17, 0.12 * brightness, 6.0}}, 0.6};
}

SoundRef makeKnock(int level) {
    constexpr std::array<double, 3> kPeaks = {0.10, 0.18, 0.28};
    constexpr std::array<double, 3> kBrightness = {0.6, 0.8, 1.0};
    const std::size_t i = static_cast<std::size_t>(level - 1);
    StereoMix mix(kKnockFrames, false);
    std::vector<float> knock = strike(woodBlock(kBrightness[i]), 520.0, 1.0, kKnockFrames, 25.0);
    addInto(knock, noiseBurst(0.25, 4.0, 0.2, 0x0B10Cu));
    mix.add(0, knock, 0.0);
    return std::move(mix).toSound("knock" + std::to_string(level), kPeaks[i]);
}

} // namespace

SoundRef SoundLibrary::knock(int level) const {
    std::call_once(knocksMade_, [this] {
        for (int l = 1; l <= kKnockLevels; ++l) knocks_[static_cast<std::size_t>(l - 1)] = makeKnock(l);
    });
    return knocks_[static_cast<std::size_t>(std::clamp(level, 1, kKnockLevels) - 1)];
}

SoundRef SoundLibrary::music() const {
    std::call_once(musicMade_, [this] { music_ = makeMusic(); });
    return music_;
}

SoundRef SoundLibrary::jingle() const {
    std::call_once(jingleMade_, [this] { jingle_ = makeJingle(); });
    return jingle_;
}

} // namespace plonkaro
