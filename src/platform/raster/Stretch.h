#pragma once

#include "platform/display/Geometry.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

// The most the linear part of t lengthens any direction (its largest
// singular value): what decides how finely curves must be flattened.
inline float largestStretch(const Affine& t) {
    const float sum = t.a * t.a + t.b * t.b + t.c * t.c + t.d * t.d;
    const float det = t.a * t.d - t.b * t.c;
    return std::sqrt((sum + std::sqrt(std::max(0.0f, sum * sum - 4 * det * det))) / 2);
}

} // namespace plonkaro
