#pragma once

#include "Canvas.h"

#include <optional>
#include <string_view>

namespace plonkaro {

// Reads SVG path data, the text of a path element's `d` attribute, into a
// Path: every command of the path grammar (M L H V C S Q T A Z, absolute in
// upper case and relative in lower case), argument groups repeated without
// repeating the letter, and the number syntax of SVG ("-.5e2", "1.5.5" for
// 1.5 and 0.5, the arc flags written without separators as in "a1 1 0 011 1").
// Circular arcs become Path arcs; arcs of an ellipse become cubic curves.
// Data that does not follow the grammar gives no path at all, rather than
// the part before the mistake; empty data gives an empty path.
std::optional<Path> parseSvgPath(std::string_view d);

} // namespace plonkaro
