#pragma once

#include "PhysicsUnits.h"
#include "platform/display/Sprite.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <vector>

namespace plonkaro {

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
};

} // namespace plonkaro
