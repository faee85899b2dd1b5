#pragma once

#include "platform/geometry/Geometry.h"

#include <array>

// Where the result box and its three stars sit, in design units from the
// result's anchor (half the stage width, a third of the playfield's
// height): the top-left corners of the box and of each star's picture. The
// box's picture paints a slot under each star, so both are placed from here.
namespace plonkaro::design {

inline constexpr Vec2 kResultBoxOffset{-210, -100};
inline constexpr float kStarPictureSide = 64;
inline constexpr std::array<Vec2, 3> kResultStarOffsets{{{-58, 254}, {24, 218}, {93, 257}}};

} // namespace plonkaro::design
