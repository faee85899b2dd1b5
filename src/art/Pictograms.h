#pragma once

#include "Drawing.h"
#include "Palette.h"

#include <string_view>
#include <vector>

// The pictograms of the categories' boxes, each drawn in tones of `color`
// inside a circle of `radius` around `center`. Their shapes are drawings
// in src/art/pictograms/, which an artist can redraw; their paints are here.
namespace plonkaro::art {

void lionHead(Canvas& canvas, Vec2 center, float radius, Color color);
void football(Canvas& canvas, Vec2 center, float radius, Color color);
void apple(Canvas& canvas, Vec2 center, float radius, Color color);
void skyline(Canvas& canvas, Vec2 center, float radius, Color color);

// What a pictogram is made of. The drawing's frame has the pictogram's
// centre at (0, 0) and its radius 1, and the paints are given in it.
struct PictogramParts {
    std::string_view file; // the drawing, one of artFiles()
    PaintTable paints;
};

// The parts of the lion's head, the football, the apple and the skyline.
std::vector<PictogramParts> pictogramParts(Color color);

} // namespace plonkaro::art
