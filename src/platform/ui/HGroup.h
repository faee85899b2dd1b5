#pragma once

#include "platform/display/Node.h"

#include <memory>

namespace plonkaro {

// A row: children side by side from left to right, gap units apart, inside
// the padding, each centred vertically in the row (the row is as tall as
// its tallest child). Sizes are the children's as drawn, scale included.
//
// The row is laid out again when a child is added through add() and on
// layout(); a child that changes its size afterwards waits for layout().
// Hidden children keep their place. The group's bounds are the padded row,
// but the group itself is never hit: only its children catch presses.
class HGroup : public Node {
public:
    float gap = 6;
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;

    void setPadding(float all) { paddingLeft = paddingRight = paddingTop = paddingBottom = all; }

    // Adds the child at the end of the row and lays the row out.
    void add(std::shared_ptr<Node> child);
    void layout();

    std::optional<Rect> contentBounds() const override { return measured_; }
    bool hitsContent(Vec2) const override { return false; }

private:
    std::optional<Rect> measured_;
};

} // namespace plonkaro
