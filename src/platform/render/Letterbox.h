#pragma once

#include "platform/geometry/Geometry.h"

namespace plonkaro {

// Where the stage lies in the output: scaled uniformly to fit, centred,
// with bars on the two sides that are left over. The offset is whole
// pixels, so that what sits on the stage's pixel grid stays on the output's.
struct Letterbox {
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;
    float stageWidth = 0;
    float stageHeight = 0;

    static Letterbox fit(int stageWidth, int stageHeight, int outputWidth, int outputHeight);

    Affine stageToOutput() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
    Vec2 outputToStage(Vec2 output) const { return {(output.x - offsetX) / scale, (output.y - offsetY) / scale}; }
    // The stage's area in output pixels.
    Rect stageRect() const { return {offsetX, offsetY, stageWidth * scale, stageHeight * scale}; }
};

} // namespace plonkaro
