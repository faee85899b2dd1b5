/*
 * Checks the mixing of several sounds into one stream of 16-bit stereo frames by comparing exact
 * sample values. The sounds count their frames in their samples, and heard() pulls frames from the
 * mixer and returns the left channel while checking the right one itself. No clock is involved: a
 * play moves on as frames are mixed, so the order of start, mix and stop calls decides what is
 * still to be heard.
 */
#include "platform/audio/TrackMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

// A sound whose frame i holds i + 1 on the left and -(i + 1) on the right,
// so that the mixed output tells exactly which frames were heard.
SoundRef countingSound(std::size_t frames, std::int16_t step = 1) {
    auto sound = std::make_shared<Sound>();
    sound->name = "counting";
    for (std::size_t i = 0; i < frames; ++i) {
        // A step of 10 gives 10, 20, 30 and so on, which keeps two sounds apart in a sum. The
        // largest value, frames * step, has to fit into 16 bits.
        const auto v = static_cast<std::int16_t>((static_cast<int>(i) + 1) * step);
        sound->samples.push_back(v);
        sound->samples.push_back(static_cast<std::int16_t>(-v));
    }
    return sound;
}

// The left channel of `frames` mixed frames, asked for in pieces of `piece`.
std::vector<int> heard(TrackMixer& mixer, std::size_t frames, std::size_t piece) {
    std::vector<int> left;
    std::vector<std::int16_t> out;
    while (left.size() < frames) {
        // The last piece is cut to what is left, so 12 frames asked for in pieces of 64 come from
        // a single call of 12.
        const std::size_t n = std::min(piece, frames - left.size());
        // A value other than zero, so that a mixer which adds to the buffer or leaves silent
        // frames unwritten is noticed.
        out.assign(n * Sound::kChannels, 1234); // whatever was there before
        mixer.mix(out.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
            // The right channel mirrors the left; clipping is one step deeper below zero.
            const int right = std::max<int>(out[2 * i + 1], -std::numeric_limits<std::int16_t>::max());
            EXPECT_EQ(right, -out[2 * i]) << "the channels were mixed up";
            left.push_back(out[2 * i]);
        }
    }
    return left;
}

// Turns a frame number into the milliseconds that start() takes.
constexpr double kMsPerFrame = 1000.0 / Sound::kSampleRate;

TEST(TrackMixer, PlaysTheFramesOfItsStartPositionAndRepeatsAndNothingElse) {
    struct Case {
        const char* what;
        double startMs;
        int loops;
        std::vector<int> expected; // frames heard (1-based values), then silence
    };
    const Case cases[] = {
        {"once from the start", 0, 0, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"once from frame 2", 2 * kMsPerFrame, 0, {3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"twice from the start", 0, 1, {1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 0, 0}},
        {"from frame 3 with two repeats: each repeat in full",
         3 * kMsPerFrame,
         2,
         {4, 1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 0}},
        {"a start before the beginning is the beginning", -50, 0, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a start past the end with a repeat: one full round", 10, 1, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"negative repeats are none", 0, -3, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // One frame at a time, pieces of 3 that let a round of 4 end in the middle of a call, and
        // everything in one call must all sound the same.
        for (std::size_t piece : {1u, 3u, 64u}) {
            SCOPED_TRACE(std::string(c.what) + ", mixed " + std::to_string(piece) + " frames at a time");
            TrackMixer mixer(4);
            const Channel channel = mixer.start(countingSound(4), c.startMs, c.loops);
            ASSERT_NE(channel, kNoChannel);
            EXPECT_EQ(heard(mixer, c.expected.size(), piece), c.expected);
            // Each list ends in silence, so the play is over by now; the longest one takes 1 + 4 +
            // 4 = 9 of the 12 frames.
            EXPECT_FALSE(mixer.isPlaying(channel));
        }
    }
}

TEST(TrackMixer, AddsUpTracksClippedAndStopsThem) {
    TrackMixer mixer(4);
    const Channel a = mixer.start(countingSound(4), 0, 0);
    const Channel b = mixer.start(countingSound(4, 10), 0, 0);
    // 1 + 10 and 2 + 20. Both plays now stand at their third frame.
    EXPECT_EQ(heard(mixer, 2, 2), (std::vector<int>{11, 22}));
    mixer.stop(a);
    EXPECT_FALSE(mixer.isPlaying(a));
    EXPECT_TRUE(mixer.isPlaying(b));
    // Only b is left, with its last two frames, and then silence.
    EXPECT_EQ(heard(mixer, 3, 3), (std::vector<int>{30, 40, 0}));

    // 32767 / 3 is 10922. Three such sounds add up to 32766 and would just fit; four make 43688,
    // which must be clipped and not wrap around.
    const std::int16_t loud = std::numeric_limits<std::int16_t>::max() / 3;
    mixer.start(countingSound(1, loud), 0, 0);
    mixer.start(countingSound(1, loud), 0, 0);
    mixer.start(countingSound(1, loud), 0, 0);
    mixer.start(countingSound(1, loud), 0, 0);
    EXPECT_EQ(heard(mixer, 1, 1), (std::vector<int>{std::numeric_limits<std::int16_t>::max()}));

    const Channel c = mixer.start(countingSound(4), 0, 5);
    mixer.stopAll();
    EXPECT_FALSE(mixer.isPlaying(c));
    EXPECT_EQ(heard(mixer, 2, 2), (std::vector<int>{0, 0}));
}

TEST(TrackMixer, HandsOutFreshChannelsAndRefusesWhenFull) {
    TrackMixer mixer(2);
    const Channel a = mixer.start(countingSound(4), 0, 0);
    const Channel b = mixer.start(countingSound(4), 0, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(mixer.start(countingSound(4), 0, 0), kNoChannel);
    heard(mixer, 4, 4); // both have ended: their tracks are free
    const Channel c = mixer.start(countingSound(4), 0, 0);
    EXPECT_NE(c, kNoChannel);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    mixer.stop(a); // long over: the later play on its track is left alone
    EXPECT_TRUE(mixer.isPlaying(c));
    // c holds only one of the two tracks, so these three plays are refused for having nothing to
    // play and not for lack of room.
    EXPECT_EQ(mixer.start(nullptr, 0, 0), kNoChannel);
    // Starts exactly at the end and has no repeat, so no frame is left.
    EXPECT_EQ(mixer.start(countingSound(4), 4 * kMsPerFrame, 0), kNoChannel);
    EXPECT_EQ(mixer.start(countingSound(0), 0, 3), kNoChannel);
}

} // namespace
} // namespace plonkaro
