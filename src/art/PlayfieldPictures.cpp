/*
 * Paints a wooden floor strip, a badge with a text and a twelve-frame spinner. paintFloor works
 * from the back: it fills the strip with the gap colour, has paintRow lay each row's boards with
 * their grain and joints, and then adds the knots, the beam and the final shading.
 * playfieldPictures wraps the three paint functions into pictures with their names, sizes and
 * origins.
 */
#include "ArtCatalogue.h"
#include "Looks.h"

#include <cmath>

namespace plonkaro::art {
namespace {

constexpr float kFloorWidth = 400;
constexpr float kFloorHeight = 125;
constexpr float kBeamHeight = 16;

// One board of a plank row. The floor strip is laid side by side, so
// everything along x repeats every kFloorWidth: grain waves have a whole
// number of periods across the strip, and a board that runs over the right
// edge continues at the left.
struct Board {
    float from; // x where the board begins; it ends where the next begins
    float phase;
    int waves;
    // Share by which the plank colour is lightened, or darkened when negative: -0.05 mixes in 5 %
    // black.
    float tone;
};

struct PlankRow {
    float top;
    float bottom;
    // Must not be empty, since paintRow reads the first board to find where the last one ends.
    std::vector<Board> boards; // by ascending `from`; the last wraps round to the first
};

// x is a position on the strip, not on a board. With waves = 2 one period is 200 units, so the
// value at 400 equals the one at 0.
float wave(float x, int waves, float phase) { return std::sin(2 * kPi * waves * x / kFloorWidth + phase); }

// Draws six wavy bands, each traced along its upper edge from x0 to x1 and back along the lower
// one. As the waves depend on the strip's x alone, the two pieces of a board cut by the strip's
// edge line up.
void paintBoardGrain(Canvas& canvas, const PlankRow& row, const Board& board, float x0, float x1) {
    const float height = row.bottom - row.top;
    constexpr int kLines = 6;
    for (int i = 0; i < kLines; ++i) {
        const float base = row.top + height * (i + 0.5f) / kLines;
        const float amplitude = height * 0.035f * (1 + 0.5f * (i % 3));
        const float phase = board.phase + i * 0.35f;
        Polygon band;
        const int steps = std::max(2, static_cast<int>((x1 - x0) / 8));
        for (int s = 0; s <= steps; ++s) {
            const float x = x0 + (x1 - x0) * s / steps;
            band.push_back({x, base + amplitude * wave(x, board.waves, phase)});
        }
        for (int s = steps; s >= 0; --s) {
            const float x = x0 + (x1 - x0) * s / steps;
            // The return pass only appends, so band[s] is still the upper point at this x.
            // Thickness runs from 0.8 to 2.2, and waves + 1 is again a whole number, which keeps
            // it seamless too.
            const float thickness = 0.8f + 0.7f * (1 + wave(x, board.waves + 1, phase * 2));
            band.push_back({x, band[static_cast<std::size_t>(s)].y + thickness});
        }
        // The lowest line can leave its board: in a row 34 high it starts 31.2 down, and up to 2.4
        // of wave and 2.2 of thickness would take it to 35.8, into the gap.
        const Polygon clip{{x0, row.top}, {x1, row.top}, {x1, row.bottom}, {x0, row.bottom}};
        canvas.fill(toPath(clipToConvex(band, clip)), Paint::solid(0x2A1608, 0.18f + 0.06f * (i % 2)));
    }
}

void paintBoard(Canvas& canvas, const PlankRow& row, const Board& board, float x0, float x1) {
    const Color base =
        board.tone >= 0 ? lighter(palette::floorPlank, board.tone) : darker(palette::floorPlank, -board.tone);
    canvas.fillRect({x0, row.top, x1 - x0, row.bottom - row.top},
                    Paint::linear({0, row.top}, {0, row.bottom}, lighter(base, 0.1f), darker(base, 0.12f)));
    paintBoardGrain(canvas, row, board, x0, x1);
}

// A joint is not repeated at the other end of the strip, so x needs about 9 units to either edge:
// the nails sit 7 away and have a radius of 2.1.
void paintJoint(Canvas& canvas, const PlankRow& row, float x) {
    canvas.fillRect({x - 1.2f, row.top, 2.4f, row.bottom - row.top}, Paint{Paint::Kind::Solid, palette::floorGap});
    canvas.fillRect({x + 1.2f, row.top, 1.0f, row.bottom - row.top}, Paint::solid(0xC08A5A, 0.25f));
    for (float side : {-7.0f, 7.0f}) {
        for (float at : {0.3f, 0.7f}) {
            const Vec2 nail{x + side, row.top + (row.bottom - row.top) * at};
            canvas.fillCircle(nail, 2.1f, Paint::solid(0x1C1008, 0.75f));
            canvas.fillCircle(nail + Vec2{-0.5f, -0.6f}, 0.9f, Paint::solid(0xD9B58C, 0.5f));
        }
    }
}

void paintRow(Canvas& canvas, const PlankRow& row) {
    const std::size_t n = row.boards.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Board& board = row.boards[i];
        // The last board ends where the first begins, one strip further on. In the top row it runs
        // from 255 to 470 and is painted as 255 to 400 and 0 to 70.
        const float end = i + 1 < n ? row.boards[i + 1].from : row.boards.front().from + kFloorWidth;
        if (end <= kFloorWidth) {
            paintBoard(canvas, row, board, board.from, end);
        } else { // runs over the right edge and on from the left
            paintBoard(canvas, row, board, board.from, kFloorWidth);
            paintBoard(canvas, row, board, 0, end - kFloorWidth);
        }
    }
    // Joints come after all the boards: each straddles two of them, and a later board's fill would
    // cover half of it.
    for (const Board& board : row.boards) paintJoint(canvas, row, board.from);
    // The gap below the row.
    if (row.bottom < kFloorHeight) {
        canvas.fillRect({0, row.bottom, kFloorWidth, 2}, Paint{Paint::Kind::Solid, palette::floorGap});
    }
    canvas.fillRect({0, row.top, kFloorWidth, 1.2f}, Paint::solid(0xE0B07A, 0.18f));
}

void paintKnot(Canvas& canvas, Vec2 center, float rx, float ry) {
    for (int ring = 3; ring >= 1; --ring) {
        const float f = ring / 3.0f;
        canvas.fill(Path::ellipse(center, rx * f * 1.6f, ry * f * 1.2f), Paint::solid(0x2A1608, 0.12f));
    }
    canvas.fill(Path::ellipse(center, rx * 0.55f, ry * 0.5f), Paint::solid(0x1E0F05, 0.45f));
}

void paintFloor(Canvas& canvas) {
    // The rows start 2 below the beam and stay 2 apart, which leaves the gap colour visible
    // between them; the last one ends at the strip's lower edge.
    const std::vector<PlankRow> rows{
        {kBeamHeight + 2, 52, {{70, 0.4f, 2, 0.02f}, {255, 2.1f, 1, -0.05f}}},
        {54, 88, {{160, 1.2f, 3, -0.02f}, {345, 3.3f, 2, 0.05f}}},
        {90, kFloorHeight, {{25, 4.0f, 1, 0.0f}, {200, 0.9f, 2, -0.06f}}},
    };
    canvas.fillRect({0, 0, kFloorWidth, kFloorHeight}, Paint{Paint::Kind::Solid, palette::floorGap});
    for (const PlankRow& row : rows) paintRow(canvas, row);
    paintKnot(canvas, {118, 36}, 5, 3);
    paintKnot(canvas, {300, 108}, 6, 3.5f);

    // The beam the tiles stand on, lit from above.
    canvas.fillRect({0, 0, kFloorWidth, kBeamHeight},
                    Paint::linear({0, 0}, {0, kBeamHeight}, rgb(0x9C6B42), rgb(0x6A4225)));
    canvas.fillRect({0, 0, kFloorWidth, 2.5f}, Paint::linear({0, 0}, {0, 2.5f}, rgb(0xD9A673), rgb(0xB07C4C)));
    // Three grain lines with 2, 3 and 4 whole waves. The lowest reaches 12.4 + 0.8 + 0.9 = 14.1,
    // within the beam's 16, so they need no clipping.
    for (int i = 0; i < 3; ++i) {
        Polygon line;
        const float y = 6 + i * 3.2f;
        for (int s = 0; s <= 50; ++s) {
            const float x = kFloorWidth * s / 50;
            line.push_back({x, y + 0.8f * wave(x, 2 + i, i * 2.0f)});
        }
        for (int s = 50; s >= 0; --s)
            line.push_back({line[static_cast<std::size_t>(s)].x, line[static_cast<std::size_t>(s)].y + 0.9f});
        canvas.fill(toPath(line), Paint::solid(0x3A200C, 0.22f));
    }
    canvas.fillRect({0, kBeamHeight, kFloorWidth, 2}, Paint{Paint::Kind::Solid, palette::floorGap});
    canvas.fillRect({0, kBeamHeight + 2, kFloorWidth, 8},
                    Paint::linear({0, kBeamHeight + 2}, {0, kBeamHeight + 10}, withAlpha(palette::black, 0.4f),
                                  withAlpha(palette::black, 0)));

    // Farther down it falls into the shadow of the playfield's edge.
    canvas.fillRect(
        {0, 40, kFloorWidth, kFloorHeight - 40},
        Paint::linear({0, 40}, {0, kFloorHeight}, withAlpha(palette::black, 0), withAlpha(palette::black, 0.45f)));
}

void paintComputingBadge(Canvas& canvas) {
    const Rect pill{4, 3, 352, 50};
    roundedRectShadow(canvas, pill, pill.h / 2, {0, 3}, 5, 0.45f, ShapeOver::Opaque);
    canvas.fill(Path::roundedRect(pill, pill.h / 2), Paint{Paint::Kind::Solid, rgb(0x8A5A2B)});
    const Rect body{pill.x + 3, pill.y + 3, pill.w - 6, pill.h - 6};
    canvas.fill(Path::roundedRect(body, body.h / 2),
                Paint::linear({0, body.y}, {0, body.bottom()}, palette::cream, palette::woodMid));
    canvas.fill(Path::roundedRect({body.x + 10, body.y + 2, body.w - 20, body.h * 0.45f}, body.h * 0.22f),
                Paint::linear({0, body.y}, {0, body.y + body.h * 0.45f}, withAlpha(palette::white, 0.7f),
                              withAlpha(palette::white, 0.1f)));
    centredText(canvas, "Berechne …", {pill.x + pill.w / 2, pill.y + pill.h / 2}, 28, palette::ink);
}

// Twelve dots round a circle; the brightest one moves on by a twelfth each frame.
void paintSpinner(Canvas& canvas, int frame) {
    constexpr int kDots = 12;
    const Vec2 center{50, 50};
    for (int i = 0; i < kDots; ++i) {
        // In C++ % keeps the sign, hence the added kDots: in frame 0, dot 1 gives -1 and then 11,
        // the faintest, while dot 0 gives 0, the brightest. Dots behind the bright one fade as
        // their age grows.
        const int age = ((frame - i) % kDots + kDots) % kDots;
        const float fresh = 1 - static_cast<float>(age) / kDots;
        const Vec2 at = onCircle(center, 35, -90 + 30.0f * i);
        const float radius = 4.5f + 3.5f * fresh;
        canvas.fillCircle(at + Vec2{0, 1.2f}, radius, Paint::solid(0x000000, 0.25f * fresh));
        canvas.fillCircle(
            at, radius,
            Paint{Paint::Kind::Solid, withAlpha(mix(rgb(0xF28A12), rgb(0xFFD36B), fresh), 0.25f + 0.75f * fresh)});
    }
}

} // namespace

PictureList playfieldPictures() {
    PictureList out;

    Picture floor = still("bg1", kFloorWidth, kFloorHeight, paintFloor);
    floor.originY = kFloorHeight; // the top edge is the top of the ground
    out.push_back(std::move(floor));

    out.push_back(still("berechnungenImg", 360, 60, paintComputingBadge));

    Picture spinner;
    spinner.name = "loading";
    spinner.width = 100;
    spinner.height = 100;
    spinner.originX = 50;
    spinner.originY = 50;
    // Equal to kDots, so that frame 11 leads back to frame 0 without a jump.
    spinner.frameCount = 12;
    spinner.paint = paintSpinner;
    out.push_back(std::move(spinner));
    return out;
}

} // namespace plonkaro::art
