#include "Looks.h"

#include <algorithm>
#include <cmath>

namespace plonkaro::art {
namespace {

// Where the capitals' middle lies below the top of a line, in font sizes:
// DejaVu Sans ascends 0.928 of its size and its capitals are 0.729 high.
constexpr float kCapMiddleBelowTop = 0.928f - 0.729f / 2;

// A small, fixed sequence of numbers, so that wood looks alike every time
// it is painted and differs from one seed to the next.
class Variation {
public:
    explicit Variation(std::uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    float next() { // 0 <= value < 1
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    float between(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    std::uint64_t state_;
};

// The opacity of each of `layers` copies that together cover `total`.
float layerAlpha(float total, int layers) { return 1 - std::pow(1 - total, 1.0f / layers); }

Rect inset(Rect r, float by) { return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

void bevelBand(Canvas& canvas, std::initializer_list<Vec2> corners, Vec2 edge, Vec2 inner, Color color, float alpha) {
    const Polygon band(corners);
    canvas.fill(toPath(band), Paint::linear(edge, inner, withAlpha(color, alpha), withAlpha(color, 0)));
}

} // namespace

namespace {

// How far inside an opaque shape's outline its pixels are surely covered
// whole, in drawing units: its edge pixels blend with what lies below,
// the rest do not.
float coveredInset(const Canvas& canvas) {
    const Affine& t = canvas.transform();
    const float largest = largestStretch(t);
    const float smallest = largest > 0 ? std::abs(t.a * t.d - t.b * t.c) / largest : 0;
    constexpr float kEdgePixels = 2;
    return smallest > 0 ? kEdgePixels / smallest : 0;
}

// A rounded rectangle that an opaque shape covers whole.
struct Covered {
    Rect rect;
    float radius = 0;
    bool any = false;
};

// A shadow's layer with the hidden part cut out: the outline of what
// covers it, run the other way round, is a hole by the non-zero rule. Where
// the canvas is neither turned nor mirrored, the layer is also painted in
// pieces round the hole (the rows above and below it, and the columns
// beside it between them): the rasterizer's work is by the row, so the
// hole's own pixels, which would all come out untouched, are not visited.
void fillAround(Canvas& canvas, Path layer, const Covered& covered, const Paint& paint) {
    if (!covered.any) {
        canvas.fill(layer, paint);
        return;
    }
    const Path hole = Path::roundedRect(covered.rect, covered.radius);
    for (const Path::Contour& contour : hole.contours()) {
        if (contour.points.size() < 3) continue;
        layer.moveTo(contour.points.back());
        for (auto p = contour.points.rbegin() + 1; p != contour.points.rend(); ++p) layer.lineTo(*p);
        layer.close();
    }
    const Affine& t = canvas.transform();
    if (t.b != 0 || t.c != 0 || !(t.a > 0) || !(t.d > 0)) {
        canvas.fill(layer, paint);
        return;
    }
    const Rect& r = covered.rect;
    const float radius = std::min(covered.radius, std::min(r.w, r.h) / 2);
    const Canvas::PixelClip clip = canvas.pixelClip();
    const auto within = [](float v, int lo, int hi) {
        return std::clamp(static_cast<int>(std::max(-1e6f, std::min(v, 1e6f))), lo, hi);
    };
    // The hole's straight sides: rows firstRow .. endRow - 1 hold the
    // hole's columns firstColumn .. endColumn - 1 whole.
    const int firstRow = within(std::ceil(t.d * (r.y + radius) + t.ty), clip.top, clip.bottom);
    const int endRow =
        std::max(firstRow, within(std::floor(t.d * (r.bottom() - radius) + t.ty), clip.top, clip.bottom));
    const int firstColumn = within(std::ceil(t.a * r.x + t.tx), clip.left, clip.right);
    const int endColumn = std::max(firstColumn, within(std::floor(t.a * r.right() + t.tx), clip.left, clip.right));
    const Canvas::PixelClip pieces[] = {
        {clip.left, clip.top, clip.right, firstRow},
        {clip.left, firstRow, firstColumn, endRow},
        {endColumn, firstRow, clip.right, endRow},
        {clip.left, endRow, clip.right, clip.bottom},
    };
    for (const Canvas::PixelClip& piece : pieces) {
        if (piece.right <= piece.left || piece.bottom <= piece.top) continue;
        canvas.clipPixels(piece.left, piece.top, piece.right, piece.bottom);
        canvas.fill(layer, paint);
    }
    canvas.clipPixels(clip.left, clip.top, clip.right, clip.bottom);
}

} // namespace

void roundedRectShadow(Canvas& canvas, Rect r, float radius, Vec2 offset, float blur, float alpha, ShapeOver over) {
    constexpr int kLayers = 6;
    const Paint paint = Paint::solid(0x000000, layerAlpha(alpha, kLayers));
    const float by = coveredInset(canvas);
    Covered covered;
    if (over == ShapeOver::Opaque && by > 0 && r.w > 2 * by && r.h > 2 * by) {
        covered = {inset(r, by), std::max(0.0f, std::min(radius, std::min(r.w, r.h) / 2) - by), true};
    }
    for (int i = 0; i < kLayers; ++i) {
        const float grow = blur * (static_cast<float>(i) / (kLayers - 1) - 0.5f);
        const Rect layer{r.x + offset.x - grow, r.y + offset.y - grow, r.w + 2 * grow, r.h + 2 * grow};
        fillAround(canvas, Path::roundedRect(layer, std::max(0.0f, radius + grow)), covered, paint);
    }
}

void circleShadow(Canvas& canvas, Vec2 center, float radius, Vec2 offset, float blur, float alpha, ShapeOver over) {
    constexpr int kLayers = 6;
    const Paint paint = Paint::solid(0x000000, layerAlpha(alpha, kLayers));
    const float by = coveredInset(canvas);
    Covered covered;
    if (over == ShapeOver::Opaque && by > 0 && radius > by) {
        const float inner = radius - by; // a rounded square of half its side round is the circle
        covered = {{center.x - inner, center.y - inner, 2 * inner, 2 * inner}, inner, true};
    }
    for (int i = 0; i < kLayers; ++i) {
        const float grow = blur * (static_cast<float>(i) / (kLayers - 1) - 0.5f);
        fillAround(canvas, Path::ellipse(center + offset, radius + grow, radius + grow), covered, paint);
    }
}

void fillRaised(Canvas& canvas, const Path& path, Color color, float shadowOffset, float shadowAlpha) {
    canvas.save();
    canvas.translate(0, shadowOffset);
    canvas.fill(path, Paint::solid(0x000000, shadowAlpha));
    canvas.restore();
    canvas.fill(path, Paint{Paint::Kind::Solid, color});
}

void woodGrain(Canvas& canvas, Rect area, const Polygon& clip, std::uint32_t seed, Color color, float strength) {
    Variation vary(seed * 7919u + 17u);
    const float spacing = vary.between(8.0f, 11.0f);
    const int lines = std::max(3, static_cast<int>(area.h / spacing));
    const float wavelength = area.w * vary.between(1.1f, 1.8f);
    const float drift = vary.between(-0.08f, 0.08f) * std::min(area.h, area.w);
    const int steps = std::max(12, static_cast<int>(area.w / 4));
    for (int i = 0; i < lines; ++i) {
        const float base = area.y + area.h * (i + vary.between(0.2f, 0.8f)) / lines;
        const float amplitude = spacing * vary.between(0.08f, 0.27f);
        const float phase = vary.between(0, 2 * kPi);
        const float thickness = spacing * vary.between(0.05f, 0.2f);
        const float alpha = vary.between(0.1f, 0.26f) * strength;
        Polygon band;
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / steps;
            const float x = area.x + area.w * t;
            band.push_back({x, base + drift * t + amplitude * std::sin(2 * kPi * (x - area.x) / wavelength + phase)});
        }
        for (int s = steps; s >= 0; --s) {
            const float swell = 0.6f + 0.4f * std::sin(3 * kPi * s / steps + phase);
            band.push_back(
                {band[static_cast<std::size_t>(s)].x, band[static_cast<std::size_t>(s)].y + thickness * swell});
        }
        canvas.fill(toPath(clipToConvex(band, clip)), Paint{Paint::Kind::Solid, withAlpha(color, alpha)});
    }
}

void woodFace(Canvas& canvas, Rect r, std::uint32_t seed) {
    Variation vary(seed);

    // Each tile is cut from a slightly different part of the plank.
    const float tone = vary.between(-0.06f, 0.06f);
    const Color top = tone < 0 ? darker(palette::woodLight, -tone * 0.5f) : lighter(palette::woodLight, tone);
    const Color bottom = tone < 0 ? darker(palette::woodDeep, -tone * 0.5f) : lighter(palette::woodDeep, tone);
    canvas.fillRect(r, Paint::linear({r.x, r.y}, {r.right(), r.bottom()}, top, bottom));

    woodGrain(canvas, r, {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}}, seed,
              palette::woodGrain, 1);

    // Light falls from the top left.
    canvas.fillRect(r, Paint::radial({r.x + r.w * 0.3f, r.y + r.h * 0.25f}, r.w * 0.75f,
                                     withAlpha(palette::white, 0.28f), withAlpha(palette::white, 0)));

    // The bevel: light falls from the top left.
    const float b = r.w * 0.075f;
    const float x0 = r.x, y0 = r.y, x1 = r.right(), y1 = r.bottom();
    bevelBand(canvas, {{x0, y0}, {x1, y0}, {x1 - b, y0 + b}, {x0 + b, y0 + b}}, {x0, y0}, {x0, y0 + b}, palette::white,
              0.6f);
    bevelBand(canvas, {{x0, y0}, {x0 + b, y0 + b}, {x0 + b, y1 - b}, {x0, y1}}, {x0, y0}, {x0 + b, y0}, palette::white,
              0.35f);
    bevelBand(canvas, {{x0, y1}, {x0 + b, y1 - b}, {x1 - b, y1 - b}, {x1, y1}}, {x0, y1}, {x0, y1 - b}, rgb(0x6B3D12),
              0.4f);
    bevelBand(canvas, {{x1, y0}, {x1, y1}, {x1 - b, y1 - b}, {x1 - b, y0 + b}}, {x1, y0}, {x1 - b, y0}, rgb(0x6B3D12),
              0.28f);
}

void engravedLetter(Canvas& canvas, Rect r, std::string_view letter, float fontSize) {
    const Vec2 center{r.x + r.w / 2, r.y + r.h / 2};
    const float lift = fontSize * 0.028f;
    centredText(canvas, letter, center + Vec2{0, lift}, fontSize, withAlpha(rgb(0xFFF6DD), 0.85f));
    centredText(canvas, letter, center + Vec2{0, -lift * 0.5f}, fontSize, withAlpha(rgb(0x1E1006), 0.35f));
    centredText(canvas, letter, center, fontSize, palette::ink);
}

// Tiles come to rest on their sides and upside down, and then N reads as Z,
// M as Sigma, W as M. Real letter tiles carry a small figure in a fixed
// corner for that; a word game's figure would itself read as a character,
// so ours carry a plain bar under the letter instead, the way a 6 and a 9
// are told apart: wherever the bar is, that is the letter's foot. It is
// cut into the wood like the letter, but in a mid brown rather than the
// letter's dark ink, so that it reads as part of the tile and never as a
// stroke of the letter (an underlined I must not become a T turned over).
// It lies between the letter's baseline and the bevel, clear of every
// capital, Q's tail included, and is wide and thick enough to be seen at a
// glance on the smallest tile (about 40 pixels a side).
void tileLetter(Canvas& canvas, Rect r, std::string_view letter) {
    // A little above the middle, and a little smaller than the face would
    // hold, so that J's and Q's tails stay clear of the bar under it.
    const float unit = r.w / 100.0f;
    engravedLetter(canvas, {r.x, r.y, r.w, r.h - 6 * unit}, letter, 60 * unit);
}

Rect baselineMarkArea(Rect r) {
    const float unit = r.w / 100.0f;
    return {r.x + 29 * unit, r.y + 83.5f * unit, 42 * unit, 7.5f * unit};
}

void baselineMark(Canvas& canvas, Rect r) {
    const Rect area = baselineMarkArea(r);
    const float lip = area.h * 0.15f;
    const Rect groove{area.x, area.y, area.w, area.h - lip};
    const float radius = groove.h / 2;
    // A light lip along its lower side and a soft shade along its upper
    // one, as on the engraved letter, make it read as cut in.
    canvas.fill(Path::roundedRect({groove.x, groove.y + lip, groove.w, groove.h}, radius),
                Paint::solid(0xFFF6DD, 0.75f));
    canvas.fill(Path::roundedRect(groove, radius), Paint{Paint::Kind::Solid, palette::markGroove});
    canvas.fill(Path::roundedRect({groove.x, groove.y, groove.w, groove.h * 0.45f}, radius * 0.45f),
                Paint::solid(0x1E1006, 0.08f));
}

void letterTile(Canvas& canvas, Rect r, std::string_view letter, std::uint32_t seed) {
    const float unit = r.w / 100.0f;
    roundedRectShadow(canvas, r, 6 * unit, {2 * unit, 5 * unit}, 8 * unit, 0.35f, ShapeOver::Opaque);
    woodFace(canvas, r, seed);
    engravedLetter(canvas, r, letter, 64 * unit);
    canvas.stroke(Path::rect(inset(r, unit)), 2 * unit, rgb(0x8A5A2B));
}

void roundButton(Canvas& canvas, Vec2 center, float radius, const palette::ButtonColors& colors) {
    circleShadow(canvas, center, radius, {0, radius * 0.07f}, radius * 0.1f, 0.4f, ShapeOver::Opaque);
    canvas.fillCircle(center, radius, Paint{Paint::Kind::Solid, colors.rim});
    const float body = radius * 0.88f;
    canvas.fillCircle(
        center, body,
        Paint::linear({center.x, center.y - body}, {center.x, center.y + body * 0.7f}, colors.top, colors.body));
    // A deeper band along the bottom gives the body its roundness.
    canvas.fillCircle(center, body,
                      Paint::linear({center.x, center.y + body * 0.35f}, {center.x, center.y + body},
                                    withAlpha(colors.rim, 0), withAlpha(colors.rim, 0.45f)));
    canvas.fill(Path::ellipse({center.x, center.y - body * 0.45f}, body * 0.68f, body * 0.42f),
                Paint::linear({center.x, center.y - body * 0.87f}, {center.x, center.y - body * 0.05f},
                              withAlpha(palette::white, 0.6f), withAlpha(palette::white, 0.0f)));
}

void rectButton(Canvas& canvas, Rect r, float radius, const palette::ButtonColors& colors) {
    const float edge = std::min(r.w, r.h) * 0.06f;
    roundedRectShadow(canvas, r, radius, {0, edge * 1.2f}, edge * 1.6f, 0.4f, ShapeOver::Opaque);
    canvas.fill(Path::roundedRect(r, radius), Paint{Paint::Kind::Solid, colors.rim});
    const Rect body = inset(r, edge);
    const float bodyRadius = std::max(0.0f, radius - edge);
    canvas.fill(Path::roundedRect(body, bodyRadius),
                Paint::linear({body.x, body.y}, {body.x, body.y + body.h * 0.85f}, colors.top, colors.body));
    canvas.fill(Path::roundedRect(body, bodyRadius),
                Paint::linear({body.x, body.y + body.h * 0.6f}, {body.x, body.bottom()}, withAlpha(colors.rim, 0),
                              withAlpha(colors.rim, 0.4f)));
    const Rect gloss{body.x + edge, body.y + edge * 0.6f, body.w - 2 * edge, body.h * 0.42f};
    canvas.fill(Path::roundedRect(gloss, std::max(0.0f, std::min(bodyRadius - edge * 0.6f, gloss.h / 2))),
                Paint::linear({gloss.x, gloss.y}, {gloss.x, gloss.bottom()}, withAlpha(palette::white, 0.55f),
                              withAlpha(palette::white, 0.05f)));
}

Rect panel(Canvas& canvas, Rect r, float radius, const PanelColors& colors) {
    roundedRectShadow(canvas, r, radius, {0, 5}, 8, 0.45f, ShapeOver::Opaque);
    canvas.fill(Path::roundedRect(r, radius), Paint{Paint::Kind::Solid, colors.rim});
    const Rect frame = inset(r, 3);
    canvas.fill(Path::roundedRect(frame, radius - 3),
                Paint::linear({frame.x, frame.y}, {frame.x, frame.bottom()}, colors.frameTop, colors.frameBottom));
    if (colors.grained) {
        woodGrain(canvas, frame, roundedRectPoints(frame, radius - 3), 5, darker(colors.rim, 0.2f), 0.8f);
    }
    // A highlight along the frame's upper edge.
    canvas.fill(Path::roundedRect(frame, radius - 3),
                Paint::linear({frame.x, frame.y}, {frame.x, frame.y + colors.frameWidth},
                              withAlpha(palette::white, 0.45f), withAlpha(palette::white, 0)));
    const Rect card = inset(r, colors.frameWidth);
    const float cardRadius = std::max(4.0f, radius - colors.frameWidth * 0.7f);
    canvas.fill(Path::roundedRect(inset(card, -1.5f), cardRadius + 1.5f), Paint{Paint::Kind::Solid, colors.rim});
    canvas.fill(Path::roundedRect(card, cardRadius),
                Paint::linear({card.x, card.y}, {card.x, card.bottom()}, colors.cardTop, colors.cardBottom));
    // The card lies a little deeper than the frame.
    canvas.fill(Path::roundedRect(card, cardRadius),
                Paint::linear({card.x, card.y}, {card.x, card.y + 12}, withAlpha(palette::black, 0.16f),
                              withAlpha(palette::black, 0)));
    return card;
}

void ribbon(Canvas& canvas, Rect band, float tail, Color face, Color back) {
    const float drop = band.h * 0.28f;
    const float notch = tail * 0.45f;
    const float top = band.y + drop, bottom = band.bottom() + drop, middle = (top + bottom) / 2;
    const Color backShade = darker(back, 0.15f);
    // The tails, behind the band.
    const Polygon leftTail{{band.x - tail, top},
                           {band.x + tail * 0.6f, top},
                           {band.x + tail * 0.6f, bottom},
                           {band.x - tail, bottom},
                           {band.x - tail + notch, middle}};
    const Polygon rightTail{{band.right() + tail, top},
                            {band.right() - tail * 0.6f, top},
                            {band.right() - tail * 0.6f, bottom},
                            {band.right() + tail, bottom},
                            {band.right() + tail - notch, middle}};
    canvas.fill(toPath(leftTail), Paint::linear({0, top}, {0, bottom}, back, backShade));
    canvas.fill(toPath(rightTail), Paint::linear({0, top}, {0, bottom}, back, backShade));
    // The folds where the band turns back.
    const Color fold = darker(back, 0.4f);
    canvas.fill(
        toPath({{band.x, band.bottom()}, {band.x + tail * 0.6f, band.bottom()}, {band.x + tail * 0.6f, bottom}}),
        Paint{Paint::Kind::Solid, fold});
    canvas.fill(toPath({{band.right(), band.bottom()},
                        {band.right() - tail * 0.6f, band.bottom()},
                        {band.right() - tail * 0.6f, bottom}}),
                Paint{Paint::Kind::Solid, fold});
    // The band, gently curved like cloth.
    Polygon shape;
    constexpr int kSteps = 24;
    const float sag = band.h * 0.12f;
    for (int s = 0; s <= kSteps; ++s) {
        const float t = static_cast<float>(s) / kSteps;
        shape.push_back({band.x + band.w * t, band.y + sag * (1 - 4 * t * (1 - t))});
    }
    for (int s = kSteps; s >= 0; --s) {
        const float t = static_cast<float>(s) / kSteps;
        shape.push_back({band.x + band.w * t, band.bottom() + sag * (1 - 4 * t * (1 - t))});
    }
    canvas.fill(toPath(translated(shape, {0, band.h * 0.05f})), Paint::solid(0x000000, 0.2f));
    canvas.fill(toPath(shape),
                Paint::linear({0, band.y}, {0, band.bottom()}, lighter(face, 0.15f), darker(face, 0.12f)));
    canvas.fill(toPath(shape), Paint::linear({0, band.y}, {0, band.y + band.h * 0.5f}, withAlpha(palette::white, 0.35f),
                                             withAlpha(palette::white, 0)));
}

void goldStar(Canvas& canvas, Vec2 center, float radius) {
    const Polygon outline = starPoints(center, radius, radius * 0.5f);
    canvas.fill(toPath(roundCorners(outline, radius * 0.12f)), Paint{Paint::Kind::Solid, palette::goldDeep});
    const Polygon inner = scaledAbout(outline, center, 0.84f);
    canvas.fill(
        toPath(roundCorners(inner, radius * 0.09f)),
        Paint::linear({center.x, center.y - radius}, {center.x, center.y + radius}, palette::goldLight, palette::gold));
    // Facets: one side of every point catches the light, the other is in shade.
    const Polygon facets = scaledAbout(inner, center, 0.93f);
    for (std::size_t i = 0; i < facets.size(); i += 2) {
        const Vec2 tip = facets[i];
        const Vec2 before = facets[(i + facets.size() - 1) % facets.size()];
        const Vec2 after = facets[(i + 1) % facets.size()];
        canvas.fill(toPath({center, before, tip}), Paint::solid(0xFFFFFF, 0.22f));
        canvas.fill(toPath({center, tip, after}), Paint::solid(0xB86E00, 0.14f));
    }
    canvas.fill(Path::ellipse(center + Vec2{-radius * 0.2f, -radius * 0.3f}, radius * 0.16f, radius * 0.09f),
                Paint::solid(0xFFFFFF, 0.55f));
}

void starSlot(Canvas& canvas, Vec2 center, float radius) {
    const Polygon outline = roundCorners(starPoints(center, radius, radius * 0.5f), radius * 0.12f);
    canvas.fill(toPath(translated(outline, {0, radius * 0.05f})), Paint::solid(0xFFFFFF, 0.5f));
    canvas.fill(toPath(outline), Paint::solid(0x5A3A1A, 0.16f));
    canvas.fill(toPath(translated(scaledAbout(outline, center, 0.86f), {0, radius * 0.04f})),
                Paint::solid(0x5A3A1A, 0.08f));
}

void centredText(Canvas& canvas, std::string_view text, Vec2 center, float size, Color color, bool bold) {
    canvas.drawText(text, {center.x, center.y - size * kCapMiddleBelowTop}, size, bold, color, TextAlign::Center);
}

void raisedText(Canvas& canvas, std::string_view text, Vec2 center, float size, Color color, float shadowOffset,
                float shadowAlpha) {
    centredText(canvas, text, center + Vec2{0, shadowOffset}, size, withAlpha(palette::black, shadowAlpha));
    centredText(canvas, text, center, size, color);
}

} // namespace plonkaro::art
