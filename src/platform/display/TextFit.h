#pragma once

#include "platform/raster/Text.h"

#include <string>
#include <string_view>

namespace plonkaro {

// A text cut to fit a box, as a label draws it: every line at most
// maxWidth wide, a line cut short ending in "…", and no more lines than fit
// in maxHeight (at least one), the last kept one ending in "…" when lines
// were left out. The work grows with what is kept, not with the text: a
// line is looked at no further than the most characters that could fit,
// allowing each a tenth of the font size.
std::string fitText(const TextEngine& engine, std::string_view text, float fontSize, bool bold, float maxWidth,
                    float maxHeight);

} // namespace plonkaro
