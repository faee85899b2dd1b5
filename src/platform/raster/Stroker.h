#pragma once

#include "Canvas.h"
#include "Rasterizer.h"

#include <vector>

namespace plonkaro {

// The area a stroke covers, as pieces whose union is the stroke: a band
// for every segment and a wedge for every join and cap. The pieces overlap
// and all wind the same way, so a non-zero fill of them paints the stroke
// once. `tolerance` bounds how far round joins and caps may stray from a
// true circle, in the units of the contours.
void outlineStroke(const std::vector<Path::Contour>& contours, float halfWidth, const StrokeStyle& style,
                   float tolerance, PolygonSet& out);

} // namespace plonkaro
