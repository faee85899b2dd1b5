/*
 * Paints the box shown with a result, in a plain and a festive version, and the star that belongs
 * to it. paintResultBox does both boxes from a ResultStyle, and resultPictures supplies the two
 * styles. The slots for the stars are worked out from the offsets in ResultLayout.h, so changing
 * those moves the slots too, but the pictures' painted confetti and sparkles stay where they are.
 */
#include "ArtCatalogue.h"
#include "Looks.h"
#include "ResultLayout.h"

namespace plonkaro::art {
namespace {

constexpr float kBoxSide = 420;

// The centre of a star's picture in the box's own frame.
constexpr Vec2 starCentre(Vec2 offset) {
    // Both offsets start from the same anchor, so their difference is the star's top-left corner
    // within the box, and half a side leads to its centre. The first star gives -58 + 210 + 32 =
    // 184 and 254 + 100 + 32 = 386.
    const float half = design::kStarPictureSide / 2;
    return {offset.x - design::kResultBoxOffset.x + half, offset.y - design::kResultBoxOffset.y + half};
}

struct ResultStyle {
    const char* title;
    float titleSize;
    PanelColors frame;
    Color ribbonFace;
    Color ribbonBack;
    // Adds the confetti and the sparkles; the rest of the box is painted alike in both cases.
    bool festive;
};

// A small four-pointed glint.
void sparkle(Canvas& canvas, Vec2 c, float size, Color color) {
    canvas.fill(toPath(roundCorners(starPoints(c, size, size * 0.28f, 4, -90), size * 0.08f)),
                Paint{Paint::Kind::Solid, color});
}

void paintConfetti(Canvas& canvas) {
    struct Piece {
        Vec2 at;
        float angle;
        Color color;
    };
    // On the frame and in the card's margins, away from the text and the stars.
    const Piece pieces[] = {
        {{40, 122}, 20, rgb(0xE2483A)},   {{70, 138}, -35, rgb(0x3A7FDB)},  {{382, 124}, 50, rgb(0x4DA82F)},
        {{352, 140}, -15, rgb(0xE2483A)}, {{36, 300}, 65, rgb(0xFFB400)},   {{62, 330}, -25, rgb(0x3A7FDB)},
        {{386, 296}, 10, rgb(0x3A7FDB)},  {{92, 360}, 40, rgb(0x4DA82F)},   {{394, 352}, -50, rgb(0xE2483A)},
        {{118, 124}, 75, rgb(0xFFB400)},  {{300, 120}, -60, rgb(0x3A7FDB)}, {{30, 210}, 30, rgb(0x4DA82F)},
        {{392, 214}, -30, rgb(0xFFB400)},
    };
    for (const Piece& piece : pieces) {
        canvas.save();
        // Moves to the piece before turning, and the rectangle is centred on (0, 0), so each piece
        // turns about its own middle and not about the box's corner.
        canvas.translate(piece.at.x, piece.at.y);
        canvas.rotate(piece.angle);
        canvas.fill(Path::roundedRect({-6, -2.5f, 12, 5}, 1.5f), Paint{Paint::Kind::Solid, piece.color});
        canvas.restore();
    }
    for (Vec2 dot : {Vec2{52, 170}, Vec2{370, 178}, Vec2{48, 262}, Vec2{374, 256}, Vec2{140, 110}, Vec2{282, 106}}) {
        canvas.fillCircle(dot, 3.2f, Paint{Paint::Kind::Solid, rgb(0xE2483A)});
    }
}

void paintResultBox(Canvas& canvas, const ResultStyle& style) {
    const Rect box{8, 44, kBoxSide - 16, kBoxSide - 54};
    panel(canvas, box, 34, style.frame);
    // Confetti goes on right after the panel, so that slots, ribbon and title are painted over it
    // and stay clear.
    if (style.festive) paintConfetti(canvas);

    for (Vec2 offset : design::kResultStarOffsets) starSlot(canvas, starCentre(offset), 28);

    // Spans y from 14 to 80 while the panel starts at 44, so the ribbon sits across the panel's
    // top edge.
    const Rect band{44, 14, kBoxSide - 88, 66};
    ribbon(canvas, band, 28, style.ribbonFace, style.ribbonBack);
    raisedText(canvas, style.title, {kBoxSide / 2, band.y + band.h / 2 + 1}, style.titleSize, palette::white, 3, 0.35f);
    if (style.festive) {
        sparkle(canvas, {30, 24}, 13, palette::goldLight);
        sparkle(canvas, {392, 20}, 11, palette::goldLight);
        sparkle(canvas, {402, 60}, 7, palette::white);
        sparkle(canvas, {16, 62}, 7, palette::white);
    }
}

} // namespace

PictureList resultPictures() {
    PictureList out;
    out.push_back(still("wonbox", kBoxSide, kBoxSide, [](Canvas& canvas) {
        paintResultBox(canvas, {"Geschafft!", 42, kWoodPanel, rgb(0x4DA82F), rgb(0x2F7A1C), false});
    }));
    out.push_back(still("recordwonbox", kBoxSide, kBoxSide, [](Canvas& canvas) {
        // The longer title has a smaller size, 36 instead of 42, to go on the same ribbon width.
        paintResultBox(canvas, {"Neuer Rekord!", 36, kGoldPanel, rgb(0xE2483A), rgb(0xA3281E), true});
    }));
    out.push_back(still("star", design::kStarPictureSide, design::kStarPictureSide, [](Canvas& canvas) {
        const Vec2 center{32, 33};
        // The shadow is the star's outline moved down by 2.5. It uses the same centre and outer
        // radius of 30 as the gold star painted over it, so a change to one needs the same change
        // to the other.
        canvas.fill(toPath(translated(roundCorners(starPoints(center, 30, 15), 3.6f), {0, 2.5f})),
                    Paint::solid(0x000000, 0.25f));
        goldStar(canvas, center, 30);
    }));
    return out;
}

} // namespace plonkaro::art
