#pragma once

#include "platform/runtime/Scheduler.h"

// How the playfield's physics world meets the stage: lengths in metres at
// a fixed number of stage pixels each, and one world step per frame.
namespace plonkaro::physics {

inline constexpr int kPixelsPerMetre = 30;
inline constexpr float kStepSeconds = 1.0f / Scheduler::kFramesPerSecond;

} // namespace plonkaro::physics
