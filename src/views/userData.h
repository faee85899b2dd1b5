#pragma once

#include "PhysicsUnits.h"
#include "platform/display/Sprite.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <vector>

namespace plonkaro {

class Scheduler;

// The sprite that draws one letter tile: the tile's square outlined by a
// black 1-pixel line and filled with the tile's picture as a repeating,
// smoothed bitmap fill centred on the sprite's origin. Made once, when the
// tile is made; frames only move and turn it.
class userData : public Sprite {
public:
    // number: the tile's running number in its view; vertices: the tile's
    // polygon in metres; bitmap: its picture.
    userData(std::int32_t number, const std::vector<b2Vec2>& vertices, BitmapRef bitmap);

    std::int32_t id;
    BitmapRef texture;

    struct Pose {
        float x = 0;
        float y = 0;
        float rotation = 0;
    };

    // How fast the tile moves: pixels and degrees a second.
    struct Motion {
        float x = 0;
        float y = 0;
        float rotation = 0;
    };

    // How many frames a tile takes to go from being drawn between its last
    // two frames to being drawn ahead of the last one, and back.
    static constexpr int kAheadEaseFrames = 4;

    // The frames that move the sprite come from this clock.
    void stepsWith(const Scheduler& clock) { clock_ = &clock; }
    // The sprite's place and turn (degrees) as a frame leaves them, and how
    // fast the tile moves there.
    void moveTo(float px, float py, float degrees, Motion motion);
    // Between two frames the tile is drawn between where the last two left
    // it, by how far the clock will have come from the one to the next when
    // the picture is seen (leadMs from now); a tile that the last frame did
    // not move is drawn where it is. A tile that follows the finger is drawn
    // ahead instead, so that it answers the finger no later than where the
    // last frame left it: from where the last frame left it on by its motion
    // over that part of a frame (never more than one frame's way), less what
    // the frame before had foreseen wrongly, which fades out over the frame,
    // so that the tile never jumps at a frame. Taken and let go, it eases
    // from the one way to the other over kAheadEaseFrames frames.
    Affine drawnTransform(double leadMs) const override;
    Pose drawnPose(double leadMs) const;

    // Whether the tile follows the finger, from this frame on.
    void followFinger(bool on);
    bool followsFinger() const { return followsFinger_; }

private:
    // How far (0 to 1) the tile is drawn ahead rather than between its
    // frames, at a moment `phase` of the way from the last frame to the next.
    float aheadWeight(double phase) const;

    const Scheduler* clock_ = nullptr;
    Pose before_;               // where the frame before the last one left it
    Pose reached_;              // where it was drawn ahead to when the last frame ran
    Motion motion_;             // how fast it moved as the last frame left it
    std::int64_t movedOn_ = -1; // the frame that last moved it
    bool followsFinger_ = false;
    float aheadFrom_ = 0;         // the weight when it was last taken or let go
    std::int64_t followedOn_ = 0; // the frame it was last taken or let go in
};

} // namespace plonkaro
