/*
 * Records outlines as segments and turns them into polylines on demand. The building methods
 * append segments and keep track of the current point and the start of the contour; flattened()
 * replays the segments in order through a transform and replaces curves with chords. Curves are
 * stored as such, so one path can be flattened finely enough for any scale. Whatever appends a
 * segment must also mark the cached contours as stale.
 */
#include "Canvas.h"
#include "platform/geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kContourTolerance = 0.01f;

float radians(float degrees) { return degrees * kPi / 180.0f; }

// Number of pieces needed so that a chord of a curve with second derivative
// bounded by `bend` stays within `tolerance`: a piece of parameter length h
// strays at most bend * h^2 / 8.
int piecesFor(float bend, float tolerance) {
    // With n equal pieces h is 1 / n, so n must be at least sqrt(bend / (8 * tolerance)). A bend
    // of 4 at tolerance 0.01 gives sqrt(50), about 7.07, so 8 pieces; a straight curve gets 1. The
    // upper limit bounds the work and takes precedence over the tolerance.
    const float n = std::ceil(std::sqrt(bend / (8.0f * tolerance)));
    return std::clamp(static_cast<int>(n), 1, 4096);
}

void appendPoint(std::vector<Vec2>& points, Vec2 p) {
    // Drops only exact repeats, which would add edges without length or direction.
    if (!points.empty() && points.back().x == p.x && points.back().y == p.y) return;
    points.push_back(p);
}

} // namespace

// Makes sure that a Move opens each contour. On an empty path the given point becomes the start,
// so a first lineTo() only sets a point. After a Close the extra Move is needed because
// flattened() has begun an empty contour by then, which would lack its first point. hasCurrent_
// implies at least one segment, so back() is valid.
void Path::ensureCurrentPoint(Vec2 p) {
    if (!hasCurrent_)
        moveTo(p);
    else if (segments_.back().kind == Segment::Kind::Close)
        moveTo(current_); // drawing on after a close starts where the closed contour began
}

Path& Path::moveTo(Vec2 p) {
    segments_.push_back({Segment::Kind::Move, p});
    current_ = p;
    contourStart_ = p;
    hasCurrent_ = true;
    contoursValid_ = false;
    return *this;
}

Path& Path::lineTo(Vec2 p) {
    ensureCurrentPoint(p);
    segments_.push_back({Segment::Kind::Line, p});
    current_ = p;
    contoursValid_ = false;
    return *this;
}

Path& Path::quadTo(Vec2 control, Vec2 p) {
    ensureCurrentPoint(control);
    // The end point takes the slot after the controls: p1 here, p2 for a cubic, p0 for a line.
    segments_.push_back({Segment::Kind::Quad, control, p});
    current_ = p;
    contoursValid_ = false;
    return *this;
}

Path& Path::cubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
    ensureCurrentPoint(c1);
    segments_.push_back({Segment::Kind::Cubic, c1, c2, p});
    current_ = p;
    contoursValid_ = false;
    return *this;
}

Path& Path::ellipticArc(Vec2 center, float rx, float ry, float startRad, float sweepRad) {
    const Vec2 first{center.x + rx * std::cos(startRad), center.y + ry * std::sin(startRad)};
    // The first point of the arc is always laid down here, because flattened() emits only the
    // points after it.
    if (hasCurrent_)
        lineTo(first); // after a close, this begins the new contour at the old start
    else
        moveTo(first);
    Segment arc{Segment::Kind::Arc, center};
    arc.rx = rx;
    arc.ry = ry;
    arc.start = startRad;
    arc.sweep = sweepRad;
    segments_.push_back(arc);
    const float end = startRad + sweepRad;
    current_ = {center.x + rx * std::cos(end), center.y + ry * std::sin(end)};
    contoursValid_ = false;
    return *this;
}

Path& Path::arc(Vec2 center, float radius, float startDeg, float endDeg) {
    float sweep = endDeg - startDeg;
    // More than one full turn is cut to one: from 0 to 720 degrees draws a single circle and ends
    // at 360.
    sweep = std::clamp(sweep, -360.0f, 360.0f);
    return ellipticArc(center, radius, radius, radians(startDeg), radians(sweep));
}

Path& Path::close() {
    // Closing an empty path or closing twice in a row does nothing.
    if (!hasCurrent_ || segments_.back().kind == Segment::Kind::Close) return *this;
    segments_.push_back({Segment::Kind::Close});
    current_ = contourStart_;
    contoursValid_ = false;
    return *this;
}

Path Path::rect(Rect r) {
    Path p;
    p.moveTo({r.x, r.y}).lineTo({r.right(), r.y}).lineTo({r.right(), r.bottom()}).lineTo({r.x, r.bottom()}).close();
    return p;
}

Path Path::roundedRect(Rect r, float radius) {
    // The radius is at most half the shorter side: a 100 by 20 box with radius 30 gets 10, and its
    // short sides become half circles.
    const float rad = std::min(radius, std::min(std::abs(r.w), std::abs(r.h)) / 2);
    if (rad <= 0) return rect(r);
    Path p;
    p.moveTo({r.x + rad, r.y});
    // arc() draws the line from the previous corner itself, so the straight sides need no calls.
    // -90 degrees is the top of the corner's circle.
    p.arc({r.right() - rad, r.y + rad}, rad, -90, 0);
    p.arc({r.right() - rad, r.bottom() - rad}, rad, 0, 90);
    p.arc({r.x + rad, r.bottom() - rad}, rad, 90, 180);
    p.arc({r.x + rad, r.y + rad}, rad, 180, 270);
    p.close();
    return p;
}

Path Path::ellipse(Vec2 center, float rx, float ry) {
    Path p;
    p.ellipticArc(center, rx, ry, 0, 2 * kPi);
    p.close();
    return p;
}

