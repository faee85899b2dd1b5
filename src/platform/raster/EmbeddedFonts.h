#pragma once

#include <span>

namespace plonkaro {

// DejaVu Sans (bold or regular) as the program carries it, so that it never
// looks for a font file at run time. The desktop build lays the whole font
// files into the program (EmbeddedFonts.S); the browser build carries them
// cut down to the letters the game shows, as a generated array.
std::span<const unsigned char> embeddedFont(bool bold);

} // namespace plonkaro
