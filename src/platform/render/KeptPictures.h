#pragma once

#include "ContentRaster.h"

#include <cstdint>
#include <span>
#include <string>

namespace plonkaro {

// Where painted pictures are kept between starts of the program (in a
// browser, a cache of the page's own), so that a start after the first
// copies their pixels instead of painting them again.
class PictureKeeper {
public:
    virtual ~PictureKeeper() = default;
    // Copies what is kept under key into body and trailer, one after the
    // other, when exactly that many bytes are kept; false otherwise, with
    // anything left in body.
    virtual bool read(const std::string& key, std::span<std::uint8_t> body, std::span<std::uint8_t> trailer) = 0;
    // Whether it takes more copies now: when not, painted pictures are not
    // even checked for it.
    virtual bool keeping() const = 0;
    // Keeps a copy of body followed by trailer under key (body is not kept
    // by reference: it may be freed as soon as this returns).
    virtual void keep(const std::string& key, std::span<const std::uint8_t> body,
                      std::span<const std::uint8_t> trailer) = 0;
    // Takes no more copies (keeping() is false from now on) and lets go of
    // those not read. The program closes it once the first frame's pictures
    // are handed over.
    virtual void close() = 0;
};

// The key of a picture's frame painted at a scale into a raster of this
// size: everything that decides its pixels but the painting code, which
// the keeper keys by itself (a new build paints afresh).
std::string keptPictureKey(const Picture& picture, int frame, float scale, const PixelBuffer& pixels);

// Fills raster's pixels (already of the size the picture takes) from the
// keeper; false, leaving them clear whatever they held before, when nothing
// is kept or the copy is damaged (its check does not match), and the
// picture is to be painted.
bool restoreKeptPicture(PictureKeeper& keeper, const std::string& key, PixelBuffer& pixels);
// Hands painted pixels to the keeper, with their check.
void keepPicture(PictureKeeper& keeper, const std::string& key, const PixelBuffer& pixels);

} // namespace plonkaro
