#pragma once

#include <cmath>

namespace plonkaro {

// The scales (output pixels per unit) a node's content may be painted at.
// At rest it is painted at its exact scale, so that it lands pixel for
// pixel; the exact scale is snapped to a very fine ladder only so that the
// rounding noise of a turning node does not count as a change. While an
// animation scales it, it is painted on a coarse ladder instead, a quarter
// of an octave a step, rounded up: a dozen textures for a whole pop-up
// animation rather than one a frame, each shown at most a fifth smaller
// than painted, which linear filtering handles well. ScaleTracker decides
// which of the two applies, from the node's own scale on the stage: a
// change of the output's size alone (a resized window) is no animation, and
// is painted at the new exact scale straight away.
struct PaintScale {
    float exact = 0;
    float animated = 0;
    float onStage = 0; // the node's scale on the stage, snapped as the exact one
};

inline constexpr float kExactStepsPerOctave = 4096;
inline constexpr float kAnimatedStepsPerOctave = 4;

// `scale` on a ladder of `stepsPerOctave` steps each octave, which has
// every power of two on it; 0 for a scale too small to see.
inline float snapScale(float scale, float stepsPerOctave) {
    if (!(scale > 1e-4f) || !std::isfinite(scale)) return 0;
    return std::exp2(std::round(std::log2(scale) * stepsPerOctave) / stepsPerOctave);
}

// The next step up, or `scale` itself when it is (within rounding) on one.
inline float snapScaleUp(float scale, float stepsPerOctave) {
    if (!(scale > 1e-4f) || !std::isfinite(scale)) return 0;
    return std::exp2(std::ceil(std::log2(scale) * stepsPerOctave - 1e-3f) / stepsPerOctave);
}

// The node's scale on the stage is snapped, not the product: the output's
// letterbox scale is exact, so a node at its natural size is painted at
// exactly the output's scale.
inline PaintScale paintScaleFor(float stageScale, float outputScale) {
    const float onStage = snapScale(stageScale, kExactStepsPerOctave);
    return {onStage * outputScale, snapScaleUp(stageScale, kAnimatedStepsPerOctave) * outputScale, onStage};
}

} // namespace plonkaro
