/*
 * Works out the label's size limits and measures the cut text, which is kept in shown_ until a
 * setter that goes through set() drops it.
 */
#include "Label.h"

#include "TextFit.h"

namespace plonkaro {

float Label::maxWidth() const {
    // A limit set on its own wins over the width, even when it is larger.
    const float wanted = maxWidth_ > 0 ? maxWidth_ : width_ > 0 ? width_ : kLargestStageSide;
    return std::min(wanted, kLargestStageSide);
}

const std::string& Label::shownText() const {
    if (!shown_) shown_ = fitText(*engine_, text_, fontSize_, bold_, maxWidth(), maxHeight());
    return *shown_;
}

TextMetrics Label::metrics() const { return engine_->measure(shownText(), fontSize_, bold_); }

std::optional<Rect> Label::contentBounds() const {
    const TextMetrics m = metrics();
    const float w = width_ > 0 ? width_ : m.width;
    return Rect{0, 0, w, m.lineHeight * static_cast<float>(m.lines)};
}

} // namespace plonkaro
