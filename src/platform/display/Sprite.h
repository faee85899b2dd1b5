#pragma once

#include "Bitmap.h"
#include "Node.h"

#include <variant>
#include <vector>

namespace plonkaro {

// Vector drawing of a Sprite. Drawings accumulate until clear().
class Graphics {
public:
    struct FilledRect {
        Rect rect;
        Color color;
    };
    struct Line {
        float thickness = 0; // 0: no outline
        Color color{};
    };
    // A closed polygon filled with a colour or a bitmap, with an optional outline.
    struct Polygon {
        std::vector<Vec2> points;
        std::optional<Color> fillColor;
        BitmapRef fillBitmap; // drawn through fillTransform (bitmap pixels -> sprite units)
        Affine fillTransform{};
        bool repeat = true;
        bool smooth = true;
        Line line;
    };
    using Shape = std::variant<FilledRect, Polygon>;

    void fillRect(Rect r, Color color);
    void polygon(Polygon p);
    void clear();

    const std::vector<Shape>& shapes() const { return shapes_; }
    std::optional<Rect> bounds() const;
    bool hits(Vec2 p) const;
    std::uint64_t version() const { return version_; }

private:
    std::vector<Shape> shapes_;
    std::uint64_t version_ = 0;
};

// A node with its own vector drawing beneath its children.
class Sprite : public Node {
public:
    Graphics& graphics() {
        contentChanged();
        return graphics_;
    }
    const Graphics& graphics() const { return graphics_; }
    std::optional<Rect> contentBounds() const override { return graphics_.bounds(); }
    bool hitsContent(Vec2 local) const override { return graphics_.hits(local); }

private:
    Graphics graphics_;
};

} // namespace plonkaro
