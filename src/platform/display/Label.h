#pragma once

#include "Node.h"
#include "platform/raster/Canvas.h"

#include <algorithm>
#include <optional>
#include <string>

namespace plonkaro {

// A text in DejaVu Sans: lines break at "\n", and with a width set the
// lines are aligned within it. The top-left corner is at the node's origin.
//
// Whatever the text, what is drawn stays within the label's maximum size,
// in its own units: a line wider than the maximum width is cut and ends in
// "…", and lines below the maximum height are left out, the last one shown
// ending in "…". The maximum width is the width set, unless one is set on
// its own; neither maximum is ever more than the largest stage's side.
class Label : public Node {
public:
    static constexpr float kLargestStageSide = 8192;

    explicit Label(const TextEngine& text) : engine_(&text) {}
    const TextEngine& engine() const { return *engine_; }

    // The text as given; shownText() is what is drawn and measured.
    const std::string& text() const { return text_; }
    const std::string& shownText() const;
    void setText(std::string text) { set(text_, std::move(text)); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { set(fontSize_, size); }
    bool bold() const { return bold_; }
    void setBold(bool bold) { set(bold_, bold); }
    TextAlign align() const { return align_; }
    void setAlign(TextAlign align) { set(align_, align); }
    Color color() const { return color_; }
    void setColor(Color color) {
        color_ = color;
        contentChanged();
    }
    // 0 means as wide as the text.
    float textWidth() const { return width_; }
    void setTextWidth(float width) { set(width_, width); }
    // 0 means the width set, or the largest stage side without one.
    float maxWidth() const;
    void setMaxWidth(float width) { set(maxWidth_, width); }
    float maxHeight() const { return std::min(maxHeight_, kLargestStageSide); }
    void setMaxHeight(float height) { set(maxHeight_, height); }

    // The size of the text as shown.
    TextMetrics metrics() const;
    std::optional<Rect> contentBounds() const override;

private:
    template <class T>
    void set(T& field, T value) {
        field = std::move(value);
        shown_.reset();
        contentChanged();
    }

    const TextEngine* engine_;
    std::string text_;
    float fontSize_ = 12;
    bool bold_ = false;
    TextAlign align_ = TextAlign::Left;
    Color color_{0x000000, 1};
    float width_ = 0;
    float maxWidth_ = 0;
    float maxHeight_ = kLargestStageSide;
    // The text cut to the maximum size, made when first asked for.
    mutable std::optional<std::string> shown_;
};

} // namespace plonkaro
