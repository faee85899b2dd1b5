#include "ContentRaster.h"

#include "TexturePixels.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

namespace {

// Anti-aliasing lets a shape's edge spill up to a pixel past its outline;
// one more pixel beyond that stays transparent.
constexpr int kShapeMargin = 2;

Raster finished(PixelBuffer pixels, Vec2 topLeft, float scale) {
    bleedEdgeColours(pixels);
    return Raster{std::move(pixels), topLeft, scale};
}

void paintShape(Canvas& canvas, const Graphics::Shape& shape) {
    if (const auto* rect = std::get_if<Graphics::FilledRect>(&shape)) {
        canvas.fillRect(rect->rect, Paint::solid(rect->color.rgb, rect->color.alpha));
        return;
    }
    const auto& polygon = std::get<Graphics::Polygon>(shape);
    if (polygon.points.empty()) return;
    const Path path = Path::polygon(polygon.points);
    if (polygon.points.size() >= 3) {
        if (polygon.fillBitmap) {
            canvas.fill(path, Paint::bitmap(polygon.fillBitmap->pixels(), polygon.fillTransform, polygon.repeat,
                                            polygon.smooth));
        } else if (polygon.fillColor) {
            canvas.fill(path, Paint::solid(polygon.fillColor->rgb, polygon.fillColor->alpha));
        }
    }
    if (polygon.line.thickness > 0) canvas.stroke(path, polygon.line.thickness, polygon.line.color);
}

} // namespace

// A picture's raster has a frame of one transparent pixel all round.
constexpr int kPictureFrame = 1;

Raster emptyPictureRaster(const Picture& picture, float scale, bool transparent) {
    const int w = pixelsFor(picture.width, scale), h = pixelsFor(picture.height, scale);
    if (w <= 0 || h <= 0) return Raster{PixelBuffer(), {}, scale};
    const float frame = static_cast<float>(kPictureFrame) / scale;
    const auto buffer = [transparent](int width, int height) {
        return transparent ? PixelBuffer(width, height) : PixelBuffer(width, height, PixelBuffer::Unfilled{});
    };
    if (picture.sameAcross) {
        return Raster{
            buffer(1, h + 2 * kPictureFrame), {-picture.originX, -picture.originY - frame}, scale, picture.width};
    }
    return Raster{buffer(w + 2 * kPictureFrame, h + 2 * kPictureFrame),
                  {-picture.originX - frame, -picture.originY - frame},
                  scale};
}

void paintPictureRows(Raster& raster, const Picture& picture, int frame, float scale, const TextEngine& text, int top,
                      int bottom) {
    PixelBuffer& pixels = raster.pixels;
    if (pixels.width() == 0 || !picture.paint) return;
    Canvas canvas(pixels, &text);
    // Only the picture's own pixels: the frame stays clear, whatever spills.
    const int side = raster.unitsAcross > 0 ? 0 : kPictureFrame;
    canvas.clipPixels(side, std::max(top, kPictureFrame), pixels.width() - side,
                      std::min(bottom, pixels.height() - kPictureFrame));
    canvas.translate(static_cast<float>(side), static_cast<float>(kPictureFrame));
    // One column stands for the whole width.
    canvas.scale(raster.unitsAcross > 0 ? 1 / raster.unitsAcross : scale, scale);
    picture.paint(canvas, frame);
}

void finishPictureRows(Raster& raster, int top, int bottom) { bleedEdgeColours(raster.pixels, top, bottom); }

Raster paintPicture(const Picture& picture, int frame, float scale, const TextEngine& text) {
    Raster raster = emptyPictureRaster(picture, scale);
    const int rows = raster.pixels.height();
    paintPictureRows(raster, picture, frame, scale, text, 0, rows);
    finishPictureRows(raster, 0, rows);
    return raster;
}

Raster paintGraphics(const Graphics& graphics, float scale) {
    const auto bounds = graphics.bounds();
    if (!bounds) return Raster{PixelBuffer(), {}, scale};
    const int left = static_cast<int>(std::floor(bounds->x * scale)) - kShapeMargin;
    const int top = static_cast<int>(std::floor(bounds->y * scale)) - kShapeMargin;
    const int right = static_cast<int>(std::ceil(bounds->right() * scale)) + kShapeMargin;
    const int bottom = static_cast<int>(std::ceil(bounds->bottom() * scale)) + kShapeMargin;
    Canvas canvas(right - left, bottom - top);
    canvas.translate(static_cast<float>(-left), static_cast<float>(-top));
    canvas.scale(scale, scale);
    for (const Graphics::Shape& shape : graphics.shapes()) paintShape(canvas, shape);
    const Vec2 topLeft{static_cast<float>(left) / scale, static_cast<float>(top) / scale};
    return finished(canvas.takePixels(), topLeft, scale);
}

Raster paintLabel(const Label& label, float scale, PixelSize largest) {
    const TextEngine& engine = label.engine();
    const float fontSize = label.fontSize() * scale;
    // Fonts come in whole pixel sizes and hint their glyphs, so the text at
    // the painted size is measured there rather than scaled from its size
    // on the stage; it is aligned within the box the label has on the stage.
    const TextMetrics painted = engine.measure(label.shownText(), fontSize, label.bold());
    const float boxWidth = (label.textWidth() > 0 ? label.textWidth() : label.metrics().width) * scale;

    float anchor = 0, textLeft = 0;
    switch (label.align()) {
    case TextAlign::Left:
        break;
    case TextAlign::Center:
        anchor = boxWidth / 2;
        textLeft = anchor - painted.width / 2;
        break;
    case TextAlign::Right:
        anchor = boxWidth;
        textLeft = anchor - painted.width;
        break;
    }
    // Only the text is painted: the rest of the label's box is clear, and
    // a wide box with a short text must not make a wide texture.
    int left = static_cast<int>(std::floor(textLeft)) - kShapeMargin;
    int right = static_cast<int>(std::ceil(textLeft + painted.width)) + kShapeMargin;
    const int top = -kShapeMargin;
    int bottom = static_cast<int>(std::ceil(painted.lineHeight * static_cast<float>(painted.lines))) + kShapeMargin;
    // Fonts stop at a pixel: text painted at a tiny scale may still come
    // out larger than allowed, and is cut, around where it is anchored.
    if (right - left > largest.width) {
        switch (label.align()) {
        case TextAlign::Left:
            right = left + largest.width;
            break;
        case TextAlign::Center:
            left = static_cast<int>(std::floor(anchor)) - largest.width / 2;
            right = left + largest.width;
            break;
        case TextAlign::Right:
            left = right - largest.width;
            break;
        }
    }
    bottom = std::min(bottom, top + largest.height);

    Canvas canvas(right - left, bottom - top, &engine);
    const Color color{label.color().rgb, 1}; // the label's opacity is applied when the texture is drawn
    canvas.drawText(label.shownText(), {anchor - static_cast<float>(left), static_cast<float>(-top)}, fontSize,
                    label.bold(), color, label.align());
    const Vec2 topLeft{static_cast<float>(left) / scale, static_cast<float>(top) / scale};
    return finished(canvas.takePixels(), topLeft, scale);
}

} // namespace plonkaro
