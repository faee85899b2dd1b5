#pragma once

#include "PixelBuffer.h"
#include "Text.h"
#include "platform/geometry/Geometry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace plonkaro {

enum class TextAlign { Left, Center, Right };

// How a filled shape is coloured.
struct Paint {
    enum class Kind { Solid, LinearGradient, RadialGradient, Pattern };
    Kind kind = Kind::Solid;
    Color color{};     // Solid
    Vec2 from{}, to{}; // LinearGradient: colour0 at from, colour1 at to
    Vec2 center{};     // RadialGradient: colour0 at center, colour1 at radius
    float radius = 0;
    Color color0{}, color1{};
    const PixelBuffer* pattern = nullptr; // Pattern: drawn with patternTransform
    Affine patternTransform{};            // pattern pixels -> drawing units
    bool repeat = true;                   // Pattern: tile the pattern endlessly
    bool smooth = true;                   // Pattern: bilinear filtering

    static Paint solid(std::uint32_t rgb, float alpha = 1) { return Paint{Kind::Solid, {rgb, alpha}}; }
    static Paint linear(Vec2 from, Vec2 to, Color c0, Color c1) {
        Paint p;
        p.kind = Kind::LinearGradient;
        p.from = from;
        p.to = to;
        p.color0 = c0;
        p.color1 = c1;
        return p;
    }
    static Paint radial(Vec2 center, float radius, Color c0, Color c1) {
        Paint p;
        p.kind = Kind::RadialGradient;
        p.center = center;
        p.radius = radius;
        p.color0 = c0;
        p.color1 = c1;
        return p;
    }
    static Paint bitmap(const PixelBuffer& pixels, Affine transform, bool repeat, bool smooth) {
        Paint p;
        p.kind = Kind::Pattern;
        p.pattern = &pixels;
        p.patternTransform = transform;
        p.repeat = repeat;
        p.smooth = smooth;
        return p;
    }
};

// An outline made of straight and curved segments, in drawing units.
class Path {
public:
    Path& moveTo(Vec2 p);
    Path& lineTo(Vec2 p);
    Path& quadTo(Vec2 control, Vec2 p);
    Path& cubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    // Angles grow clockwise on screen, 0 points right; the arc runs from
    // startDeg to endDeg (clockwise when endDeg > startDeg). It is joined to
    // the current point by a line, or starts a new contour if there is none.
    Path& arc(Vec2 center, float radius, float startDeg, float endDeg);
    Path& close();

    static Path rect(Rect r);
    static Path roundedRect(Rect r, float radius);
    static Path ellipse(Vec2 center, float rx, float ry);
    static Path polygon(std::span<const Vec2> points);

    // The outline flattened into closed or open polylines.
    struct Contour {
        std::vector<Vec2> points;
        bool closed = false;
    };
    // Flattened in drawing units, no point further than a hundredth of a unit
    // from the true curve.
    const std::vector<Contour>& contours() const;

    // The outline mapped through `transform`, then flattened so that no
    // point is further than `tolerance` (in transformed units) from the
    // true curve. Curves are flattened after mapping, so they stay smooth
    // however much the transform enlarges them.
    std::vector<Contour> flattened(const Affine& transform, float tolerance) const;

private:
    struct Segment {
        enum class Kind : std::uint8_t { Move, Line, Quad, Cubic, Arc, Close };
        Kind kind = Kind::Move;
        Vec2 p0{}, p1{}, p2{};      // end point, or controls then end point; Arc: p0 is the centre
        float rx = 0, ry = 0;       // Arc: radii
        float start = 0, sweep = 0; // Arc: radians, clockwise on screen
    };
    void ensureCurrentPoint(Vec2 p);
    Path& ellipticArc(Vec2 center, float rx, float ry, float startRad, float sweepRad);

    std::vector<Segment> segments_;
    Vec2 current_{};
    Vec2 contourStart_{};
    bool hasCurrent_ = false;
    mutable std::vector<Contour> contours_;
    mutable bool contoursValid_ = false;
};

enum class LineJoin { Round, Miter };
enum class LineCap { Butt, Round, Square };

// How a stroke turns corners and ends open contours.
struct StrokeStyle {
    LineJoin join = LineJoin::Round;
    LineCap cap = LineCap::Butt;
    float miterLimit = 4; // longer miters (as a multiple of the half width) are bevelled
};

class TextEngine;

// Anti-aliased drawing into a PixelBuffer: the one place where shapes, text
// and pictures become pixels. Coordinates are drawing units, mapped to
// pixels by the current transform (identity at first: units are pixels).
class Canvas {
public:
    // text: where drawText gets its fonts; a canvas without one draws no text.
    Canvas(int widthPx, int heightPx, const TextEngine* text = nullptr);
    explicit Canvas(PixelBuffer& target, const TextEngine* text = nullptr); // draws over existing pixels
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int widthPx() const;
    int heightPx() const;

    void save();
    void restore();
    void setTransform(const Affine& t);
    const Affine& transform() const;
    void translate(float x, float y);
    void scale(float sx, float sy);
    void rotate(float degrees);

    void fill(const Path& path, const Paint& paint);
    // Outlines every contour of the path, closed contours joined all round.
    void stroke(const Path& path, float width, Color color, StrokeStyle style = {}); // width in drawing units
    void fillRect(Rect r, const Paint& paint);
    void fillCircle(Vec2 center, float radius, const Paint& paint);

    // Draws text with the top of its first line at y; x is the left edge,
    // centre or right edge according to align. Lines break at "\n" only.
    void drawText(std::string_view utf8, Vec2 at, float fontSize, bool bold, Color color,
                  TextAlign align = TextAlign::Left);

    // Draws a pixel block placed by transform (its pixels -> drawing units).
    void drawPixels(const PixelBuffer& pixels, const Affine& transform, bool smooth, float alpha = 1);

    // From now on paints only the pixels of columns left .. right - 1 and
    // rows top .. bottom - 1, and leaves the others as they are. Canvases
    // over one buffer that each keep to their own pixels may paint at the
    // same time on different threads (each with a text engine of its own).
    void clipPixels(int left, int top, int right, int bottom);
    // The pixels it paints now: columns left .. right - 1, rows top .. bottom - 1.
    struct PixelClip {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    PixelClip pixelClip() const;

    PixelBuffer& pixels();
    // The pixels drawn so far; a canvas over an existing buffer hands out a
    // copy and leaves that buffer as it is.
    PixelBuffer takePixels();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace plonkaro
