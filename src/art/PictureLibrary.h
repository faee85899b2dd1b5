#pragma once

#include "platform/raster/Picture.h"

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace plonkaro {

// Every named picture of the game, painted in code. The application makes
// one and hands out pictures by name; a name that is not here is a fault
// in the program, so asking for it throws.
class PictureLibrary {
public:
    PictureLibrary();

    // Throws std::out_of_range naming the picture when there is none of that name.
    PictureRef get(std::string_view name) const;
    bool contains(std::string_view name) const;
    // The picture cut down to its top-left width x height units (see
    // croppedPicture), the same one every time it is asked for alike, so
    // that what is painted of it once serves every view that shows it.
    PictureRef cropped(std::string_view name, float width, float height) const;
    std::vector<std::string> names() const; // in alphabetical order

private:
    std::map<std::string, PictureRef, std::less<>> pictures_;
    mutable std::map<std::tuple<std::string, float, float>, PictureRef> crops_;
};

} // namespace plonkaro
