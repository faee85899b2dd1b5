#pragma once

#include "Sound.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plonkaro {

// One request to the sound output, as the recorder saw it.
struct AudioLogEntry {
    double t = 0;                     // clock time of the request, ms
    std::string op;                   // "play", "stop" or "stopAll"
    std::optional<std::string> sound; // the sound played or stopped; none for stopAll
    Channel channel = kNoChannel;     // the channel play() gave, or the one stopped
    double startMs = 0;               // play only: the start position asked for
    int loops = 0;                    // play only: the repeats asked for
};

// Passes every request on to another sound output and keeps a log of them,
// and knows from the clock which sounds are playing: a play lasts its
// first round from the start position plus every repeat in full, unless its
// channel is stopped or stopAll comes first. The headless runner uses it
// to report what a player would have heard.
class RecordingAudio final : public Audio {
public:
    // The clock gives the current time in ms and never runs backwards.
    // Without an inner output the recorder plays nothing itself.
    RecordingAudio(std::unique_ptr<Audio> inner, std::function<double()> clock);

    Channel play(const SoundRef& sound, double startMs, int loops) override;
    void stop(Channel channel) override;
    void stopAll() override;

    // The latest requests, oldest first: the log keeps at most kLogLimit
    // entries, so a program that runs for days does not grow with it.
    static constexpr std::size_t kLogLimit = 4096;
    const std::deque<AudioLogEntry>& log() const { return log_; }

    // Passes the requests from now on to another output (one opened late,
    // after the first frame is on the screen). Null means silence.
    void setOutput(std::unique_ptr<Audio> output);
    int stopAllCount() const { return stopAllCount_; }

    // Whether a sound of this name is playing at the clock's current time.
    bool isPlaying(const std::string& soundName) const;
    // The names of the sounds playing now, one per playing channel, in the
    // order they were started.
    std::vector<std::string> playingNow() const;

private:
    struct Play {
        std::string sound;
        Channel channel;
        double endsAt; // when it ends by itself, or was cut short
    };

    // Forgets the plays that have ended; the clock only moves forward.
    void forgetEnded(double now);
    void cutShort(Play& play, double now) { play.endsAt = std::min(play.endsAt, now); }

    std::unique_ptr<Audio> inner_;
    std::function<double()> clock_;
    void record(AudioLogEntry entry);

    std::deque<AudioLogEntry> log_;
    std::vector<Play> plays_;
    int stopAllCount_ = 0;
};

} // namespace plonkaro
