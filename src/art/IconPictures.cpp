/*
 * Paints the app icon, a rounded blue square with three letter tiles on a wooden floor, and offers
 * it as a still picture of 256 by 256, the size its coordinates are laid out for.
 */
#include "ArtCatalogue.h"
#include "Looks.h"

namespace plonkaro::art {
namespace {

void paintAppIcon(Canvas& canvas) {
    const Rect square{8, 8, 240, 240};
    const Polygon outline = roundedRectPoints(square, 52);
    roundedRectShadow(canvas, square, 52, {0, 4}, 6, 0.35f);
    canvas.fill(toPath(outline), Paint::linear({0, square.y}, {0, square.bottom()}, rgb(0x5CC2F2), rgb(0x2C7FD4)));
    // The gloss is cut to the rounded outline, as a plain rectangle would spill over the corners.
    canvas.fill(toPath(clipToConvex(outline, {{0, 0}, {256, 0}, {256, 110}, {0, 110}})),
                Paint::linear({0, square.y}, {0, 110}, withAlpha(palette::white, 0.28f), withAlpha(palette::white, 0)));

    // The floor the tiles stand on.
    const float floorTop = 196;
    canvas.fill(
        toPath(clipToConvex(outline, {{0, floorTop}, {256, floorTop}, {256, 256}, {0, 256}})),
        Paint::linear({0, floorTop}, {0, square.bottom()}, palette::floorTop, darker(palette::floorPlank, 0.2f)));
    canvas.fillRect({square.x + 20, floorTop, square.w - 40, 3}, Paint::solid(0xD9A673, 0.8f));

    // Both tiles stand on the floor: their top is 196 - 84 = 112 and their foot 196.
    letterTile(canvas, {40, floorTop - 84, 84, 84}, "P", 3);
    letterTile(canvas, {132, floorTop - 84, 84, 84}, "L", 11);
    canvas.save();
    canvas.translate(128, 66);
    canvas.rotate(14);
    // Drawn around the origin, so the rotation turns the tile about its own middle at (128, 66).
    letterTile(canvas, {-38, -38, 76, 76}, "O", 7);
    canvas.restore();

    canvas.stroke(toPath(outline), 3, withAlpha(rgb(0x1C4E8A), 0.5f));
}

} // namespace

PictureList iconPictures() {
    PictureList out;
    out.push_back(still("appIcon", 256, 256, paintAppIcon));
    return out;
}

} // namespace plonkaro::art
