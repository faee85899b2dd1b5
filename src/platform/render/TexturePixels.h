#pragma once

#include "platform/raster/PixelBuffer.h"

namespace plonkaro {

// A copy of the pixels inside a fully transparent frame `margin` pixels wide.
PixelBuffer withMargin(const PixelBuffer& pixels, int margin);

// Gives every fully transparent pixel that touches a visible one the
// (opacity-weighted) colour of its visible neighbours, keeping it
// transparent. Textures hold straight alpha: without this, filtering
// between a visible pixel and its transparent neighbour would mix in the
// neighbour's black and draw a dark seam round every turned shape.
void bleedEdgeColours(PixelBuffer& pixels);
// The same for the rows top .. bottom - 1 only, reading their neighbours
// above and below: bands of one buffer may bleed at the same time.
void bleedEdgeColours(PixelBuffer& pixels, int top, int bottom);

} // namespace plonkaro
