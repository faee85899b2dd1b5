/*
 * Derives the one scale and offset that Letterbox's mappings share in both directions.
 */
#include "Letterbox.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

Letterbox Letterbox::fit(int stageWidth, int stageHeight, int outputWidth, int outputHeight) {
    Letterbox box;
    // Sizes below 1 count as 1, which keeps the scale above zero for outputToStage to divide by.
    box.stageWidth = static_cast<float>(std::max(stageWidth, 1));
    box.stageHeight = static_cast<float>(std::max(stageHeight, 1));
    const float ow = static_cast<float>(std::max(outputWidth, 1));
    const float oh = static_cast<float>(std::max(outputHeight, 1));
    // An 800x600 stage in 1920x1080 takes min(2.4, 1.8) = 1.8, leaving 480 columns, so offsetX is
    // 240.
    box.scale = std::min(ow / box.stageWidth, oh / box.stageHeight);
    box.offsetX = std::round((ow - box.stageWidth * box.scale) / 2);
    box.offsetY = std::round((oh - box.stageHeight * box.scale) / 2);
    return box;
}

} // namespace plonkaro
