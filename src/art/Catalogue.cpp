/*
 * Wraps a painter that takes only a canvas into a Picture, whose painter also receives an integer;
 * that is ignored, so a still looks the same for each value.
 */
#include "ArtCatalogue.h"

namespace plonkaro::art {

Picture still(std::string name, float width, float height, std::function<void(Canvas&)> paint) {
    Picture picture;
    picture.name = std::move(name);
    picture.width = width;
    picture.height = height;
    picture.paint = [paint = std::move(paint)](Canvas& canvas, int) { paint(canvas); };
    return picture;
}

} // namespace plonkaro::art
