#include "art/SoundLibrary.h"

#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace plonkaro {
namespace {

constexpr int kFullScale = 32767;

std::size_t framesOf(const Sound& s) { return s.samples.size() / Sound::kChannels; }

// Left plus right of frame i.
int mono(const Sound& s, std::size_t i) { return s.samples[2 * i] + s.samples[2 * i + 1]; }

// The pitch of a stretch of sound from how often it crosses zero: a tone
// crosses twice per period.
double pitchHz(const Sound& s, double fromMs, double toMs) {
    const auto from = static_cast<std::size_t>(fromMs * Sound::kSampleRate / 1000.0);
    const auto to = static_cast<std::size_t>(toMs * Sound::kSampleRate / 1000.0);
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if ((mono(s, i - 1) < 0) != (mono(s, i) < 0)) ++crossings;
    }
    return crossings / 2.0 / ((toMs - fromMs) / 1000.0);
}

double rms(const Sound& s, double fromMs, double toMs) {
    const auto from = static_cast<std::size_t>(fromMs * Sound::kSampleRate / 1000.0);
    const auto to = std::min(framesOf(s), static_cast<std::size_t>(toMs * Sound::kSampleRate / 1000.0));
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(mono(s, i)) * mono(s, i) / 4.0;
    return std::sqrt(sum / static_cast<double>(to - from));
}

class SoundLibraryTest : public ::testing::Test {
protected:
    SoundLibrary library;
};

TEST_F(SoundLibraryTest, SoundsHaveTheirNamesAndLengths) {
    struct Case {
        SoundRef sound;
        const char* name;
        double shortestMs;
        double longestMs;
    };
    const Case cases[] = {
        {library.music(), "music", 8000, 12000}, {library.jingle(), "jingle", 1000, 1500},
        {library.knock(1), "knock1", 50, 150},   {library.knock(2), "knock2", 50, 150},
        {library.knock(3), "knock3", 50, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.sound, nullptr);
        EXPECT_EQ(c.sound->name, c.name);
        EXPECT_EQ(c.sound->samples.size() % Sound::kChannels, 0u);
        EXPECT_GE(c.sound->durationMs(), c.shortestMs);
        EXPECT_LE(c.sound->durationMs(), c.longestMs);
    }
}

// Loud enough to be heard, never at full scale, where a sum of voices
// would have clipped.
TEST_F(SoundLibraryTest, PeaksAreClearlyAudibleAndBelowFullScale) {
    for (const SoundRef& sound : {library.music(), library.jingle()}) {
        SCOPED_TRACE(sound->name);
        int peak = 0;
        for (std::int16_t v : sound->samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LT(peak, kFullScale);
        EXPECT_GT(peak, kFullScale / 4);
        // Not just a loud spike: something is playing most of the time.
        EXPECT_GT(rms(*sound, 0, sound->durationMs()), kFullScale / 50.0);
    }
}

// Heard in a loop, the last frame runs into the first: a jump there is a
// click every round. A sound that is merely faded out at both ends would
// also pass this, so the loop must be playing right across its seam.
TEST_F(SoundLibraryTest, MusicRunsSeamlesslyFromItsEndIntoItsStart) {
    const Sound& music = *library.music();
    const std::size_t last = framesOf(music) - 1;
    for (int side = 0; side < Sound::kChannels; ++side) {
        SCOPED_TRACE(side == 0 ? "left" : "right");
        const int end = music.samples[2 * last + side];
        const int start = music.samples[side];
        EXPECT_LT(std::abs(end - start), kFullScale / 100);
    }
    const double d = music.durationMs();
    EXPECT_GT(rms(music, d - 40, d), kFullScale / 100.0);
    EXPECT_GT(rms(music, 0, 40), kFullScale / 100.0);
}

TEST_F(SoundLibraryTest, JingleRisesThroughThreeNotesAndDiesAway) {
    const Sound& jingle = *library.jingle();
    const double d = jingle.durationMs();
    // The notes start at 0, 15 % and 30 % of the jingle; each window keeps
    // clear of the strikes.
    const double first = pitchHz(jingle, 0.02 * d, 0.13 * d);
    const double second = pitchHz(jingle, 0.17 * d, 0.28 * d);
    const double third = pitchHz(jingle, 0.32 * d, 0.55 * d);
    for (double hz : {first, second, third}) {
        EXPECT_GT(hz, 200.0);
        EXPECT_LT(hz, 2500.0);
    }
    // At least a minor third between neighbours, so the rise is heard.
    EXPECT_GT(second, first * 1.15);
    EXPECT_GT(third, second * 1.15);

    EXPECT_LT(rms(jingle, d - 100, d), 0.25 * rms(jingle, 0, 0.3 * d));
    const std::size_t last = framesOf(jingle) - 1;
    EXPECT_LT(std::abs(mono(jingle, last)), kFullScale / 200); // no click as it stops
    EXPECT_LT(std::abs(mono(jingle, 0)), kFullScale / 200);
}

int peakOf(const Sound& s) {
    int peak = 0;
    for (std::int16_t v : s.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// A knock is short and soft beside the music: louder the harder the
// impact, the loudest well below the music's peak; most of it in its first
// 30 ms, a woody pitch, and no click where it starts or stops.
TEST_F(SoundLibraryTest, KnocksAreShortSoftAndGrowWithTheirLevel) {
    const int musicPeak = peakOf(*library.music());
    int quieter = 0;
    for (int level = 1; level <= SoundLibrary::kKnockLevels; ++level) {
        const Sound& knock = *library.knock(level);
        SCOPED_TRACE(knock.name);
        const int peak = peakOf(knock);
        const double d = knock.durationMs();
        std::cout << knock.name << ": peak " << peak << " of " << kFullScale << " (" << 20 * std::log10(peak / 32767.0)
                  << " dBFS), " << d << " ms\n";
        EXPECT_GT(peak, quieter);
        EXPECT_LT(peak, musicPeak / 2);
        quieter = peak;
        EXPECT_LT(rms(knock, 30, d), 0.25 * rms(knock, 0, 30));
        const double hz = pitchHz(knock, 2, 25);
        EXPECT_GT(hz, 300.0);
        EXPECT_LT(hz, 1500.0);
        EXPECT_LT(std::abs(mono(knock, 0)), kFullScale / 200);
        EXPECT_LT(std::abs(mono(knock, framesOf(knock) - 1)), kFullScale / 200);
    }
    EXPECT_EQ(library.knock(0), library.knock(1));
    EXPECT_EQ(library.knock(9), library.knock(SoundLibrary::kKnockLevels));
}

// The headless runner's recordings and screenshots are compared run to run.
TEST_F(SoundLibraryTest, SynthesisIsTheSameEveryTime) {
    const SoundLibrary again;
    EXPECT_EQ(again.music()->samples, library.music()->samples);
    EXPECT_EQ(again.jingle()->samples, library.jingle()->samples);
}

} // namespace
} // namespace plonkaro
