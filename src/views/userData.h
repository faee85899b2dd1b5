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

    // The frames that move the sprite come from this clock.
    void stepsWith(const Scheduler& clock) { clock_ = &clock; }
    // The sprite's place and turn (degrees) as a frame leaves them.
    void moveTo(float px, float py, float degrees);
    // Between two frames the tile is drawn between where the last two left
    // it, by how far the clock will have come from the one to the next when
    // the picture is seen (leadMs from now); a tile that the last frame did
    // not move is drawn where it is.
    Affine drawnTransform(double leadMs) const override;
    Pose drawnPose(double leadMs) const;

private:
    const Scheduler* clock_ = nullptr;
    Pose before_;               // where the frame before the last one left it
    std::int64_t movedOn_ = -1; // the frame that last moved it
};

} // namespace plonkaro
