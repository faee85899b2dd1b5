#pragma once

#include "Node.h"
#include "platform/raster/Canvas.h"

#include <string>

namespace plonkaro {

// A text in DejaVu Sans: lines break at "\n", and with a width set the
// lines are aligned within it. The top-left corner is at the node's origin.
class Label : public Node {
public:
    explicit Label(const TextEngine& text) : engine_(&text) {}
    const TextEngine& engine() const { return *engine_; }

    const std::string& text() const { return text_; }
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

    TextMetrics metrics() const { return engine_->measure(text_, fontSize_, bold_); }
    std::optional<Rect> contentBounds() const override;

private:
    template <class T>
    void set(T& field, T value) {
        field = std::move(value);
        contentChanged();
    }

    const TextEngine* engine_;
    std::string text_;
    float fontSize_ = 12;
    bool bold_ = false;
    TextAlign align_ = TextAlign::Left;
    Color color_{0x000000, 1};
    float width_ = 0;
};

} // namespace plonkaro
