/*
 * Computes outlines as lists of points in screen coordinates and turns them into fillable paths.
 * Curves start at arcPoints, which samples onCircle, and capsules, bands and the door are stitched
 * from such arcs; several symbols are laid out in unit coordinates by place and softened by
 * roundCorners. Polygons are closed implicitly, the last point joining the first, until toPath or
 * unionOf writes the closing edge.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace plonkaro::art {
namespace {

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Shoelace sum over the edges, the modulo joining the last point to the first. The unit square
// (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0, halved to 1; an empty polygon gives 0.
float signedArea(const Polygon& points) {
    float area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        area += cross2(points[i], points[(i + 1) % points.size()]);
    }
    return area / 2;
}

Polygon clockwise(Polygon points) {
    // y grows downwards, so a positive area is clockwise on screen.
    if (signedArea(points) < 0) std::reverse(points.begin(), points.end());
    return points;
}

// Points relative to a centre, in units of `size`.
Polygon place(Vec2 c, float size, std::initializer_list<Vec2> unitPoints) {
    Polygon out;
    out.reserve(unitPoints.size());
    for (Vec2 p : unitPoints) out.push_back(c + p * size);
    return out;
}

} // namespace

Vec2 onCircle(Vec2 center, float radius, float degrees) {
    const float r = radians(degrees);
    return {center.x + radius * std::cos(r), center.y + radius * std::sin(r)};
}

Polygon arcPoints(Vec2 center, float radius, float a0, float a1, int segments) {
    // At least one segment, or the division below would be 0 / 0. Three segments from 0 to 90 give
    // four points, at 0, 30, 60 and 90 degrees.
    segments = std::max(segments, 1);
    Polygon out;
    out.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        out.push_back(onCircle(center, radius, a0 + (a1 - a0) * static_cast<float>(i) / segments));
    }
    return out;
}

Polygon circlePoints(Vec2 center, float radius, int segments) {
    Polygon out = arcPoints(center, radius, 0, 360, segments);
    out.pop_back();
    return out;
}

Polygon starPoints(Vec2 center, float outer, float inner, int points, float firstPointDeg) {
    Polygon out;
    const float step = 180.0f / points;
    for (int i = 0; i < 2 * points; ++i) {
        out.push_back(onCircle(center, i % 2 == 0 ? outer : inner, firstPointDeg + step * i));
    }
    return out;
}

// Half a circle around b, then half around a; the joins between them are the long sides. From
// (0,0) to (10,0) at width 4, the first runs from (10,-2) through (12,0) to (10,2), the second
// from (0,2) through (-2,0) to (0,-2).
Polygon capsule(Vec2 a, Vec2 b, float width) {
    const float theta = std::atan2(b.y - a.y, b.x - a.x) * 180.0f / kPi;
    const float r = width / 2;
    Polygon out = arcPoints(b, r, theta - 90, theta + 90, 12);
    const Polygon back = arcPoints(a, r, theta + 90, theta + 270, 12);
    out.insert(out.end(), back.begin(), back.end());
    return out;
}

Polygon arcBand(Vec2 center, float radius, float width, float a0, float a1) {
    const float half = width / 2;
    const int segments = std::max(4, static_cast<int>(std::abs(a1 - a0) / 6));
    // The pieces go round the band in order: outer edge forwards, end cap, inner edge backwards,
    // start cap. Each begins where the one before it ends, and the caps bulge outwards only when
    // a1 is greater than a0.
    Polygon out = arcPoints(center, radius + half, a0, a1, segments);
    const Polygon endCap = arcPoints(onCircle(center, radius, a1), half, a1, a1 + 180, 10);
    const Polygon inner = arcPoints(center, radius - half, a1, a0, segments);
    const Polygon startCap = arcPoints(onCircle(center, radius, a0), half, a0 + 180, a0 + 360, 10);
    out.insert(out.end(), endCap.begin(), endCap.end());
    out.insert(out.end(), inner.begin(), inner.end());
    out.insert(out.end(), startCap.begin(), startCap.end());
    return out;
}

// Cuts the subject by one clip edge at a time, each round working on what the last one left
// (Sutherland-Hodgman). A clip without points returns the subject unchanged.
Polygon clipToConvex(const Polygon& subject, const Polygon& convexClip) {
    const float orientation = signedArea(convexClip) >= 0 ? 1.0f : -1.0f;
    Polygon out = subject;
    for (std::size_t i = 0; i < convexClip.size() && !out.empty(); ++i) {
        const Vec2 p = convexClip[i];
        const Vec2 q = convexClip[(i + 1) % convexClip.size()];
        // Zero or more means inside or on the edge; the orientation factor makes that hold for
        // either winding of the clip.
        const auto side = [&](Vec2 x) { return orientation * cross2(q - p, x - p); };
        Polygon input;
        input.swap(out);
        for (std::size_t j = 0; j < input.size(); ++j) {
            const Vec2 cur = input[j];
            const Vec2 next = input[(j + 1) % input.size()];
            const float sc = side(cur), sn = side(next);
            if (sc >= 0) out.push_back(cur);
            if ((sc >= 0) != (sn >= 0)) {
                // The signs differ here, so the divisor cannot be zero. With sc = 3 and sn = -1
                // the crossing lies at t = 0.75 of the way to next.
                const float t = sc / (sc - sn);
                out.push_back(cur + (next - cur) * t);
            }
        }
    }
    return out;
}

Polygon translated(Polygon points, Vec2 by) {
    for (Vec2& p : points) p = p + by;
    return points;
}

Polygon scaledAbout(Polygon points, Vec2 center, float factor) {
    for (Vec2& p : points) p = center + (p - center) * factor;
    return points;
}

Path toPath(const Polygon& points) {
    Path path;
    if (points.size() < 3) return path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    path.close();
    return path;
}

Polygon roundCorners(const Polygon& points, float radius) {
    const std::size_t n = points.size();
    if (n < 3 || radius <= 0) return points;
    constexpr int kSteps = 8;
    Polygon out;
    out.reserve(n * (kSteps + 1));
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = points[(i + n - 1) % n];
        const Vec2 cur = points[i];
        const Vec2 next = points[(i + 1) % n];
        const float inLength = length(cur - prev), outLength = length(next - cur);
        if (inLength <= 0 || outLength <= 0) continue;
        // Half of each adjoining edge at most, so the curves at its two ends cannot overlap: a
        // radius of 8 on an edge of 10 becomes 5.
        const float r = std::min({radius, inLength / 2, outLength / 2});
        const Vec2 a = cur + (prev - cur) * (r / inLength);
        const Vec2 b = cur + (next - cur) * (r / outLength);
        for (int s = 0; s <= kSteps; ++s) {
            const float t = static_cast<float>(s) / kSteps;
            const float u = 1 - t;
            // A quadratic Bezier curve pulled towards the corner, not a true arc. With the corner
            // at (0,0), a = (4,0) and b = (0,4), t = 0.5 gives (1,1).
            out.push_back(a * (u * u) + cur * (2 * u * t) + b * (t * t));
        }
    }
    return out;
}

Path unionOf(std::initializer_list<Polygon> parts) {
    Path path;
    for (const Polygon& part : parts) {
        if (part.size() < 3) continue;
        // Under a nonzero fill, opposite windings would cancel where parts overlap and leave a
        // hole.
        const Polygon wound = clockwise(part);
        path.moveTo(wound.front());
        for (std::size_t i = 1; i < wound.size(); ++i) path.lineTo(wound[i]);
        path.close();
    }
    return path;
}

Polygon roundedRectPoints(Rect r, float radius) {
    return roundCorners({{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}}, radius);
}

Polygon arrowRight(Vec2 c, float size) {
    return roundCorners(place(c, size,
                              {{0.5f, 0.0f},
                               {0.04f, 0.46f},
                               {0.04f, 0.19f},
                               {-0.48f, 0.19f},
                               {-0.48f, -0.19f},
                               {0.04f, -0.19f},
                               {0.04f, -0.46f}}),
                        size * 0.07f);
}

Polygon arrowLeft(Vec2 c, float size) {
    Polygon points = arrowRight({0, 0}, size);
    for (Vec2& p : points) p = {c.x - p.x, c.y + p.y};
    return points;
}

Path checkMark(Vec2 c, float size) {
    const float width = size * 0.2f;
    const Vec2 corner = c + Vec2{-0.1f, 0.3f} * size;
    return unionOf(
        {capsule(c + Vec2{-0.4f, 0.0f} * size, corner, width), capsule(corner, c + Vec2{0.42f, -0.34f} * size, width)});
}

Path cross(Vec2 c, float size) {
    const float half = size * 0.4f;
    const float width = size * 0.22f;
    return unionOf({capsule(c + Vec2{-half, -half}, c + Vec2{half, half}, width),
                    capsule(c + Vec2{half, -half}, c + Vec2{-half, half}, width)});
}

Path house(Vec2 c, float size) {
    const Polygon roof = roundCorners(place(c, size, {{0.0f, -0.48f}, {0.54f, 0.02f}, {-0.54f, 0.02f}}), size * 0.07f);
    // The foot of the chimney, at -0.14, lies below the roof's slope, which is at about -0.17 by
    // the chimney's right edge, so the two overlap.
    const Polygon chimney =
        roundedRectPoints({c.x + 0.2f * size, c.y - 0.44f * size, 0.13f * size, 0.3f * size}, size * 0.03f);
    const Polygon body =
        roundedRectPoints({c.x - 0.36f * size, c.y - 0.12f * size, 0.72f * size, 0.58f * size}, size * 0.06f);
    return unionOf({roof, chimney, body});
}

Polygon houseDoor(Vec2 c, float size) {
    // 180 to 360 passes over the top from left to right; the two feet then end at 0.46, the lower
    // edge of the body in house.
    Polygon door = arcPoints(c + Vec2{0.0f, 0.16f} * size, 0.1f * size, 180, 360, 10);
    door.push_back(c + Vec2{0.1f, 0.46f} * size);
    door.push_back(c + Vec2{-0.1f, 0.46f} * size);
    return door;
}

Polygon heart(Vec2 c, float size) {
    Polygon out;
    constexpr int kSteps = 72;
    const float unit = size / 34.0f;
    for (int i = 0; i < kSteps; ++i) {
        const float t = 2 * kPi * i / kSteps;
        const float s = std::sin(t);
        const float x = 16 * s * s * s;
        const float y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        // y runs from about -12 at the lobes to 17 at the tip, so taking off 2.5 centres the
        // heart.
        out.push_back({c.x + x * unit, c.y + (y - 2.5f) * unit});
    }
    return out;
}

Polygon speaker(Vec2 c, float size) {
    return roundCorners(
        place(c, size,
              {{-0.44f, -0.17f}, {-0.18f, -0.17f}, {0.12f, -0.44f}, {0.12f, 0.44f}, {-0.18f, 0.17f}, {-0.44f, 0.17f}}),
        size * 0.05f);
}

} // namespace plonkaro::art
