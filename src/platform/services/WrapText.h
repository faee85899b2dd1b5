#pragma once

#include "platform/raster/Text.h"

#include <string>
#include <string_view>

namespace plonkaro {

// Breaks a text into lines no wider than maxWidth at the given font, at
// spaces, keeping the line breaks it already has. A word wider than
// maxWidth on its own gets a line of its own rather than being cut.
// The result is the lines joined with "\n", as a Label shows them.
std::string wrapText(const TextEngine& engine, std::string_view text, float fontSize, bool bold, float maxWidth);

} // namespace plonkaro
