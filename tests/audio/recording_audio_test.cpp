/*
 * Checks an audio layer that logs each request with its time, works out from a clock which sounds
 * would still be heard, and passes the requests on to an output it wraps. The clock is a function
 * that reads a plain variable, so a test moves time by assigning to it and never waits. Where a
 * test must choose the channels or see what was passed on, the wrapped output is a ScriptedAudio
 * that writes to a vector owned by the test. The last test covers the channel numbers of the
 * silent output by itself.
 */
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/SilentAudio.h"

#include "audio/FakeSounds.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace plonkaro {
namespace {

using test_support::toneOf;

// Passes plays on like a device would, but hands out the channels it is
// told to and remembers what it was asked.
class ScriptedAudio final : public Audio {
public:
    // Used up from the front, one for each play; once it is empty, every further play gets
    // kNoChannel.
    std::vector<Channel> channelsToGive;
    // Not owned. The wrapper takes the output over as a unique_ptr, so the test reads the calls
    // from its own vector, which must outlive this object.
    std::vector<std::pair<std::string, Channel>>* calls;

    explicit ScriptedAudio(std::vector<std::pair<std::string, Channel>>* sink) : calls(sink) {}

    Channel play(const SoundRef& sound, double, int) override {
        // A null sound is written as "-". The channel noted here is kNoChannel even when the play
        // then gets one, because the record is made before a channel is picked.
        calls->push_back({"play " + (sound ? sound->name : std::string("-")), kNoChannel});
        if (channelsToGive.empty()) return kNoChannel;
        const Channel c = channelsToGive.front();
        channelsToGive.erase(channelsToGive.begin());
        return c;
    }
    void stop(Channel channel) override { calls->push_back({"stop", channel}); }
    void stopAll() override { calls->push_back({"stopAll", kNoChannel}); }
};

class RecordingAudioTest : public ::testing::Test {
protected:
    double now = 0;
    // The clock reads `now` at the moment of each request, not when it is created. `now` is
    // declared first, so it has its value before the clock can be called.
    RecordingAudio audio{std::make_unique<SilentAudio>(), [this] { return now; }};
    SoundRef music = toneOf("music", 1000);
    SoundRef jingle = toneOf("jingle", 250);
};

TEST_F(RecordingAudioTest, LogsEachRequestWithTimeSoundAndChannel) {
    now = 100;
    // Would last 700 ms for the first round and 5 * 1000 ms for the repeats, until 5800, so the
    // stop at 200 meets a sound still playing.
    const Channel m = audio.play(music, 300, 5);
    now = 150;
    const Channel j = audio.play(jingle, 0, 0);
    now = 200;
    audio.stop(m);
    now = 260;
    audio.stopAll();

    ASSERT_NE(m, j);
    const auto& log = audio.log();
    // An assertion that ends the test, since the lines below index four entries.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].op, "play");
    EXPECT_DOUBLE_EQ(log[0].t, 100);
    EXPECT_EQ(log[0].sound, "music");
    EXPECT_EQ(log[0].channel, m);
    EXPECT_DOUBLE_EQ(log[0].startMs, 300);
    EXPECT_EQ(log[0].loops, 5);

    EXPECT_EQ(log[1].sound, "jingle");
    EXPECT_EQ(log[1].channel, j);

    // A stop names the sound its channel was given.
    EXPECT_EQ(log[2].op, "stop");
    EXPECT_DOUBLE_EQ(log[2].t, 200);
    EXPECT_EQ(log[2].channel, m);
    EXPECT_EQ(log[2].sound, "music");

    EXPECT_EQ(log[3].op, "stopAll");
    EXPECT_DOUBLE_EQ(log[3].t, 260);
    // stopAll is about no single channel, so its entry has neither a sound nor a channel.
    EXPECT_FALSE(log[3].sound.has_value());
    EXPECT_EQ(log[3].channel, kNoChannel);
    EXPECT_EQ(audio.stopAllCount(), 1);
}

// A play lasts its first round from the start position, then every repeat
// in full; the start is clamped to the sound, negative repeats are none.
TEST_F(RecordingAudioTest, PlayLastsFirstRoundFromStartThenFullRepeats) {
    struct Case {
        double startMs;
        int loops;
        double lastsMs;
    };
    // With a length of 1000, {400, 1} lasts 600 + 1000 = 1600. For {2500, 1} the start is clamped
    // to 1000, so the first round is empty and the repeat alone gives 1000.
    const Case cases[] = {
        {0, 0, 1000},   {400, 0, 600}, {400, 1, 1600},  {0, 2, 3000},
        {-50, 0, 1000}, {2500, 0, 0},  {2500, 1, 1000}, {0, -3, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.startMs << " loops " << c.loops);
        now = 10000;
        // The clock has just been set back, so a play of the round before could count as sounding
        // again; it is ended first.
        audio.stopAll();
        audio.play(music, c.startMs, c.loops);
        // A play of no length is never heard, and one millisecond before its end would lie before
        // its start.
        if (c.lastsMs > 0) {
            now = 10000 + c.lastsMs - 1;
            EXPECT_TRUE(audio.isPlaying("music"));
        }
        // The end is exclusive: a play of 1600 ms begun at 10000 is heard at 11599 and over at
        // 11600.
        now = 10000 + c.lastsMs;
        EXPECT_FALSE(audio.isPlaying("music"));
    }
}

TEST_F(RecordingAudioTest, StopEndsOnlyItsChannel) {
    // Ten repeats last 11 seconds, far beyond the times used here, so only a stop can end the two
    // music plays.
    const Channel first = audio.play(music, 0, 10);
    const Channel second = audio.play(music, 0, 10);
    // Ends by itself at 250, which is why the stop at 400 finds it already over.
    const Channel j = audio.play(jingle, 0, 0);
    now = 50;
    audio.stop(first);
    EXPECT_TRUE(audio.isPlaying("music")); // the second play goes on
    EXPECT_TRUE(audio.isPlaying("jingle"));
    audio.stop(second);
    EXPECT_FALSE(audio.isPlaying("music"));
    EXPECT_EQ(audio.playingNow(), std::vector<std::string>{"jingle"});

    // Stopping again, or a channel that ended by itself, changes nothing.
    now = 400;
    audio.stop(j);
    audio.stop(first);
    EXPECT_TRUE(audio.playingNow().empty());
    // A stop without effect is still logged, and it still finds the name of a sound that was
    // stopped long before.
    EXPECT_EQ(audio.log().back().sound, "music");
}

TEST_F(RecordingAudioTest, StopAllEndsEveryPlayButNotLaterOnes) {
    audio.play(music, 0, 100);
    audio.play(jingle, 0, 3);
    now = 20;
    audio.stopAll();
    EXPECT_TRUE(audio.playingNow().empty());
    // Nothing is playing any more, yet the call counts: the counter follows requests, not their
    // effect.
    audio.stopAll();
    EXPECT_EQ(audio.stopAllCount(), 2);

    now = 30;
    audio.play(jingle, 0, 0);
    EXPECT_TRUE(audio.isPlaying("jingle"));
    EXPECT_FALSE(audio.isPlaying("music"));
}

TEST_F(RecordingAudioTest, PlayingNowListsChannelsInStartOrder) {
    audio.play(music, 0, 1);
    now = 10;
    audio.play(jingle, 0, 0);
    now = 20;
    audio.play(jingle, 0, 0);
    // Two plays of one sound are listed twice. The extra parentheses keep the macro from splitting
    // the list at its commas.
    EXPECT_EQ(audio.playingNow(), (std::vector<std::string>{"music", "jingle", "jingle"}));
    // The jingles end at 10 + 250 = 260 and 20 + 250 = 270, and the end itself no longer counts,
    // so 270 is the earliest time at which both are gone. The music lasts until 2000.
    now = 270; // both jingles have ended, the music has not
    EXPECT_EQ(audio.playingNow(), std::vector<std::string>{"music"});
}

TEST(RecordingAudio, ForwardsToTheOutputItWrapsAndTrustsItsChannels) {
    std::vector<std::pair<std::string, Channel>> calls;
    auto inner = std::make_unique<ScriptedAudio>(&calls);
    // Set before the move below, after which `inner` is empty.
    inner->channelsToGive = {7}; // then none: the device is out of channels
    double now = 0;
    RecordingAudio audio(std::move(inner), [&] { return now; });
    const SoundRef music = toneOf("music", 1000);

    // The caller gets the inner output's number unchanged, so a later stop can be passed on with
    // the same number.
    EXPECT_EQ(audio.play(music, 0, 0), 7);
    EXPECT_EQ(audio.play(music, 0, 0), kNoChannel);
    // Ends the play that did get a channel; from here on only the second one could make the music
    // count as playing.
    audio.stop(7);
    // A play that got no channel is logged, but is not heard.
    EXPECT_FALSE(audio.isPlaying("music"));
    audio.stopAll();

    const std::vector<std::pair<std::string, Channel>> expected = {
        {"play music", kNoChannel}, {"play music", kNoChannel}, {"stop", 7}, {"stopAll", kNoChannel}};
    EXPECT_EQ(calls, expected);
    ASSERT_EQ(audio.log().size(), 4u);
    EXPECT_EQ(audio.log()[1].channel, kNoChannel);
    EXPECT_EQ(audio.log()[1].sound, "music");
}

TEST_F(RecordingAudioTest, TheLogKeepsOnlyTheLatestRequests) {
    const std::size_t extra = 10;
    for (std::size_t i = 0; i < RecordingAudio::kLogLimit + extra; ++i) {
        now = static_cast<double>(i);
        audio.play(music, 0, 0);
    }
    ASSERT_EQ(audio.log().size(), RecordingAudio::kLogLimit);
    // The times are the loop's counter, so they tell which entries were dropped: the first ten, 0
    // to 9, leaving 10 as the oldest.
    EXPECT_EQ(audio.log().front().t, static_cast<double>(extra));
    EXPECT_EQ(audio.log().back().t, static_cast<double>(RecordingAudio::kLogLimit + extra - 1));
}

TEST(RecordingAudio, AnOutputSetLaterTakesTheRequestsFromThen) {
    std::vector<std::pair<std::string, Channel>> early, late;
    RecordingAudio audio{std::make_unique<ScriptedAudio>(&early), [] { return 0.0; }};
    const SoundRef music = toneOf("music", 1000);
    audio.play(music, 0, 0);
    audio.setOutput(std::make_unique<ScriptedAudio>(&late));
    audio.play(music, 0, 0);
    audio.stopAll();
    // Just the first play: changing the output sends no stop to the old one.
    EXPECT_EQ(early.size(), 1u);
    EXPECT_EQ(late.size(), 2u);
}

TEST(RecordingAudio, NullSoundIsLoggedWithoutNameAndNeverPlays) {
    double now = 0;
    // There is no output to wrap here, and the request must be logged all the same.
    RecordingAudio audio(nullptr, [&] { return now; });
    EXPECT_EQ(audio.play(nullptr, 0, 0), kNoChannel);
    ASSERT_EQ(audio.log().size(), 1u);
    EXPECT_FALSE(audio.log()[0].sound.has_value());
    EXPECT_TRUE(audio.playingNow().empty());
}

TEST(SilentAudio, HandsOutIncreasingChannelsAndNoneForNoSound) {
    SilentAudio audio;
    const SoundRef sound = toneOf("jingle", 100);
    const Channel a = audio.play(sound, 0, 0);
    const Channel b = audio.play(sound, 50, 3);
    audio.stop(a);
    audio.stopAll();
    const Channel c = audio.play(sound, 0, 0);
    EXPECT_GE(a, 0);
    // Later channels are larger, so a stop and a stopAll between two plays must not restart the
    // numbering.
    EXPECT_LT(a, b);
    EXPECT_LT(b, c); // stopping never hands a channel out again
    EXPECT_EQ(audio.play(nullptr, 0, 0), kNoChannel);
}

} // namespace
} // namespace plonkaro
