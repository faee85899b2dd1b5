#pragma once

#include "Palette.h"

#include "platform/raster/Canvas.h"

// The pictograms of the four categories, each drawn in tones of `color`
// inside a circle of `radius` around `center`.
namespace plonkaro::art {

void lionHead(Canvas& canvas, Vec2 center, float radius, Color color);
void football(Canvas& canvas, Vec2 center, float radius, Color color);
void apple(Canvas& canvas, Vec2 center, float radius, Color color);
void skyline(Canvas& canvas, Vec2 center, float radius, Color color);

} // namespace plonkaro::art
