#include "ArtCatalogue.h"
#include "Looks.h"

namespace plonkaro::art {

// The faces of the letter tiles. They fill their square edge to edge: the
// playfield draws each tile's outline over its face. Every face carries the
// same bar under its letter, which tells the letter's foot on a tile that
// lies turned (see baselineMark).
PictureList letterPictures() {
    PictureList out;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string text(1, letter);
        const auto seed = static_cast<std::uint32_t>(letter - 'A' + 1);
        out.push_back(still("Buchstabe" + text, 100, 100, [text, seed](Canvas& canvas) {
            const Rect face{0, 0, 100, 100};
            woodFace(canvas, face, seed);
            tileLetter(canvas, face, text);
            baselineMark(canvas, face);
        }));
    }
    return out;
}

} // namespace plonkaro::art
