#include "EmbeddedFonts.h"

// The font files as the assembler laid them into the program (EmbeddedFonts.S).
extern "C" {
extern const unsigned char plonkaro_font_regular_begin[];
extern const unsigned char plonkaro_font_regular_end[];
extern const unsigned char plonkaro_font_bold_begin[];
extern const unsigned char plonkaro_font_bold_end[];
}

namespace plonkaro {

std::span<const unsigned char> embeddedFont(bool bold) {
    if (bold) return {plonkaro_font_bold_begin, plonkaro_font_bold_end};
    return {plonkaro_font_regular_begin, plonkaro_font_regular_end};
}

} // namespace plonkaro
