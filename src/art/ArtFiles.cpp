/*
 * Finds a built-in art file by scanning the list for an exact, case-sensitive name.
 */
#include "ArtFiles.h"

namespace plonkaro::art {

std::string_view artFile(std::string_view name) {
    for (const ArtFile& file : artFiles()) {
        if (file.name == name) return file.text;
    }
    return {};
}

} // namespace plonkaro::art
