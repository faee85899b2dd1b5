#include "Label.h"

namespace plonkaro {

std::optional<Rect> Label::contentBounds() const {
    const TextMetrics m = metrics();
    const float w = width_ > 0 ? width_ : m.width;
    return Rect{0, 0, w, m.lineHeight * static_cast<float>(m.lines)};
}

} // namespace plonkaro
