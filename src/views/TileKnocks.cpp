/*
 * Turns Box2D contacts into knocks. During a world step PreSolve raises hardest_ to the fastest
 * new impact; takeStepLevel, called after the step, maps it to a level and clears it for the next
 * one; play then sounds that level.
 */
#include "TileKnocks.h"

#include "art/SoundLibrary.h"
#include "platform/runtime/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

TileKnocks::TileKnocks(Audio& audio, const SoundLibrary& sounds, const Scheduler& clock)
    : audio_(audio), sounds_(sounds), clock_(clock) {}

int TileKnocks::levelFor(float impactSpeed) {
    // Negated so that NaN also gives 0; with a plain less-than it would fall through to level 3.
    if (!(impactSpeed >= kQuietestImpact)) return 0;
    if (impactSpeed < kMediumImpact) return 1;
    if (impactSpeed < kHardImpact) return 2;
    return 3;
}

void TileKnocks::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    // Only points that touch for the first time in this step are impacts;
    // the others are tiles lying or sliding on something.
    b2PointState before[b2_maxManifoldPoints], now[b2_maxManifoldPoints];
    b2GetPointStates(before, now, oldManifold, contact->GetManifold());
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    const b2Body* a = contact->GetFixtureA()->GetBody();
    const b2Body* b = contact->GetFixtureB()->GetBody();
    for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
        if (now[i] != b2_addState) continue;
        // Box2D calls this before solving the contact, so these are still approach speeds. Taking
        // them at the contact point counts a tile's spin, and the dot product drops sliding along
        // the surface.
        const b2Vec2 closing =
            b->GetLinearVelocityFromWorldPoint(world.points[i]) - a->GetLinearVelocityFromWorldPoint(world.points[i]);
        hardest_ = std::max(hardest_, std::fabs(b2Dot(closing, world.normal)));
    }
}

int TileKnocks::takeStepLevel() {
    const int level = levelFor(hardest_);
    hardest_ = 0;
    return level;
}

void TileKnocks::play(int level) {
    if (level <= 0) return;
    const double now = clock_.now();
    std::erase_if(ringingTill_, [now](double till) { return till <= now; });
    if (ringingTill_.size() >= kMostVoices) return;
    const SoundRef knock = sounds_.knock(level);
    // A knock that got no channel is not recorded, or it would hold a voice while silent.
    if (audio_.play(knock, 0, 0) == kNoChannel) return;
    ringingTill_.push_back(now + knock->durationMs());
}

} // namespace plonkaro
