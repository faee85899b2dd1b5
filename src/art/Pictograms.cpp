/*
 * Pairs the drawing of each category's pictogram with paints mixed from one colour, then paints
 * them at a given place and size. The ...Parts functions build a table that names the paths of a
 * drawing and lists the coats for each. paintPictogram reads the drawing and hands it to
 * paintDrawing along with that table, so the names here have to agree with those in the drawing.
 * pictogramParts gives out the same tables without painting anything.
 */
#include "Pictograms.h"

#include "ArtFiles.h"

#include <string>

namespace plonkaro::art {
namespace {

Coat solid(Color color) { return Coat{Paint{Paint::Kind::Solid, color}}; }
// A shadow cast straight down by the path it is painted under.
Coat dropShadow() { return Coat{Paint::solid(0x000000, 0.18f), {0, 0.05f}}; }

// Mane, face, ears and muzzle follow `color`, while eyes, nose and mouth keep one fixed dark
// brown. For palette::animals (204, 153, 0) the mane becomes (159, 119, 0) and the face (224, 194,
// 102).
PictogramParts lionHeadParts(Color color) {
    const Color mane = darker(color, 0.22f);
    const Color face = lighter(color, 0.4f);
    const Color ink = rgb(0x4A2A0E);
    return {"lion.svg",
            {
                {"mane", {solid(mane)}},
                {"tuft", {{Paint::linear({0, -1}, {0, 1}, lighter(mane, 0.12f), darker(mane, 0.12f))}}},
                {"ear", {solid(face)}},
                {"inner-ear", {solid(darker(color, 0.05f))}},
                {"face", {{Paint::linear({0, -0.55f}, {0, 0.55f}, lighter(face, 0.15f), face)}}},
                {"muzzle", {solid(lighter(color, 0.78f))}},
                {"eye", {solid(ink)}},
                {"glint", {solid(palette::white)}},
                {"brow", {solid(darker(mane, 0.1f))}},
                {"nose", {solid(ink)}},
                {"mouth-line", {solid(ink)}},
                {"mouth", {solid(ink)}},
            }};
}

PictogramParts footballParts(Color color) {
    // Places the light relative to the ball: the radial paint is centred at (-0.287, -0.328), up
    // and to the left of the middle, and reaches 0.82 * 1.5 = 1.23.
    constexpr float kBall = 0.82f;
    const Color seam = darker(color, 0.35f);
    return {
        "football.svg",
        {
            {"ball", {dropShadow(), solid(seam)}},
            {"leather",
             {{Paint::radial({-kBall * 0.35f, -kBall * 0.4f}, kBall * 1.5f, palette::white, lighter(color, 0.62f))}}},
            {"seam", {solid(seam)}},
            {"patch", {solid(color)}},
            {"shine", {{Paint::solid(0xFFFFFF, 0.7f)}}},
        }};
}

PictogramParts appleParts(Color color) {
    // Halfway between the apple's colour and a fixed green, so the leaf stands out from a green
    // apple yet still goes with it. For palette::food (51, 153, 0) it is (87, 173, 34).
    const Color leaf = mix(color, rgb(0x7BC043), 0.5f);
    // The leaf's shading runs from its stalk to its tip.
    const Vec2 leafStalk{0.08f, -0.52f}, leafTip{0.5f, -0.74f};
    return {"apple.svg",
            {
                {"body",
                 {dropShadow(), {Paint::radial({-0.25f, -0.2f}, 1.05f, lighter(color, 0.35f), darker(color, 0.18f))}}},
                {"shine", {{Paint::solid(0xFFFFFF, 0.45f)}}},
                {"stem", {solid(rgb(0x6B4020))}},
                {"leaf", {{Paint::linear(leafStalk, leafTip, darker(leaf, 0.1f), lighter(leaf, 0.2f))}}},
                {"vein", {solid(withAlpha(lighter(leaf, 0.5f), 0.8f))}},
            }};
}

PictogramParts skylineParts(Color color) {
    const Color tower = darker(color, 0.15f);
    PictogramParts parts{"skyline.svg",
                         {
                             {"sun", {solid(lighter(color, 0.7f))}},
                             {"tower", {solid(tower)}},
                             {"tower-globe", {solid(tower)}},
                             {"tower-ring", {solid(darker(tower, 0.15f))}},
                             {"antenna", {solid(tower)}},
                             {"tower-glint", {{Paint::solid(0xFFFFFF, 0.5f)}}},
                             {"windows", {solid(withAlpha(rgb(0xFFF1C4), 0.9f))}},
                             {"ground", {solid(darker(color, 0.3f))}},
                         }};
    // The houses from left to right, each a little lighter (> 0) or darker
    // (< 0) than the city's colour, with a shaded right edge.
    constexpr float kHouseShades[] = {0.15f, -0.05f, 0.25f, 0.1f, -0.12f, 0.2f, 0.05f};
    // Counted up before use, so the names run from wall-1 to wall-7, each with its wall-edge. A
    // further shade needs two more paths of those names in the drawing.
    int number = 0;
    for (float shade : kHouseShades) {
        // The sign picks the direction and the size gives the amount: -0.12, the fifth shade,
        // makes wall-5 darker by 0.12.
        const Color wall = shade < 0 ? darker(color, -shade) : lighter(color, shade);
        const std::string n = std::to_string(++number);
        parts.paints.push_back({"wall-" + n, {solid(wall)}});
        parts.paints.push_back({"wall-edge-" + n, {solid(darker(wall, 0.15f))}});
    }
    return parts;
}

void paintPictogram(Canvas& canvas, Vec2 center, float radius, const PictogramParts& parts) {
    const std::optional<std::vector<DrawingPath>> drawing = readDrawing(artFile(parts.file));
    // Leaves before save(), so the canvas state stays balanced when there is no drawing to paint.
    if (!drawing) return; // the pictogram tests read every drawing
    canvas.save();
    // Moving comes before scaling, since otherwise the centre would be multiplied by the radius
    // too. After both, one unit is the radius: at radius 20 the shadow's offset of 0.05 is 1
    // canvas unit.
    canvas.translate(center.x, center.y);
    canvas.scale(radius, radius);
    paintDrawing(canvas, *drawing, parts.paints);
    canvas.restore();
}

} // namespace

void lionHead(Canvas& canvas, Vec2 c, float r, Color color) { paintPictogram(canvas, c, r, lionHeadParts(color)); }
void football(Canvas& canvas, Vec2 c, float r, Color color) { paintPictogram(canvas, c, r, footballParts(color)); }
void apple(Canvas& canvas, Vec2 c, float r, Color color) { paintPictogram(canvas, c, r, appleParts(color)); }
void skyline(Canvas& canvas, Vec2 c, float r, Color color) { paintPictogram(canvas, c, r, skylineParts(color)); }

std::vector<PictogramParts> pictogramParts(Color color) {
    return {lionHeadParts(color), footballParts(color), appleParts(color), skylineParts(color)};
}

} // namespace plonkaro::art
