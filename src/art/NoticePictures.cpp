/*
 * Paints the notice picture "hinweisLvl1": a panel with a trophy at the left and two lines of text
 * at the right. noticePictures wraps the paint function in a still picture of 320 x 150 units. The
 * trophy is laid out in fractions of its size around a centre, so two arguments move and scale it
 * as a whole.
 */
#include "ArtCatalogue.h"
#include "Looks.h"

#include <cmath>

namespace plonkaro::art {
namespace {

void trophy(Canvas& canvas, Vec2 c, float size) {
    const auto at = [c, size](float x, float y) { return c + Vec2{x, y} * size; };
    Polygon cup{at(-0.36f, -0.46f), at(0.36f, -0.46f)};
    for (int i = 0; i <= 24; ++i) { // the bowl, a half ellipse from right to left
        const float t = radians(180.0f * i / 24);
        // At i = 12 the bowl is deepest, at y = -0.46 + 0.5 = 0.04 of the size. That is just below
        // the stem's top at 0, so bowl and stem overlap.
        cup.push_back(at(0.36f * std::cos(t), -0.46f + 0.5f * std::sin(t)));
    }
    const Polygon stem = roundedRectPoints({at(-0.07f, 0).x, at(0, 0.0f).y, 0.14f * size, 0.26f * size}, 0);
    const Polygon plinth = roundedRectPoints({at(-0.2f, 0).x, at(0, 0.2f).y, 0.4f * size, 0.1f * size}, 0.03f * size);
    const Polygon base = roundedRectPoints({at(-0.3f, 0).x, at(0, 0.28f).y, 0.6f * size, 0.16f * size}, 0.04f * size);
    const Path handles = unionOf({arcBand(at(-0.36f, -0.26f), 0.15f * size, 0.07f * size, 90, 270),
                                  arcBand(at(0.36f, -0.26f), 0.15f * size, 0.07f * size, -90, 90)});
    // One joined outline keeps the see-through shadow from darkening twice where the parts
    // overlap, such as plinth and base between 0.2 and 0.3.
    const Path body = unionOf({cup, stem, plinth, base});

    canvas.save();
    canvas.translate(0, size * 0.04f);
    canvas.fill(body, Paint::solid(0x000000, 0.2f));
    canvas.restore();
    canvas.fill(handles, Paint{Paint::Kind::Solid, palette::goldDeep});
    canvas.fill(body, Paint::linear(at(-0.36f, 0), at(0.36f, 0), palette::goldLight, palette::goldDeep));
    // Light falls on the cup's left side.
    canvas.fill(toPath(roundCorners({at(-0.26f, -0.4f), at(-0.14f, -0.4f), at(-0.1f, -0.1f), at(-0.18f, -0.12f)},
                                    0.03f * size)),
                Paint::solid(0xFFFFFF, 0.45f));
    canvas.fill(toPath(roundCorners(starPoints(at(0.02f, -0.24f), 0.13f * size, 0.06f * size), 0.02f * size)),
                Paint{Paint::Kind::Solid, palette::goldDeep});
}

void paintAllSolvedNotice(Canvas& canvas) {
    constexpr PanelColors kNoticePanel{
        rgb(0xE39A48), rgb(0xB86A2A), rgb(0x7A421A), palette::cream, palette::creamDeep, 11, true};
    panel(canvas, {6, 4, 308, 134}, 24, kNoticePanel);
    trophy(canvas, {62, 72}, 70);
    centredText(canvas, "Alle 50 Wörter", {202, 54}, 23, palette::ink);
    centredText(canvas, "gelöst!", {202, 92}, 30, rgb(0x4DA82F));
}

} // namespace

PictureList noticePictures() {
    PictureList out;
    out.push_back(still("hinweisLvl1", 320, 150, paintAllSolvedNotice));
    return out;
}

} // namespace plonkaro::art
