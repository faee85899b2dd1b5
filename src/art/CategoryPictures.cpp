#include "ArtCatalogue.h"
#include "Looks.h"
#include "Pictograms.h"

namespace plonkaro::art {
namespace {

constexpr float kBoxWidth = 300;
constexpr float kBoxHeight = 340;
constexpr Rect kCard{8, 6, kBoxWidth - 16, kBoxHeight - 20};
constexpr float kCardRadius = 26;
constexpr float kHeaderBottom = 102;
// The calm band where the menu prints the progress ("12 / 50"): its text
// starts at half the box's height and is about 55 units tall.
constexpr Rect kProgressPlate{30, 164, kBoxWidth - 60, 74};
constexpr Vec2 kPictogramCenter{kBoxWidth / 2, 284};
constexpr float kPictogramRadius = 40;
// Where a solved box says so, between the header and the progress.
constexpr Rect kSolvedBand{32, 112, kBoxWidth - 64, 42};

using PictogramPainter = void (*)(Canvas&, Vec2, float, Color);

struct Category {
    const char* name;  // the picture's name, without "Geloest"
    const char* title; // what the player reads
    Color color;
    PictogramPainter pictogram;
};

void paintCategoryBox(Canvas& canvas, const Category& category, bool solved) {
    const Color color = solved ? mix(category.color, rgb(0x9A9A9A), 0.45f) : category.color;
    const Polygon card = roundedRectPoints(kCard, kCardRadius);

    roundedRectShadow(canvas, kCard, kCardRadius, {0, 6}, 10, 0.4f, ShapeOver::Opaque);
    canvas.fill(toPath(card), Paint::linear({0, kCard.y}, {0, kCard.bottom()}, palette::white, palette::cream));

    // The header in the category's colour, with its name.
    const Polygon header = clipToConvex(card, {{0, 0}, {kBoxWidth, 0}, {kBoxWidth, kHeaderBottom}, {0, kHeaderBottom}});
    canvas.fill(toPath(header),
                Paint::linear({0, kCard.y}, {0, kHeaderBottom}, lighter(color, 0.18f), darker(color, 0.08f)));
    canvas.fill(toPath(clipToConvex(card, {{0, 0}, {kBoxWidth, 0}, {kBoxWidth, kCard.y + 40}, {0, kCard.y + 40}})),
                Paint::linear({0, kCard.y}, {0, kCard.y + 40}, withAlpha(palette::white, 0.3f),
                              withAlpha(palette::white, 0.0f)));
    canvas.fillRect({kCard.x, kHeaderBottom, kCard.w, 4},
                    Paint::linear({0, kHeaderBottom}, {0, kHeaderBottom + 4}, withAlpha(darker(color, 0.4f), 0.5f),
                                  withAlpha(darker(color, 0.4f), 0.0f)));
    raisedText(canvas, category.title, {kBoxWidth / 2, (kCard.y + kHeaderBottom) / 2 + 1}, 46, palette::white, 3);

    // A faint plate under the progress, so that it reads as part of the box.
    canvas.fill(Path::roundedRect(kProgressPlate, 18),
                Paint{Paint::Kind::Solid, withAlpha(lighter(color, 0.85f), 0.8f)});
    canvas.stroke(Path::roundedRect(kProgressPlate, 18), 2, withAlpha(lighter(color, 0.55f), 0.8f));

    // The pictogram on a medallion.
    canvas.fillCircle(kPictogramCenter, kPictogramRadius + 4, Paint{Paint::Kind::Solid, lighter(color, 0.6f)});
    canvas.fillCircle(kPictogramCenter, kPictogramRadius, Paint{Paint::Kind::Solid, lighter(color, 0.88f)});
    category.pictogram(canvas, kPictogramCenter, kPictogramRadius, color);

    canvas.stroke(toPath(card), 2.5f, withAlpha(darker(color, 0.3f), 0.35f));

    if (solved) {
        // Washed out a little, and a ribbon across the bottom.
        canvas.fill(toPath(card), Paint::solid(0xFFFFFF, 0.18f));
        const Rect band = kSolvedBand;
        ribbon(canvas, band, 18, rgb(0x4DA82F), rgb(0x2F7A1C));
        const Vec2 middle{band.x + band.w / 2, band.y + band.h / 2 + 2};
        fillRaised(canvas, checkMark(middle + Vec2{-68, 0}, 30), palette::white, 2, 0.3f);
        raisedText(canvas, "Gelöst!", middle + Vec2{16, 0}, 30, palette::white, 2);
    }
}

} // namespace

PictureList categoryPictures() {
    // One row a category, one row a line (a new one is a line of its own).
    // clang-format off
    const Category categories[] = {
        {"tiereBox", "Tiere", palette::animals, lionHead},
        {"sportBox", "Sport", palette::sport, football},
        {"nahrungBox", "Essen", palette::food, apple},
        {"staedteBox", "Städte", palette::cities, skyline},
    };
    // clang-format on
    PictureList out;
    for (const Category& category : categories) {
        out.push_back(still(category.name, kBoxWidth, kBoxHeight,
                            [category](Canvas& canvas) { paintCategoryBox(canvas, category, false); }));
        out.push_back(still(std::string(category.name) + "Geloest", kBoxWidth, kBoxHeight,
                            [category](Canvas& canvas) { paintCategoryBox(canvas, category, true); }));
    }
    return out;
}

} // namespace plonkaro::art
