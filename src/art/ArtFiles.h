#pragma once

#include <span>
#include <string_view>

// The art's data files, the drawings in src/art/pictograms/, built into the
// program as text while it is built: nothing is read from disk at run time.
namespace plonkaro::art {

struct ArtFile {
    std::string_view name; // the file's name, "lion.svg"
    std::string_view text;
};

// Every file, in the order of their names.
std::span<const ArtFile> artFiles();

// The text of the file of that name; empty when there is none.
std::string_view artFile(std::string_view name);

} // namespace plonkaro::art
