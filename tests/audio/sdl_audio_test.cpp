#include "platform/audio/SdlAudio.h"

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
        if (previous_)
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> previous_;
};

// The dummy driver consumes sound in real time without a device, so a
// sound far longer than any test is still playing when the test looks.
constexpr int kManyRepeats = 10000;

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        output = SdlAudio::open();
        ASSERT_NE(output, nullptr);
        audio = dynamic_cast<SdlAudio*>(output.get());
        ASSERT_NE(audio, nullptr);
    }

    AudioDriverChoice driver{"dummy"};
    std::unique_ptr<Audio> output;
    SdlAudio* audio = nullptr;
    SoundRef tone = toneOf("tone", 200);
};

TEST_F(SdlAudioTest, PlaysUntilStopped) {
    const Channel c = audio->play(tone, 0, kManyRepeats);
    ASSERT_NE(c, kNoChannel);
    EXPECT_TRUE(audio->isPlaying(c));
    audio->stop(c);
    EXPECT_FALSE(audio->isPlaying(c));
    audio->stop(c); // twice is harmless
}

TEST_F(SdlAudioTest, PlaysFromAStartPositionWithAndWithoutRepeats) {
    const Channel once = audio->play(tone, 20, 0);
    const Channel repeating = audio->play(tone, 150, kManyRepeats);
    ASSERT_NE(once, kNoChannel);
    ASSERT_NE(repeating, kNoChannel);
    EXPECT_TRUE(audio->isPlaying(repeating));
    audio->stop(repeating);
    EXPECT_FALSE(audio->isPlaying(repeating));
}

TEST_F(SdlAudioTest, NothingToPlayGivesNoChannel) {
    EXPECT_EQ(audio->play(nullptr, 0, 0), kNoChannel);
    EXPECT_EQ(audio->play(tone, 200, 0), kNoChannel); // starts at its very end
    EXPECT_EQ(audio->play(toneOf("empty", 0), 0, 3), kNoChannel);
    EXPECT_FALSE(audio->isPlaying(kNoChannel));
}

TEST_F(SdlAudioTest, StopAllEndsEverySound) {
    std::vector<Channel> channels;
    for (int i = 0; i < 4; ++i) channels.push_back(audio->play(i % 2 ? tone : toneOf("other", 300), 0, kManyRepeats));
    const std::set<Channel> distinct(channels.begin(), channels.end());
    EXPECT_EQ(distinct.size(), channels.size());
    EXPECT_FALSE(distinct.count(kNoChannel));
    audio->stopAll();
    for (Channel c : channels) EXPECT_FALSE(audio->isPlaying(c));
}

// A track is reused as soon as it is free; a caller that stops a
// sound that had already been stopped must not silence what came after.
TEST_F(SdlAudioTest, StoppingAnOldChannelLeavesALaterSoundAlone) {
    const Channel first = audio->play(tone, 0, kManyRepeats);
    audio->stop(first);
    const Channel second = audio->play(tone, 0, kManyRepeats);
    ASSERT_NE(second, kNoChannel);
    EXPECT_NE(second, first);
    audio->stop(first);
    EXPECT_TRUE(audio->isPlaying(second));
}

TEST_F(SdlAudioTest, KeepsPlayingASoundItsCallerHasLetGo) {
    Channel c = kNoChannel;
    {
        const SoundRef shortLived = toneOf("shortLived", 100);
        c = audio->play(shortLived, 30, kManyRepeats);
    }
    ASSERT_NE(c, kNoChannel);
    EXPECT_TRUE(audio->isPlaying(c));
    // A new play makes the output look for finished tracks; this one is not.
    audio->play(tone, 0, 0);
    EXPECT_TRUE(audio->isPlaying(c));
}

TEST_F(SdlAudioTest, RunsOutOfTracksGracefullyAndRecovers) {
    for (int i = 0; i < SdlAudio::kTracks; ++i) ASSERT_NE(audio->play(tone, 0, kManyRepeats), kNoChannel);
    EXPECT_EQ(audio->play(tone, 0, kManyRepeats), kNoChannel);
    audio->stopAll();
    EXPECT_NE(audio->play(tone, 0, 0), kNoChannel);
}

TEST(SdlAudio, OnlyOneCanBeOpenAtATime) {
    AudioDriverChoice driver("dummy");
    auto first = SdlAudio::open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SdlAudio::open(), nullptr);
    first.reset();
    EXPECT_NE(SdlAudio::open(), nullptr); // closing gave the device back
}

TEST(SdlAudio, WithoutAUsableDeviceOpensNothing) {
    AudioDriverChoice driver("no-such-audio-driver");
    EXPECT_EQ(SdlAudio::open(), nullptr);
}

} // namespace
} // namespace plonkaro
