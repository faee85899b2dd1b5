/*
 * Both directions pass through an SDL surface in RGBA32, so a picture written here is read back in
 * the same byte order; writing throws on failure, while reading returns none.
 */
#pragma once

#include "platform/raster/PixelBuffer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// Reading and writing the reference pictures as PNG files, in the byte
// order of PixelBuffer (RGBA, straight alpha).
namespace plonkaro::test_support {

struct PngSurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using PngSurface = std::unique_ptr<SDL_Surface, PngSurfaceFreer>;

inline void writePng(const PixelBuffer& pixels, const std::filesystem::path& file) {
    // The surface borrows the pixels without copying them, so they must stay alive until the file
    // is written. SDL asks for a writable pointer, but saving only reads.
    PngSurface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), pixels.width(),
                                                          pixels.height(), 32, pixels.pitch(), SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw std::runtime_error(std::string("cannot wrap the pixels: ") + SDL_GetError());
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0)
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

// None when the file is missing or unreadable.
inline std::optional<PixelBuffer> readPng(const std::filesystem::path& file) {
    PngSurface loaded(IMG_Load(file.string().c_str()));
    if (!loaded) return std::nullopt;
    // A PNG may load with a palette or without alpha; converting gives four bytes per pixel
    // whatever the file holds.
    PngSurface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;
    PixelBuffer pixels(rgba->w, rgba->h);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    // Copied row by row because SDL may pad its rows: the pitch can exceed the width times four.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.at(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    }
    return pixels;
}

} // namespace plonkaro::test_support
