#pragma once

#include "platform/display/Node.h"

namespace plonkaro {

// Empty room of a given size: it draws nothing and is never hit, but it
// counts in its parent's bounds, so it can stretch a row (the scrollable
// width of a scroller's content, say) without blocking what lies beneath.
class Spacer : public Node {
public:
    Spacer(float width, float height) : width_(width), height_(height) { mouseEnabled = false; }

    void setSize(float width, float height) {
        width_ = width;
        height_ = height;
        contentChanged();
    }
    float spaceWidth() const { return width_; }
    float spaceHeight() const { return height_; }

    std::optional<Rect> contentBounds() const override { return Rect{0, 0, width_, height_}; }
    bool hitsContent(Vec2) const override { return false; }

private:
    float width_;
    float height_;
};

} // namespace plonkaro
