#include "HGroup.h"

#include <algorithm>

namespace plonkaro {

void HGroup::add(std::shared_ptr<Node> child) {
    addChild(std::move(child));
    layout();
}

void HGroup::layout() {
    float rowHeight = 0;
    for (const auto& child : children()) rowHeight = std::max(rowHeight, child->displayedBounds().h);

    float left = paddingLeft;
    bool first = true;
    for (const auto& child : children()) {
        if (!first) left += gap;
        first = false;
        // Children are placed by where they are drawn, so a child whose
        // origin is not its top-left corner lands in the same slot.
        const Rect drawn = child->displayedBounds();
        child->x += left - drawn.x;
        child->y += paddingTop + (rowHeight - drawn.h) / 2 - drawn.y;
        left += drawn.w;
    }
    measured_ = Rect{0, 0, left + paddingRight, paddingTop + rowHeight + paddingBottom};
    contentChanged();
}

} // namespace plonkaro
