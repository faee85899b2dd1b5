#pragma once

#include "platform/display/Label.h"
#include "platform/display/Sprite.h"
#include "platform/raster/Picture.h"

namespace plonkaro {

// What a node draws, painted into pixels at a scale, and where those pixels
// lie in the node's own units: pixel (px, py) covers topLeft + (px, py) /
// pixelsPerUnit. Every raster has a fully transparent frame at least one
// pixel wide with the edge colours bled into it, so that a texture made
// from it fades out smoothly at its edges when it is turned and filtered.
struct Raster {
    PixelBuffer pixels;
    Vec2 topLeft{};
    float pixelsPerUnit = 1;
    // A picture the same all across is painted one pixel wide, with no
    // frame at its sides: that pixel stands for all its width in units.
    float unitsAcross = 0; // 0: pixels are square, pixelsPerUnit both ways
};

Raster paintPicture(const Picture& picture, int frame, float scale, const TextEngine& text);

// The same in steps, so that bands of one picture can be painted at once on
// several threads: the empty raster first, then its rows in bands (each
// thread with its own text engine), and when every band is painted, the
// edge colours bled into the frame, again in bands. Not transparent: its
// bytes are left unset, for a raster that a kept copy is read into (and
// cleared by restoreKeptPicture where none is read).
Raster emptyPictureRaster(const Picture& picture, float scale, bool transparent = true);
void paintPictureRows(Raster& raster, const Picture& picture, int frame, float scale, const TextEngine& text, int top,
                      int bottom);
void finishPictureRows(Raster& raster, int top, int bottom);

Raster paintGraphics(const Graphics& graphics, float scale);
// A size in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
};

// The label's text as shown; the raster is never larger than `largest`.
Raster paintLabel(const Label& label, float scale, PixelSize largest);

} // namespace plonkaro
