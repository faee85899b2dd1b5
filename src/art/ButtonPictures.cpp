/*
 * Builds the list of button pictures from two templates, one round and one rectangular, each of
 * which paints the button body and then calls a symbol painter. Symbols are sized from the radius
 * or the body height they are given, so they scale with the button. Nothing is drawn while the
 * list is built: each picture keeps a closure that paints on demand.
 */
#include "ArtCatalogue.h"
#include "Looks.h"

namespace plonkaro::art {
namespace {

using palette::ButtonColors;

// Where a round button sits in its square: a little above the middle, so
// that its shadow fits below it.
struct RoundButtonPlace {
    Vec2 center;
    float radius;
};
// For a side of 80 the centre is (40, 38.56) and the radius 35.6, which leaves about 3 units above
// the circle and 5.8 below.
RoundButtonPlace roundButtonIn(float side) { return {{side / 2, side * 0.482f}, side * 0.445f}; }

// A round button with a white symbol painted by `symbol` around the centre.
Picture roundButtonPicture(std::string name, float side, const ButtonColors& colors,
                           std::function<void(Canvas&, Vec2 center, float radius)> symbol) {
    // Captured by value, since painting happens after this function has returned.
    return still(std::move(name), side, side, [side, colors, symbol = std::move(symbol)](Canvas& canvas) {
        const RoundButtonPlace place = roundButtonIn(side);
        roundButton(canvas, place.center, place.radius, colors);
        symbol(canvas, place.center, place.radius);
    });
}

Picture rectButtonPicture(std::string name, const ButtonColors& colors,
                          std::function<void(Canvas&, Vec2 center, float size)> symbol) {
    return still(std::move(name), 130, 100, [colors, symbol = std::move(symbol)](Canvas& canvas) {
        // Within 130 by 100 the body leaves 5 units at each side, 3 above and 11 below. The symbol
        // gets the centre (65, 46) and the height 86, not a radius as in the round template.
        const Rect body{5, 3, 120, 86};
        rectButton(canvas, body, 24, colors);
        symbol(canvas, {body.x + body.w / 2, body.y + body.h / 2}, body.h);
    });
}

void menuBars(Canvas& canvas, Vec2 c, float r) {
    // The gap runs from bar centre to bar centre, so the clear space between bars is 0.31 - 0.19 =
    // 0.12 of the radius.
    const float width = r * 0.95f, height = r * 0.19f, gap = r * 0.31f;
    for (int i = -1; i <= 1; ++i) {
        const Rect bar{c.x - width / 2, c.y + i * gap - height / 2, width, height};
        fillRaised(canvas, Path::roundedRect(bar, height / 2), palette::white, r * 0.05f);
    }
}

void speakerWithWaves(Canvas& canvas, Vec2 c, float r, bool on) {
    const float size = r * 1.1f;
    // The speaker sits left of the centre to make room for the waves or the cross on its right.
    const Vec2 body = c + Vec2{-r * 0.2f, 0};
    fillRaised(canvas, toPath(speaker(body, size)), palette::white, r * 0.05f);
    // Waves and cross are both placed from this point, so they follow the speaker if it is moved
    // or resized.
    const Vec2 mouth = body + Vec2{0.12f * size, 0};
    if (on) {
        fillRaised(canvas,
                   unionOf({arcBand(mouth, size * 0.25f, size * 0.1f, -42, 42),
                            arcBand(mouth, size * 0.45f, size * 0.1f, -46, 46)}),
                   palette::white, r * 0.05f);
    } else {
        fillRaised(canvas, cross(mouth + Vec2{size * 0.3f, 0}, size * 0.46f), palette::white, r * 0.05f);
    }
}

} // namespace

PictureList buttonPictures() {
    using namespace palette;
    PictureList out;
    out.push_back(roundButtonPicture("calloutBimg", 80, orangeButton, menuBars));
    out.push_back(roundButtonPicture("soundAn", 80, orangeButton,
                                     [](Canvas& canvas, Vec2 c, float r) { speakerWithWaves(canvas, c, r, true); }));
    out.push_back(roundButtonPicture("soundAus", 80, greyButton,
                                     [](Canvas& canvas, Vec2 c, float r) { speakerWithWaves(canvas, c, r, false); }));
    out.push_back(roundButtonPicture("calloutBack", 80, orangeButton, [](Canvas& canvas, Vec2 c, float r) {
        fillRaised(canvas, toPath(arrowLeft(c + Vec2{-r * 0.03f, 0}, r * 1.05f)), white, r * 0.05f);
    }));
    out.push_back(roundButtonPicture("buttonbackwards", 120, orangeButton, [](Canvas& canvas, Vec2 c, float r) {
        const float size = r * 1.15f;
        const Vec2 at = c + Vec2{0, -r * 0.04f};
        fillRaised(canvas, house(at, size), white, r * 0.05f);
        // The door is painted over the white house in the button's body colour, so it looks like
        // an opening. It needs the same position and size as the house to line up.
        canvas.fill(toPath(houseDoor(at, size)), Paint{Paint::Kind::Solid, orangeButton.body});
    }));
    out.push_back(roundButtonPicture("buttonforward2", 120, greenButton, [](Canvas& canvas, Vec2 c, float r) {
        fillRaised(canvas, toPath(arrowRight(c + Vec2{r * 0.03f, 0}, r * 1.05f)), white, r * 0.05f);
    }));
    out.push_back(rectButtonPicture("btnClose", redButton, [](Canvas& canvas, Vec2 c, float size) {
        fillRaised(canvas, cross(c, size * 0.55f), white, size * 0.03f);
    }));
    out.push_back(rectButtonPicture("buttonforward", greenButton, [](Canvas& canvas, Vec2 c, float size) {
        fillRaised(canvas, toPath(arrowRight(c, size * 0.62f)), white, size * 0.03f);
    }));
    return out;
}

} // namespace plonkaro::art
