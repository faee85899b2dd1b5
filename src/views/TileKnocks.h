#pragma once

#include "platform/audio/Sound.h"

#include <box2d/box2d.h>

#include <vector>

namespace plonkaro {

class Scheduler;
class SoundLibrary;

// The wooden knock of a tile that lands or hits another: the world reports
// every new contact of a step here, and after the step the hardest impact
// of it, if hard enough to hear, plays a knock whose loudness follows the
// impact. A few knocks at most ring at once, so a heap of tiles settling
// does not clatter.
class TileKnocks final : public b2ContactListener {
public:
    // Slower than this, in metres per second along the contact's normal, an
    // impact is not heard: a tile resting or sliding on another, the small
    // hops below the world's bounce threshold.
    static constexpr float kQuietestImpact = 4.0f;
    // From these speeds on the knock is of the second and the third level.
    static constexpr float kMediumImpact = 6.5f;
    static constexpr float kHardImpact = 12.0f;
    static constexpr std::size_t kMostVoices = 3;

    TileKnocks(Audio& audio, const SoundLibrary& sounds, const Scheduler& clock);

    // The knock level of an impact at this speed: 0 for none, else 1 to 3.
    static int levelFor(float impactSpeed);

    // After each world step: the level of the knock the step calls for (0
    // for none); its impacts are forgotten.
    int takeStepLevel();
    // Plays a knock of that level, unless kMostVoices are still ringing.
    void play(int level);

    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

private:
    Audio& audio_;
    const SoundLibrary& sounds_;
    const Scheduler& clock_;
    float hardest_ = 0;               // the hardest new impact of this step
    std::vector<double> ringingTill_; // when each knock still ringing ends, clock ms
};

} // namespace plonkaro
