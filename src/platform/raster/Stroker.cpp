/*
 * Turns contours into simple polygons that together cover the stroke. For each contour,
 * outlineStroke drops repeated points, then has PieceWriter add a band per segment, a join per
 * corner and the caps. All pieces go through PieceWriter::add, which gives them one winding, so
 * they may overlap freely under a non-zero fill. Results are appended to the caller's set, which
 * is not cleared here.
 */
#include "Stroker.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

namespace {

constexpr float kPi = 3.14159265358979323846f;

Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 perpendicular(Vec2 d) { return {-d.y, d.x}; }
Vec2 rotated(Vec2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// A unit vector; coinciding points give (1, 0) instead of a division by zero.
Vec2 direction(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    const float length = std::hypot(d.x, d.y);
    return length > 0 ? d * (1 / length) : Vec2{1, 0};
}

// Keeps a reference to the output set, which must outlive the writer, and reuses one scratch list
// for its pieces.
class PieceWriter {
public:
    PieceWriter(PolygonSet& out, float halfWidth, float tolerance)
        : out_(out), halfWidth_(halfWidth), tolerance_(tolerance) {}

    // Adds a piece turned to the common winding; pieces without area add nothing.
    void add(std::vector<Vec2>& piece) {
        // The sum is twice the signed area, of which only the sign matters. Two overlapping pieces
        // of opposite winding would cancel to zero and leave a hole.
        float area = 0;
        for (std::size_t i = 0; i < piece.size(); ++i) area += cross(piece[i], piece[(i + 1) % piece.size()]);
        if (area == 0 || !std::isfinite(area)) return;
        if (area < 0) std::reverse(piece.begin(), piece.end());
        out_.add(piece);
    }

    void band(Vec2 a, Vec2 b) {
        const Vec2 n = perpendicular(direction(a, b)) * halfWidth_;
        scratch_ = {a + n, b + n, b - n, a - n};
        add(scratch_);
    }

    // A pie slice at v from direction `from` turning through `angle` radians.
    void wedge(Vec2 v, Vec2 from, float angle) {
        scratch_.clear();
        scratch_.push_back(v);
        const int steps = stepsFor(std::abs(angle));
        for (int k = 0; k <= steps; ++k) scratch_.push_back(v + rotated(from, angle * k / steps) * halfWidth_);
        add(scratch_);
    }

    // Also serves as a round cap: the inner half merely overlaps the band.
    void disc(Vec2 c) {
        scratch_.clear();
        const int steps = std::max(stepsFor(2 * kPi), 8);
        for (int k = 0; k < steps; ++k) scratch_.push_back(c + rotated({1, 0}, 2 * kPi * k / steps) * halfWidth_);
        add(scratch_);
    }

    // Sides follow the axes, as a lone point has no direction to turn them by.
    void square(Vec2 c) {
        const float h = halfWidth_;
        scratch_ = {{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}};
        add(scratch_);
    }

    // `in` and `out` are unit vectors, so turn and along are the sine and cosine of the turn.
    // Going from (1, 0) to (0, 1) gives turn 1 and side -1, and the wedge sweeps from (0, -1) to
    // (1, 0), the outer side.
    void join(Vec2 v, Vec2 in, Vec2 out, const StrokeStyle& style) {
        const float turn = cross(in, out), along = dot(in, out);
        if (std::abs(turn) < 1e-6f && along > 0) return; // no corner
        float angle = std::atan2(turn, along);
        // The gap to fill lies on the outside of the turn.
        float side = turn > 0 ? -1.0f : 1.0f;
        if (std::abs(turn) < 1e-6f) {
            // atan2 may give either half turn here, so side and angle are set as a pair that
            // sweeps through `in`.
            side = 1; // a full reversal: fill ahead of the corner
            angle = -kPi;
        }
        const Vec2 n1 = perpendicular(in) * side, n2 = perpendicular(out) * side;
        if (style.join == LineJoin::Round) {
            wedge(v, n1, angle);
            return;
        }
        const Vec2 o1 = v + n1 * halfWidth_, o2 = v + n2 * halfWidth_;
        const Vec2 middle = n1 + n2;
        const float middleLength = std::hypot(middle.x, middle.y);
        const float halfAngleCos = middleLength / 2; // cosine of half the turn
        // 1 / halfAngleCos is the miter's length over the stroke width. A right-angle turn gives 1
        // / 0.707 = 1.414, so a limit of 4 keeps the tip and a limit of 1 cuts it flat.
        if (halfAngleCos <= 0 || 1 / halfAngleCos > style.miterLimit) {
            scratch_ = {v, o1, o2};
        } else {
            const Vec2 tip = v + middle * (halfWidth_ / (halfAngleCos * middleLength));
            scratch_ = {v, o1, tip, o2};
        }
        add(scratch_);
    }

private:
    int stepsFor(float angle) const {
        // At such small radii the arc cosine below could leave its range, so quarter turns do.
        if (halfWidth_ <= tolerance_) return std::max(1, static_cast<int>(std::ceil(angle / (kPi / 2))));
        // The widest step whose chord strays from the circle by no more than the tolerance: half
        // width 10 and tolerance 0.1 give about 0.283 radians, so 6 steps for a quarter turn.
        const float step = 2 * std::acos(1 - tolerance_ / halfWidth_);
        return std::clamp(static_cast<int>(std::ceil(angle / step)), 1, 2048);
    }

    PolygonSet& out_;
    float halfWidth_;
    float tolerance_;
    std::vector<Vec2> scratch_;
};

// The contour's points without repeats, which have no direction.
std::vector<Vec2> distinctPoints(const Path::Contour& contour, float epsilon) {
    std::vector<Vec2> points;
    points.reserve(contour.points.size());
    for (const Vec2& p : contour.points) {
        // Measured from the last point kept, so a run of tiny steps still yields a point once it
        // has moved far enough.
        if (!points.empty() && std::hypot(p.x - points.back().x, p.y - points.back().y) <= epsilon) continue;
        points.push_back(p);
    }
    // outlineStroke adds the closing segment itself, so an end point that repeats the start would
    // make one without length.
    if (contour.closed && points.size() > 1 &&
        std::hypot(points.front().x - points.back().x, points.front().y - points.back().y) <= epsilon)
        points.pop_back();
    return points;
}

} // namespace

void outlineStroke(const std::vector<Path::Contour>& contours, float halfWidth, const StrokeStyle& style,
                   float tolerance, PolygonSet& out) {
    // Written this way round so that NaN is turned away too.
    if (!(halfWidth > 0)) return;
    PieceWriter writer(out, halfWidth, tolerance);
    for (const Path::Contour& contour : contours) {
        const std::vector<Vec2> points = distinctPoints(contour, halfWidth * 1e-4f);
        const std::size_t n = points.size();
        if (n == 0) continue;
        if (n == 1) {
            if (style.cap == LineCap::Round) writer.disc(points[0]);
            if (style.cap == LineCap::Square) writer.square(points[0]);
            continue;
        }
        // With two points the way back would retrace the same band, so it is drawn as an open line
        // with caps.
        const bool closed = contour.closed && n > 2;
        const std::size_t segments = closed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            Vec2 a = points[i], b = points[(i + 1) % n];
            if (!closed && style.cap == LineCap::Square) {
                // Square caps just lengthen the first and last bands by half the width; a single
                // segment grows at both ends.
                const Vec2 d = direction(a, b) * halfWidth;
                if (i == 0) a = a - d;
                if (i + 1 == segments) b = b + d;
            }
            writer.band(a, b);
        }
        // Open ends get caps, not joins: four points join at 1 and 2 when open, at all four when
        // closed, where point 0 takes point 3 as the one before.
        const std::size_t firstJoin = closed ? 0 : 1, lastJoin = closed ? n : n - 1;
        for (std::size_t i = firstJoin; i < lastJoin; ++i) {
            const Vec2 before = points[(i + n - 1) % n], at = points[i], after = points[(i + 1) % n];
            writer.join(at, direction(before, at), direction(at, after), style);
        }
        if (!closed && style.cap == LineCap::Round) {
            writer.disc(points.front());
            writer.disc(points.back());
        }
    }
}

} // namespace plonkaro
