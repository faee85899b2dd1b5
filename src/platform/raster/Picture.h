#pragma once

#include "Canvas.h"

#include <functional>
#include <memory>
#include <string>

namespace plonkaro {

// A named picture, painted in code. It is described in design units and
// painted afresh at whatever pixel scale it is drawn, so it stays crisp on
// every screen. The origin (registration point) is where a node that shows
// the picture is placed: the picture covers (-originX, -originY) to
// (width - originX, height - originY) in the node's own units.
struct Picture {
    std::string name;
    float width = 0;
    float height = 0;
    float originX = 0;
    float originY = 0;
    int frameCount = 1; // animated pictures have several frames
    // The picture changes only from top to bottom (a band of gradients
    // right across): a renderer may paint one column and stretch it.
    bool sameAcross = false;
    // Paints frame `frame` with (0, 0) the picture's top-left corner; the
    // canvas transform already maps design units to pixels.
    std::function<void(Canvas&, int frame)> paint;
};

using PictureRef = std::shared_ptr<const Picture>;

// The same picture cut down to its top-left `width` x `height` units: what
// lies beyond is not painted at all. For a picture of which only a part is
// ever seen, such as a backdrop wider than the stage.
PictureRef croppedPicture(const PictureRef& picture, float width, float height);

// The pixels that `units` take at a scale: ceil(units * scale), but a size
// a rounding hair above a whole number is that number.
int pixelsFor(float units, float scale);

// Paints a picture at a scale into a new buffer of ceil(size * scale) pixels.
PixelBuffer rasterize(const Picture& picture, float scale, int frame = 0, const TextEngine* text = nullptr);

} // namespace plonkaro
