// The mix holds its sum in 16-bit samples under one shared scale, halving
// them all when a sum grows too loud: what comes out must still be the
// sum a mix in floating point gives, scaled to its peak, within a few steps
// of 16-bit sound.
#include "art/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace plonkaro::synth {
namespace {

std::vector<float> tone(double hz, std::size_t frames, float amplitude) {
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / 44100));
    return out;
}

struct Added {
    std::size_t at;
    std::vector<float> mono;
    double pan;
};

// The same mix worked out plainly in double precision, scaled to `peak`.
std::vector<double> reference(std::size_t frames, bool loops, const std::vector<Added>& adds, double peak) {
    std::vector<double> sum(frames * 2, 0.0);
    for (const Added& a : adds) {
        const double angle = (a.pan + 1) * std::numbers::pi / 4;
        const double gains[2] = {std::cos(angle) * std::numbers::sqrt2, std::sin(angle) * std::numbers::sqrt2};
        for (std::size_t k = 0; k < a.mono.size(); ++k) {
            if (!loops && a.at + k >= frames) break;
            const std::size_t f = (a.at + k) % frames;
            for (int c = 0; c < 2; ++c) sum[2 * f + c] += gains[c] * a.mono[k];
        }
    }
    double loudest = 0;
    for (double v : sum) loudest = std::max(loudest, std::abs(v));
    for (double& v : sum) v *= peak * 32767 / loudest;
    return sum;
}

TEST(StereoMix, SumsAsInFloatingPointWithinAFewSteps) {
    struct Case {
        const char* name;
        bool loops;
        std::vector<Added> adds;
    };
    const std::size_t kFrames = 6000;
    const std::vector<Case> cases = {
        {"one quiet tone", false, {{100, tone(440, 3000, 0.01f), 0}}},
        {"tones summed far beyond full scale, halved on the way",
         false,
         {{0, tone(300, 6000, 0.9f), -0.5},
          {500, tone(301, 5000, 0.9f), 0.4},
          {1000, tone(302, 4000, 0.95f), 0},
          {1500, tone(303, 4000, 0.9f), -1},
          {2000, tone(304, 3000, 0.9f), 1}}},
        {"a loop's tone ringing over its end into its start",
         true,
         {{0, tone(200, 6000, 0.5f), 0.2}, {4500, tone(550, 4000, 0.8f), -0.3}}},
        {"a tone cut at the end of a sound that does not loop",
         false,
         {{0, tone(250, 2000, 0.3f), 0}, {4500, tone(550, 4000, 0.8f), 0.6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StereoMix mix(kFrames, c.loops);
        for (const Added& a : c.adds) mix.add(a.at, a.mono, a.pan);
        const SoundRef sound = std::move(mix).toSound("test", 0.8);
        const std::vector<double> want = reference(kFrames, c.loops, c.adds, 0.8);
        ASSERT_EQ(sound->samples.size(), want.size());
        double worst = 0;
        std::size_t worstAt = 0;
        for (std::size_t i = 0; i < want.size(); ++i) {
            const double off = std::abs(sound->samples[i] - want[i]);
            if (off > worst) {
                worst = off;
                worstAt = i;
            }
        }
        EXPECT_LE(worst, 8.0) << "sample " << worstAt << ": " << sound->samples[worstAt] << " for " << want[worstAt];
    }
}

} // namespace
} // namespace plonkaro::synth
