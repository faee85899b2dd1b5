/*
 * Each request reads the clock once, goes to the inner output, then is logged and updates the list
 * of running plays. Whether a sound is playing is worked out from those computed end times and the
 * clock; the inner output is never asked. Ended plays are dropped only during requests, so the
 * queries compare end times again.
 */
#include "RecordingAudio.h"

#include "PlayTiming.h"
#include "SilentAudio.h"

#include <algorithm>

namespace plonkaro {

RecordingAudio::RecordingAudio(std::unique_ptr<Audio> inner, std::function<double()> clock)
    : inner_(inner ? std::move(inner) : std::make_unique<SilentAudio>()), clock_(std::move(clock)) {}

// Plays already listed keep their end times, but are not started again on the new output.
void RecordingAudio::setOutput(std::unique_ptr<Audio> output) {
    inner_ = output ? std::move(output) : std::make_unique<SilentAudio>();
}

void RecordingAudio::record(AudioLogEntry entry) {
    if (log_.size() == kLogLimit) log_.pop_front();
    log_.push_back(std::move(entry));
}

Channel RecordingAudio::play(const SoundRef& sound, double startMs, int loops) {
    const double now = clock_();
    const Channel channel = inner_->play(sound, startMs, loops);
    AudioLogEntry entry{now, "play", std::nullopt, channel, startMs, loops};
    if (sound) entry.sound = sound->name;
    record(std::move(entry));

    forgetEnded(now);
    // A refused play stays in the log but never counts as playing.
    if (sound && channel != kNoChannel) {
        // A 1000 ms sound started at 250 with 2 loops when the clock reads 5000 ends at 5000 +
        // 3000 - 250 = 7750.
        plays_.push_back({sound->name, channel, now + playLengthMs(*sound, startMs, loops)});
        forgetEnded(now); // a play of no length has ended already
    }
    return channel;
}

void RecordingAudio::stop(Channel channel) {
    const double now = clock_();
    inner_->stop(channel);
    AudioLogEntry entry{now, "stop", std::nullopt, channel, 0, 0};
    // Name what the channel was given even when it had ended by itself:
    // the log shows what the caller meant to stop.
    for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
        // Searched newest first; the name stays empty once the play has dropped out of the log.
        if (it->op == "play" && it->channel == channel && channel != kNoChannel) {
            entry.sound = it->sound;
            break;
        }
    }
    record(std::move(entry));

    for (Play& p : plays_) {
        if (p.channel == channel) cutShort(p, now);
    }
    forgetEnded(now);
}

void RecordingAudio::stopAll() {
    const double now = clock_();
    inner_->stopAll();
    record({now, "stopAll", std::nullopt, kNoChannel, 0, 0});
    ++stopAllCount_;
    for (Play& p : plays_) cutShort(p, now);
    forgetEnded(now);
}

bool RecordingAudio::isPlaying(const std::string& soundName) const {
    const double now = clock_();
    return std::any_of(plays_.begin(), plays_.end(),
                       [&](const Play& p) { return p.sound == soundName && now < p.endsAt; });
}

std::vector<std::string> RecordingAudio::playingNow() const {
    const double now = clock_();
    std::vector<std::string> names;
    for (const Play& p : plays_) {
        if (now < p.endsAt) names.push_back(p.sound);
    }
    return names;
}

void RecordingAudio::forgetEnded(double now) {
    // The end is exclusive, matching the queries: a play ending at 7750 is over at 7750.
    std::erase_if(plays_, [now](const Play& p) { return p.endsAt <= now; });
}

} // namespace plonkaro
