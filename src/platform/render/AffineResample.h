#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/raster/PixelBuffer.h"

#include <cstdint>

namespace plonkaro {

// A block of whole output pixels.
struct PixelArea {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// The output pixels that `source`, mapped by `sourceToOutput` (source
// pixels to output pixels), may touch inside `clip`.
PixelArea resampledArea(const PixelBuffer& source, const Affine& sourceToOutput, const PixelArea& clip);

// Paints `area` of the output into `target` (its top-left pixel is the
// area's top-left, `pitch` bytes a row, RGBA): each pixel is the source
// sampled bilinearly under the inverse map, transparent where the source
// does not reach. The source's outermost ring of pixels must be fully
// transparent, as every node texture's is: samples that would mix it with
// what lies beyond are transparent anyway, and are skipped. Straight alpha
// is filtered as it is, which is right for sources whose transparent
// pixels carry their neighbours' colour.
void resampleAffine(const PixelBuffer& source, const Affine& sourceToOutput, const PixelArea& area,
                    std::uint8_t* target, int pitch);

} // namespace plonkaro
