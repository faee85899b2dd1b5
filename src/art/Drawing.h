#pragma once

#include "platform/raster/Canvas.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Drawings kept as SVG files: their shapes come from the file, their paints
// from the program, matched by the id of each path.
namespace plonkaro::art {

struct DrawingPath {
    std::string id;
    Path path;
};

// The path elements of an SVG text, in the order they are painted. Only
// their `id` and `d` are read; anything else in the file is left alone.
// Nothing when the text cannot be drawn as its author saw it: a tag left
// open, a path without an id or with data that does not read, two paths
// of one id, or a `transform` anywhere (the shapes would land elsewhere).
std::optional<std::vector<DrawingPath>> readDrawing(std::string_view svg);

// One layer of paint over a path, moved by `offset` (a shadow under it).
struct Coat {
    Paint paint;
    Vec2 offset{};
};

// The paints of a drawing's paths. Several paths can share one entry: a
// path takes the entry of its id, or else that of its id without a trailing
// "-<number>" ("tuft-3" is painted as "tuft").
struct PathPaint {
    std::string id;
    std::vector<Coat> coats;
};
using PaintTable = std::vector<PathPaint>;

// The entry that paints the path of that id, or null.
const PathPaint* paintFor(const PaintTable& paints, std::string_view id);

// Paints every path with its coats, in the drawing's order, in the canvas's
// current units. A path without paint is left out.
void paintDrawing(Canvas& canvas, const std::vector<DrawingPath>& drawing, const PaintTable& paints);

} // namespace plonkaro::art
