#pragma once

#include "Canvas.h"
#include "Compositing.h"
#include "PaintSource.h"
#include "Rasterizer.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace plonkaro {

// What a Canvas keeps between calls. Shared by the files that implement
// Canvas, so that text can be laid onto the same pixels.
struct Canvas::Impl {
    PixelBuffer owned;
    PixelBuffer* target = nullptr;
    const TextEngine* text = nullptr;
    bool toldNoText = false;
    Affine transform{};
    // The pixels this canvas may paint (see Canvas::clipPixels).
    CoverageRasterizer::Bounds clipBox{0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    CoverageRasterizer::Bounds clip() const {
        return {clipBox.left, clipBox.top, std::min(clipBox.right, target->width()),
                std::min(clipBox.bottom, target->height())};
    }
    std::vector<Affine> saved;

    // Reused from call to call so that drawing does not allocate.
    CoverageRasterizer rasterizer;
    PolygonSet polygons;
    std::vector<Premultiplied> rowColors;

    // Paints whatever polygons the rasterizer holds, then empties it.
    void paintCoverage(const PaintSource& source);
    void paintCoverage(Color solid);
    void paintRowUniform(const PaintSource& source);
    void paint(const Paint& paint, const Affine& toPixels, float opacity = 1);
};

} // namespace plonkaro
