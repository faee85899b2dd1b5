#pragma once

namespace plonkaro {

// Lengths that a finger or an eye needs are given in density-independent
// pixels: a 160th of an inch, about what a CSS pixel is in a phone's
// browser (and a point on an iPhone). The stage's density turns them into
// stage pixels.
constexpr float kDensityIndependentPerInch = 160;

// A length in millimetres as density-independent pixels.
constexpr float millimetres(float mm) { return mm * kDensityIndependentPerInch / 25.4f; }

} // namespace plonkaro
