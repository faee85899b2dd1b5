#include "Pictograms.h"

#include "Shapes.h"

#include <cmath>
#include <vector>

namespace plonkaro::art {
namespace {

Paint solid(Color color) { return Paint{Paint::Kind::Solid, color}; }

} // namespace

void lionHead(Canvas& canvas, Vec2 c, float r, Color color) {
    const auto at = [c, r](float x, float y) { return c + Vec2{x, y} * r; };
    const Color mane = darker(color, 0.22f);
    const Color face = lighter(color, 0.4f);
    const Color muzzle = lighter(color, 0.78f);
    const Color ink = rgb(0x4A2A0E);

    // The mane: a ring of round tufts with a deeper shade on the lower ones.
    canvas.fillCircle(c, r * 0.72f, solid(mane));
    for (int i = 0; i < 12; ++i) {
        const Vec2 tuft = onCircle(c, r * 0.6f, 15.0f + 30.0f * i);
        canvas.fillCircle(tuft, r * 0.36f,
                          Paint::linear(at(0, -1), at(0, 1), lighter(mane, 0.12f), darker(mane, 0.12f)));
    }
    for (float side : {-1.0f, 1.0f}) {
        canvas.fillCircle(at(0.4f * side, -0.42f), r * 0.17f, solid(face));
        canvas.fillCircle(at(0.4f * side, -0.42f), r * 0.09f, solid(darker(color, 0.05f)));
    }
    canvas.fillCircle(c, r * 0.55f, Paint::linear(at(0, -0.55f), at(0, 0.55f), lighter(face, 0.15f), face));
    for (float side : {-1.0f, 1.0f}) {
        canvas.fillCircle(at(0.13f * side, 0.2f), r * 0.17f, solid(muzzle));
        canvas.fillCircle(at(0.22f * side, -0.1f), r * 0.075f, solid(ink));
        canvas.fillCircle(at(0.22f * side - 0.025f, -0.125f), r * 0.025f, solid(palette::white));
        canvas.fill(toPath(capsule(at(0.2f * side, -0.24f), at(0.3f * side, -0.22f), r * 0.045f)),
                    solid(darker(mane, 0.1f)));
    }
    canvas.fill(toPath(roundCorners({at(-0.11f, 0.03f), at(0.11f, 0.03f), at(0, 0.15f)}, r * 0.04f)), solid(ink));
    canvas.fill(toPath(capsule(at(0, 0.14f), at(0, 0.24f), r * 0.03f)), solid(ink));
    canvas.fill(unionOf({arcBand(at(-0.07f, 0.24f), r * 0.07f, r * 0.03f, 20, 150),
                         arcBand(at(0.07f, 0.24f), r * 0.07f, r * 0.03f, 30, 160)}),
                solid(ink));
}

void football(Canvas& canvas, Vec2 c, float r, Color color) {
    const float ball = r * 0.82f;
    const Polygon rim = circlePoints(c, ball, 96);
    const Color patch = color;
    const Color seamColor = darker(color, 0.35f);

    canvas.fillCircle(c + Vec2{0, r * 0.05f}, ball, Paint::solid(0x000000, 0.18f));
    canvas.fillCircle(c, ball, solid(seamColor));
    canvas.fillCircle(
        c, ball - r * 0.04f,
        Paint::radial(c + Vec2{-ball * 0.35f, -ball * 0.4f}, ball * 1.5f, palette::white, lighter(color, 0.62f)));

    // A pentagon in the middle and five more towards the rim, with the
    // seams of the hexagons between them.
    const float patchRadius = ball * 0.3f;
    const float seamWidth = r * 0.045f;
    const Polygon central = regularPolygon(c, patchRadius, 5, -90);
    std::vector<Polygon> outer;
    for (int i = 0; i < 5; ++i) {
        const float angle = -90.0f + 72.0f * i;
        outer.push_back(regularPolygon(onCircle(c, ball * 0.87f, angle), patchRadius, 5, angle + 180));
    }
    const auto seam = [&](Vec2 from, Vec2 to) {
        canvas.fill(toPath(clipToConvex(capsule(from, to, seamWidth), rim)), solid(seamColor));
    };
    for (std::size_t i = 0; i < 5; ++i) {
        const float angle = -90.0f + 72.0f * static_cast<float>(i);
        const Polygon& here = outer[i];
        const Polygon& next = outer[(i + 1) % 5];
        const Vec2 joint = onCircle(c, ball * 0.75f, angle + 36);
        seam(central[i], here[0]);
        seam(here[4], joint);
        seam(joint, next[1]);
        seam(joint, onCircle(c, ball * 1.1f, angle + 36));
    }
    for (const Polygon& patchShape : outer) {
        canvas.fill(toPath(clipToConvex(roundCorners(patchShape, r * 0.03f), rim)), solid(patch));
    }
    canvas.fill(toPath(roundCorners(central, r * 0.03f)), solid(patch));
    canvas.fill(Path::ellipse(c + Vec2{-ball * 0.42f, -ball * 0.5f}, ball * 0.2f, ball * 0.11f),
                Paint::solid(0xFFFFFF, 0.7f));
}

void apple(Canvas& canvas, Vec2 c, float r, Color color) {
    const auto at = [c, r](float x, float y) { return c + Vec2{x, y} * r; };
    const Path body = unionOf({circlePoints(at(-0.24f, 0.06f), r * 0.5f), circlePoints(at(0.24f, 0.06f), r * 0.5f),
                               circlePoints(at(-0.15f, 0.34f), r * 0.36f), circlePoints(at(0.15f, 0.34f), r * 0.36f)});
    canvas.save();
    canvas.translate(0, r * 0.05f);
    canvas.fill(body, Paint::solid(0x000000, 0.18f));
    canvas.restore();
    canvas.fill(body, Paint::radial(at(-0.25f, -0.2f), r * 1.05f, lighter(color, 0.35f), darker(color, 0.18f)));
    canvas.fill(Path::ellipse(at(-0.3f, -0.16f), r * 0.1f, r * 0.17f), Paint::solid(0xFFFFFF, 0.45f));

    const Color stem = rgb(0x6B4020);
    canvas.fill(toPath(capsule(at(0.0f, -0.34f), at(0.06f, -0.66f), r * 0.08f)), solid(stem));
    // The leaf: two arcs that meet in points.
    const Vec2 from = at(0.08f, -0.52f), to = at(0.5f, -0.74f);
    Polygon leaf;
    constexpr int kSteps = 16;
    const Vec2 bulgeA = at(0.22f, -0.9f), bulgeB = at(0.34f, -0.4f);
    for (int s = 0; s <= kSteps; ++s) {
        const float t = static_cast<float>(s) / kSteps, u = 1 - t;
        leaf.push_back(from * (u * u) + bulgeA * (2 * u * t) + to * (t * t));
    }
    for (int s = kSteps - 1; s > 0; --s) {
        const float t = static_cast<float>(s) / kSteps, u = 1 - t;
        leaf.push_back(from * (u * u) + bulgeB * (2 * u * t) + to * (t * t));
    }
    const Color leafColor = mix(color, rgb(0x7BC043), 0.5f);
    canvas.fill(toPath(leaf), Paint::linear(from, to, darker(leafColor, 0.1f), lighter(leafColor, 0.2f)));
    canvas.fill(toPath(capsule(from + (to - from) * 0.1f, from + (to - from) * 0.85f, r * 0.025f)),
                solid(withAlpha(lighter(leafColor, 0.5f), 0.8f)));
}

void skyline(Canvas& canvas, Vec2 c, float r, Color color) {
    const auto at = [c, r](float x, float y) { return c + Vec2{x, y} * r; };
    const Polygon disc = circlePoints(c, r * 0.9f, 96);
    const auto clipped = [&disc](const Polygon& shape) { return toPath(clipToConvex(shape, disc)); };
    const float ground = 0.5f;

    canvas.fill(clipped(circlePoints(at(0.42f, -0.5f), r * 0.14f, 32)), solid(lighter(color, 0.7f)));

    // The television tower rises behind the houses.
    const Color tower = darker(color, 0.15f);
    canvas.fill(clipped(roundedRectPoints({at(-0.06f, 0).x, at(0, -0.3f).y, r * 0.08f, r * 0.9f}, 0)), solid(tower));
    canvas.fill(clipped(circlePoints(at(-0.02f, -0.42f), r * 0.14f, 32)), solid(tower));
    canvas.fill(clipped(roundedRectPoints({at(-0.1f, 0).x, at(0, -0.3f).y, r * 0.16f, r * 0.05f}, r * 0.02f)),
                solid(darker(tower, 0.15f)));
    canvas.fill(clipped(roundedRectPoints({at(-0.035f, 0).x, at(0, -0.84f).y, r * 0.03f, r * 0.32f}, 0)), solid(tower));
    canvas.fillCircle(at(-0.06f, -0.46f), r * 0.04f, Paint::solid(0xFFFFFF, 0.5f));

    struct House {
        float x, width, top;
        float shade; // < 0 darker, > 0 lighter
        bool gable;
    };
    const House houses[] = {
        {-0.92f, 0.3f, 0.02f, 0.15f, false},  {-0.66f, 0.26f, -0.28f, -0.05f, false},
        {-0.42f, 0.26f, 0.08f, 0.25f, true},  {-0.18f, 0.22f, -0.08f, 0.1f, false},
        {0.06f, 0.3f, -0.42f, -0.12f, false}, {0.32f, 0.24f, -0.04f, 0.2f, true},
        {0.54f, 0.4f, 0.12f, 0.05f, false},
    };
    for (const House& house : houses) {
        const Color wall = house.shade < 0 ? darker(color, -house.shade) : lighter(color, house.shade);
        const Rect box{at(house.x, 0).x, at(0, house.top).y, house.width * r, (ground - house.top) * r};
        Polygon outline{{box.x, box.y}, {box.right(), box.y}, {box.right(), box.bottom()}, {box.x, box.bottom()}};
        if (house.gable) {
            outline = {{box.x, box.y},
                       {box.x + box.w / 2, box.y - box.w * 0.45f},
                       {box.right(), box.y},
                       {box.right(), box.bottom()},
                       {box.x, box.bottom()}};
        }
        canvas.fill(clipped(outline), solid(wall));
        canvas.fill(clipped(roundedRectPoints({box.right() - r * 0.03f, box.y, r * 0.03f, box.h}, 0)),
                    solid(darker(wall, 0.15f)));
        // Lit windows in a grid.
        const float pane = r * 0.06f, step = r * 0.14f;
        for (float wy = box.y + step * 0.6f; wy + pane < box.bottom() - step * 0.3f; wy += step) {
            for (float wx = box.x + (box.w - std::floor(box.w / step) * step) / 2 + (step - pane) / 2;
                 wx + pane <= box.right() - r * 0.02f; wx += step) {
                canvas.fill(clipped(roundedRectPoints({wx, wy, pane, pane * 1.2f}, 0)),
                            solid(withAlpha(rgb(0xFFF1C4), 0.9f)));
            }
        }
    }
    canvas.fill(clipped(roundedRectPoints({c.x - r, at(0, ground).y, 2 * r, r}, 0)), solid(darker(color, 0.3f)));
}

} // namespace plonkaro::art
