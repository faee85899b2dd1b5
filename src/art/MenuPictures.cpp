/*
 * Paints the menu's still pictures: a landscape background, a translucent band, a coin with a
 * star, a badge and a banner. The paint functions draw from back to front in their picture's own
 * units, measured from its top-left corner. menuPictures pairs each function with a name and a
 * size, and the size has to match the coordinates used inside it. PictureLibrary takes the list
 * and throws if a name is already taken.
 */
#include "ArtCatalogue.h"
#include "DesignUnits.h"
#include "Looks.h"

#include <algorithm>
#include <cmath>

namespace plonkaro::art {
namespace {

constexpr float kHomeWidth = 1400;
constexpr float kHomeHeight = design::kMenuDesignHeight;

// Offsets are fractions of `size`: a cloud of size 130 spans about 107 units to the left of `at`
// and 112 to the right. The puffs and the flat base become one path because alpha is below 1;
// filled one by one, they would look denser wherever they overlap.
void cloud(Canvas& canvas, Vec2 at, float size, float alpha) {
    const auto puff = [&](float x, float y, float r) { return circlePoints(at + Vec2{x, y} * size, r * size, 48); };
    const Path shape = unionOf(
        {puff(-0.5f, 0.08f, 0.32f), puff(-0.12f, -0.12f, 0.42f), puff(0.3f, -0.02f, 0.34f), puff(0.62f, 0.12f, 0.24f),
         roundedRectPoints({at.x - 0.72f * size, at.y, 1.5f * size, 0.36f * size}, 0.18f * size)});
    canvas.save();
    canvas.translate(0, size * 0.06f);
    canvas.fill(shape, Paint::solid(0x5A9BC4, alpha * 0.18f));
    canvas.restore();
    canvas.fill(shape, Paint::linear(at + Vec2{0, -0.5f * size}, at + Vec2{0, 0.4f * size},
                                     withAlpha(palette::white, alpha), withAlpha(rgb(0xEAF6FD), alpha)));
}

// Samples the ridge every 20 units, then closes the outline through the two bottom corners. The
// sine factor runs from 0.2 to 1, so with base 455 and amplitude 55 the ridge keeps between y =
// 400 and 444, just below the 390 where that hill's gradient starts.
Polygon hill(float base, float amplitude, float waves, float phase) {
    Polygon out;
    constexpr int kSteps = 70;
    for (int s = 0; s <= kSteps; ++s) {
        const float x = kHomeWidth * s / kSteps;
        out.push_back({x, base - amplitude * (0.6f + 0.4f * std::sin(2 * kPi * waves * x / kHomeWidth + phase))});
    }
    out.push_back({kHomeWidth, kHomeHeight});
    out.push_back({0, kHomeHeight});
    return out;
}

void paintHomeBackground(Canvas& canvas) {
    canvas.fillRect({0, 0, kHomeWidth, kHomeHeight},
                    Paint::linear({0, 0}, {0, kHomeHeight}, rgb(0x6EC1EE), rgb(0xD4F1FB)));
    // Warm light from the sun in the top right, filled only where it reaches
    // (its circle, inside the picture): beyond its radius the glow is clear,
    // and so it is near its outline, where the circle's chords cut it.
    const Vec2 sun{1230, 80};
    constexpr float kGlow = 480;
    const Polygon reach = clipToConvex(circlePoints(sun, kGlow, 128),
                                       {{0, 0}, {kHomeWidth, 0}, {kHomeWidth, kHomeHeight}, {0, kHomeHeight}});
    canvas.fill(toPath(reach), Paint::radial(sun, kGlow, withAlpha(rgb(0xFFFCF0), 0.55f), withAlpha(rgb(0xFFFCF0), 0)));
    canvas.fillCircle(sun, 62, Paint::solid(0xFFF7D6, 0.55f));
    canvas.fillCircle(sun, 46, Paint::solid(0xFFFBEA, 0.8f));

    cloud(canvas, {470, 120}, 130, 0.85f);
    cloud(canvas, {930, 70}, 90, 0.75f);
    cloud(canvas, {1090, 220}, 120, 0.7f);
    cloud(canvas, {150, 300}, 80, 0.6f);

    canvas.fill(toPath(hill(455, 55, 1.5f, 0.8f)),
                Paint::linear({0, 390}, {0, kHomeHeight}, rgb(0xB9E59B), rgb(0x9AD67A)));
    canvas.fill(toPath(hill(505, 40, 2.3f, 2.6f)),
                Paint::linear({0, 460}, {0, kHomeHeight}, rgb(0x8FD06C), rgb(0x6DB84E)));

    // A few tiles that have tumbled into the grass.
    struct LooseTile {
        Vec2 at;
        float size, angle;
        const char* letter;
    };
    const LooseTile tiles[] = {{{92, 492}, 54, -14, "A"}, {{158, 506}, 40, 9, "B"}, {{1318, 488}, 56, 12, "Z"}};
    for (const LooseTile& tile : tiles) {
        canvas.save();
        // Moving to the tile's centre before rotating turns it about its middle, as the rectangle
        // below is centred on the origin. The restore keeps this turn from carrying over to the
        // next tile.
        canvas.translate(tile.at.x, tile.at.y);
        canvas.rotate(tile.angle);
        letterTile(canvas, {-tile.size / 2, -tile.size / 2, tile.size, tile.size}, tile.letter,
                   static_cast<std::uint32_t>(tile.letter[0]));
        canvas.restore();
    }
}

// The shadow under the band fades out at 110, the height menuPictures gives this picture. Nothing
// here may vary along x, because the picture is marked sameAcross.
void paintTopBand(Canvas& canvas) {
    canvas.fillRect({0, 0, kHomeWidth, 104}, Paint::linear({0, 0}, {0, 104}, withAlpha(palette::white, 0.62f),
                                                           withAlpha(palette::white, 0.38f)));
    canvas.fillRect({0, 102, kHomeWidth, 2.5f}, Paint::solid(0xFFFFFF, 0.85f));
    canvas.fillRect(
        {0, 104.5f, kHomeWidth, 5.5f},
        Paint::linear({0, 104.5f}, {0, 110}, withAlpha(palette::black, 0.14f), withAlpha(palette::black, 0)));
}

void paintPointsCoin(Canvas& canvas) {
    const Vec2 c{35, 33};
    circleShadow(canvas, c, 31, {0, 2.5f}, 3, 0.35f, ShapeOver::Opaque);
    canvas.fillCircle(c, 31, Paint{Paint::Kind::Solid, palette::goldDeep});
    canvas.fillCircle(c, 28, Paint::linear({c.x, c.y - 28}, {c.x, c.y + 28}, palette::goldLight, palette::gold));
    canvas.stroke(Path::ellipse(c, 22.5f, 22.5f), 1.8f, withAlpha(palette::goldDeep, 0.7f));
    // Before rounding, the upper tip lies 14 above the coin's centre, where the star's gradient
    // starts. A pale copy 1.5 lower is painted first and shows under the gold one as a lit lower
    // edge.
    const Path star = toPath(roundCorners(starPoints(c + Vec2{0, 1}, 15, 7.5f), 2));
    canvas.save();
    canvas.translate(0, 1.5f);
    canvas.fill(star, Paint::solid(0xFFFFFF, 0.6f));
    canvas.restore();
    canvas.fill(star, Paint::linear({c.x, c.y - 14}, {c.x, c.y + 14}, palette::goldDeep, rgb(0xE9A300)));
    canvas.fill(Path::ellipse(c + Vec2{-9, -15}, 9, 4.5f), Paint::solid(0xFFFFFF, 0.5f));
}

void paintFollowBadge(Canvas& canvas) {
    const Rect pill{3, 3, 194, 50};
    rectButton(canvas, pill, pill.h / 2, palette::blueButton);
    const Vec2 icon{30, 28};
    canvas.fillCircle(icon, 19, Paint{Paint::Kind::Solid, palette::white});
    canvas.fill(toPath(heart(icon + Vec2{0, 1}, 24)),
                Paint::linear(icon + Vec2{0, -12}, icon + Vec2{0, 12}, rgb(0xFF6F61), rgb(0xD8342A)));
    raisedText(canvas, "Folge uns", {121, 28}, 24, palette::white, 2);
}

void paintHouseBanner(Canvas& canvas) {
    const Rect all{0, 0, 320, 50};
    canvas.fillRect(all, Paint::linear({0, 0}, {0, 50}, rgb(0xFFB547), rgb(0xF07C12)));
    // Soft diagonal stripes.
    for (float x = -50; x < 340; x += 34) {
        // Each stripe is 16 wide and leans 30 to the right over the banner's height. Clipping
        // keeps it inside the banner: the one from x = 290 would reach 336 at the top and is cut
        // at 320.
        const Polygon stripe{{x, 50}, {x + 16, 50}, {x + 46, 0}, {x + 30, 0}};
        canvas.fill(toPath(clipToConvex(stripe, {{0, 0}, {320, 0}, {320, 50}, {0, 50}})),
                    Paint::solid(0xFFFFFF, 0.08f));
    }
    canvas.fillRect({0, 0, 320, 2}, Paint::solid(0xFFFFFF, 0.5f));
    canvas.fillRect({0, 48, 320, 2}, Paint::solid(0x9A4A00, 0.5f));
    canvas.save();
    canvas.translate(26, 25);
    canvas.rotate(-8);
    letterTile(canvas, {-16, -16, 32, 32}, "P", 16);
    canvas.restore();
    raisedText(canvas, "Plonkaro – folge uns!", {176, 25}, 20, palette::white, 2, 0.35f);
}

} // namespace

PictureList menuPictures() {
    PictureList out;
    out.push_back(still("homeBackground", kHomeWidth, kHomeHeight, paintHomeBackground));
    Picture band = still("recta", kHomeWidth, 110, paintTopBand);
    band.sameAcross = true; // nothing in it but gradients from top to bottom
    out.push_back(std::move(band));
    out.push_back(still("punkteScore", 70, 70, paintPointsCoin));
    out.push_back(still("myImage4", 200, 60, paintFollowBadge));
    out.push_back(still("houseBanner", 320, 50, paintHouseBanner));
    return out;
}

} // namespace plonkaro::art