Path Path::polygon(std::span<const Vec2> points) {
    Path p;
    if (points.empty()) return p;
    p.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) p.lineTo(points[i]);
    p.close();
    return p;
}

const std::vector<Path::Contour>& Path::contours() const {
    if (!contoursValid_) {
        // Rebuilt on the first call after a change, which replaces the contents behind references
        // handed out earlier.
        contours_ = flattened(Affine{}, kContourTolerance);
        contoursValid_ = true;
    }
    return contours_;
}

std::vector<Path::Contour> Path::flattened(const Affine& t, float tolerance) const {
    // Keeps a zero or negative tolerance from causing a division by zero further down.
    tolerance = std::max(tolerance, 1e-4f);
    std::vector<Contour> out;
    Contour current;
    Vec2 pen{}; // in transformed units
    Vec2 start{};

    auto finish = [&](bool closed) {
        if (closed && current.points.size() > 1) {
            const Vec2 a = current.points.front(), b = current.points.back();
            // The closed flag already stands for the last edge, so an end point equal to the first
            // is dropped: a square drawn back to its start keeps 4 points, not 5.
            if (a.x == b.x && a.y == b.y) current.points.pop_back();
        }
        current.closed = closed;
        // Empty contours are left out, so a Move straight after a Close adds nothing. A lone Move
        // does leave a contour of one point.
        if (!current.points.empty()) out.push_back(std::move(current));
        current = Contour{};
    };

    for (const Segment& s : segments_) {
        switch (s.kind) {
        case Segment::Kind::Move:
            finish(false);
            pen = start = t.apply(s.p0);
            current.points.push_back(pen);
            break;
        case Segment::Kind::Line:
            pen = t.apply(s.p0);
            appendPoint(current.points, pen);
            break;
        case Segment::Kind::Quad: {
            const Vec2 p0 = pen, c = t.apply(s.p0), p1 = t.apply(s.p1);
            // The second derivative of a quadratic is constant, twice this difference. Points (0,
            // 0), (50, 100) and (100, 0) give 400, which at tolerance 0.01 means 71 pieces.
            const float bend = 2 * std::hypot(p0.x - 2 * c.x + p1.x, p0.y - 2 * c.y + p1.y);
            const int n = piecesFor(bend, tolerance);
            // Starts at 1 because the curve's first point is already in the contour. At i = n the
            // weights are exactly 0 and 1, so the curve ends on p1.
            for (int i = 1; i <= n; ++i) {
                const float u = static_cast<float>(i) / n, v = 1 - u;
                appendPoint(current.points, {v * v * p0.x + 2 * u * v * c.x + u * u * p1.x,
                                             v * v * p0.y + 2 * u * v * c.y + u * u * p1.y});
            }
            pen = p1;
            break;
        }
        case Segment::Kind::Cubic: {
            const Vec2 p0 = pen, c1 = t.apply(s.p0), c2 = t.apply(s.p1), p1 = t.apply(s.p2);
            const float d1 = std::hypot(p0.x - 2 * c1.x + c2.x, p0.y - 2 * c1.y + c2.y);
            const float d2 = std::hypot(c1.x - 2 * c2.x + p1.x, c1.y - 2 * c2.y + p1.y);
            // A cubic's second derivative runs linearly from 6 * d1 to 6 * d2 in size at its ends
            // and is never larger in between, so the larger end is a sound bound.
            const int n = piecesFor(6 * std::max(d1, d2), tolerance);
            for (int i = 1; i <= n; ++i) {
                const float u = static_cast<float>(i) / n, v = 1 - u;
                const float w0 = v * v * v, w1 = 3 * u * v * v, w2 = 3 * u * u * v, w3 = u * u * u;
                appendPoint(current.points, {w0 * p0.x + w1 * c1.x + w2 * c2.x + w3 * p1.x,
                                             w0 * p0.y + w1 * c1.y + w2 * c2.y + w3 * p1.y});
            }
            pen = p1;
            break;
        }
        case Segment::Kind::Arc: {
            // Chords of the mapped ellipse, taken at equal steps of angle, stray
            // no further than those of a circle of its largest radius.
            const float radius = std::max(std::abs(s.rx), std::abs(s.ry)) * largestStretch(t);
            int n = 1;
            // An arc no larger than the tolerance gets a single chord.
            if (radius > tolerance) {
                // A chord over the angle `step` strays from a circle by radius * (1 - cos(step /
                // 2)); setting that to the tolerance gives this step. Radius 10 at tolerance 0.01
                // gives about 0.0895 radians, so 71 chords for a full circle. For a huge radius
                // the step can round to 0, hence the lower limit in the division.
                const float step = 2 * std::acos(std::max(-1.0f, 1 - tolerance / radius));
                n = static_cast<int>(std::ceil(std::abs(s.sweep) / std::max(step, 1e-4f)));
            }
            n = std::clamp(n, 1, 8192);
            for (int i = 1; i <= n; ++i) {
                const float a = s.start + s.sweep * static_cast<float>(i) / n;
                // Worked out in drawing units and then mapped, since the stored radii and angles
                // no longer describe the arc once it is skewed or stretched.
                appendPoint(current.points, t.apply({s.p0.x + s.rx * std::cos(a), s.p0.y + s.ry * std::sin(a)}));
            }
            if (!current.points.empty()) pen = current.points.back();
            break;
        }
        case Segment::Kind::Close:
            finish(true);
            // The pen goes back to where the closed contour began, just as close() sets current_.
            pen = start;
            break;
        }
    }
    // The last contour has no Move or Close after it to hand it over, so an open one is added
    // here.
    finish(false);
    return out;
}

} // namespace plonkaro
