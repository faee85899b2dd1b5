#pragma once

namespace plonkaro {

// How a held tile hangs. The finger's first drag joint holds the gripped
// point; the second pulls the point 0.2 m below it towards the lower right
// with 40 times the tile's mass, which turns the tile. Gripped 0.2285 m
// (6.86 px) left of its centre line, gravity's pull on the centre cancels
// that turn and the tile hangs level.
inline constexpr float kLevelGripLeft = 6.86f;

// The grip joint carries the tile's weight and the second joint's pull
// with a spring of 3 Hz, so the gripped point hangs this far right of and
// below the finger, in pixels (the sag grows with the square of the
// spring's period: a 5 Hz grip hung 0.87 and 1.61).
inline constexpr float kSagRight = 2.42f;
inline constexpr float kSagDown = 4.47f;

// Speeding up or slowing down straight up or down would turn the tile
// (its centre is off the grip's vertical); moving along a slope of this
// many pixels sideways (rightwards going down) per pixel up or down keeps
// it level. gripDepth: how far above the centre the tile is held.
inline float levelSlope(float gripDepth) { return kLevelGripLeft / gripDepth; }

// The usual grip depth, in tile sides: close to the top edge, where the
// level-keeping slope is steepest and the tile hangs steadily.
inline constexpr float kGripDepth = 0.45f;

} // namespace plonkaro
