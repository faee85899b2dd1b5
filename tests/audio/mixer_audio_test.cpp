#include "platform/audio/MixerAudio.h"

#include "audio/FakeSounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

namespace plonkaro {
namespace {

using test_support::toneOf;

// Chooses SDL's audio driver for the length of a test, and puts back
// whatever the environment said before.
class AudioDriverChoice {
public:
    explicit AudioDriverChoice(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverChoice() {
        if (previous_) setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> previous_;
};

// The dummy driver consumes sound in real time without a device, so a
// sound far longer than any test is still playing when the test looks.
constexpr int kManyRepeats = 10000;

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        output = MixerAudio::open();
        ASSERT_NE(output, nullptr);
        mixer = dynamic_cast<MixerAudio*>(output.get());
        ASSERT_NE(mixer, nullptr);
    }

    AudioDriverChoice driver{"dummy"};
    std::unique_ptr<Audio> output;
    MixerAudio* mixer = nullptr;
    SoundRef tone = toneOf("tone", 200);
};

TEST_F(MixerAudioTest, PlaysUntilStopped) {
    const Channel c = mixer->play(tone, 0, kManyRepeats);
    ASSERT_NE(c, kNoChannel);
    EXPECT_TRUE(mixer->isPlaying(c));
    mixer->stop(c);
    EXPECT_FALSE(mixer->isPlaying(c));
    mixer->stop(c);  // twice is harmless
}

TEST_F(MixerAudioTest, PlaysFromAStartPositionWithAndWithoutRepeats) {
    const Channel once = mixer->play(tone, 20, 0);
    const Channel repeating = mixer->play(tone, 150, kManyRepeats);
    ASSERT_NE(once, kNoChannel);
    ASSERT_NE(repeating, kNoChannel);
    EXPECT_TRUE(mixer->isPlaying(repeating));
    mixer->stop(repeating);
    EXPECT_FALSE(mixer->isPlaying(repeating));
}

TEST_F(MixerAudioTest, NothingToPlayGivesNoChannel) {
    EXPECT_EQ(mixer->play(nullptr, 0, 0), kNoChannel);
    EXPECT_EQ(mixer->play(tone, 200, 0), kNoChannel);  // starts at its very end
    EXPECT_EQ(mixer->play(toneOf("empty", 0), 0, 3), kNoChannel);
    EXPECT_FALSE(mixer->isPlaying(kNoChannel));
}

TEST_F(MixerAudioTest, StopAllEndsEverySound) {
    std::vector<Channel> channels;
    for (int i = 0; i < 4; ++i) channels.push_back(mixer->play(i % 2 ? tone : toneOf("other", 300), 0, kManyRepeats));
    const std::set<Channel> distinct(channels.begin(), channels.end());
    EXPECT_EQ(distinct.size(), channels.size());
    EXPECT_FALSE(distinct.count(kNoChannel));
    mixer->stopAll();
    for (Channel c : channels) EXPECT_FALSE(mixer->isPlaying(c));
}

// SDL_mixer reuses a track as soon as it is free; a caller that stops a
// sound that had already been stopped must not silence what came after.
TEST_F(MixerAudioTest, StoppingAnOldChannelLeavesALaterSoundAlone) {
    const Channel first = mixer->play(tone, 0, kManyRepeats);
    mixer->stop(first);
    const Channel second = mixer->play(tone, 0, kManyRepeats);
    ASSERT_NE(second, kNoChannel);
    EXPECT_NE(second, first);
    mixer->stop(first);
    EXPECT_TRUE(mixer->isPlaying(second));
}

TEST_F(MixerAudioTest, KeepsPlayingASoundItsCallerHasLetGo) {
    Channel c = kNoChannel;
    {
        const SoundRef shortLived = toneOf("shortLived", 100);
        c = mixer->play(shortLived, 30, kManyRepeats);
    }
    ASSERT_NE(c, kNoChannel);
    EXPECT_TRUE(mixer->isPlaying(c));
    // A new play makes the output look for finished tracks; this one is not.
    mixer->play(tone, 0, 0);
    EXPECT_TRUE(mixer->isPlaying(c));
}

TEST_F(MixerAudioTest, RunsOutOfTracksGracefullyAndRecovers) {
    for (int i = 0; i < MixerAudio::kTracks; ++i) ASSERT_NE(mixer->play(tone, 0, kManyRepeats), kNoChannel);
    EXPECT_EQ(mixer->play(tone, 0, kManyRepeats), kNoChannel);
    mixer->stopAll();
    EXPECT_NE(mixer->play(tone, 0, 0), kNoChannel);
}

TEST(MixerAudio, OnlyOneCanBeOpenAtATime) {
    AudioDriverChoice driver("dummy");
    auto first = MixerAudio::open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MixerAudio::open(), nullptr);
    first.reset();
    EXPECT_NE(MixerAudio::open(), nullptr);  // closing gave the device back
}

TEST(MixerAudio, WithoutAUsableDeviceOpensNothing) {
    AudioDriverChoice driver("no-such-audio-driver");
    EXPECT_EQ(MixerAudio::open(), nullptr);
}

} // namespace
} // namespace plonkaro
