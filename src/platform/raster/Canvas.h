#pragma once

#include "PixelBuffer.h"
#include "platform/display/Geometry.h"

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
    Color color{};                 // Solid
    Vec2 from{}, to{};             // LinearGradient: colour0 at from, colour1 at to
    Vec2 center{};                 // RadialGradient: colour0 at center, colour1 at radius
    float radius = 0;
    Color color0{}, color1{};
    const PixelBuffer* pattern = nullptr;  // Pattern: drawn with patternTransform
    Affine patternTransform{};             // pattern pixels -> drawing units
    bool repeat = true;                    // Pattern: tile the pattern endlessly
    bool smooth = true;                    // Pattern: bilinear filtering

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
    Path& arc(Vec2 center, float radius, float startDeg, float endDeg);  // clockwise on screen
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
    const std::vector<Contour>& contours() const { return contours_; }

private:
    std::vector<Contour> contours_;
};

// Size of a text as a Canvas draws it: the widest line and the line advance.
struct TextMetrics {
    float width = 0;
    float lineHeight = 0;
    int lines = 1;
};

// Measures multi-line ("\n") text in DejaVu Sans at a font size in pixels.
TextMetrics measureText(std::string_view utf8, float fontSize, bool bold);

// Anti-aliased drawing into a PixelBuffer: the one place where shapes, text
// and pictures become pixels. Coordinates are drawing units, mapped to
// pixels by the current transform (identity at first: units are pixels).
class Canvas {
public:
    Canvas(int widthPx, int heightPx);
    explicit Canvas(PixelBuffer& target);  // draws over existing pixels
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
    void stroke(const Path& path, float width, Color color);  // width in drawing units
    void fillRect(Rect r, const Paint& paint);
    void fillCircle(Vec2 center, float radius, const Paint& paint);

    // Draws text with the top of its first line at y; x is the left edge,
    // centre or right edge according to align. Lines break at "\n" only.
    void drawText(std::string_view utf8, Vec2 at, float fontSize, bool bold, Color color,
                  TextAlign align = TextAlign::Left);

    // Draws a pixel block placed by transform (its pixels -> drawing units).
    void drawPixels(const PixelBuffer& pixels, const Affine& transform, bool smooth, float alpha = 1);

    PixelBuffer& pixels();
    PixelBuffer takePixels();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace plonkaro
