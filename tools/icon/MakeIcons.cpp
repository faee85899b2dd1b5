// Paints the application's icon at the sizes a desktop asks for and writes
// them in the layout of an icon theme, <dir>/<N>x<N>/apps/plonkaro.png, so
// that the build can install the folder as it is. The build runs it; it is
// never installed.
//
//     plonkaro-icons DIR SIZE...

#include "art/PictureLibrary.h"
#include "platform/raster/Picture.h"
#include "platform/raster/PixelBuffer.h"
#include "platform/raster/Text.h"

// The tool has its own main(); SDL must not rename it.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plonkaro {
namespace {

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceFreer>;

int parseSize(std::string_view text) {
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc() || end != text.data() + text.size() || size < 1 || size > 4096)
        throw std::invalid_argument("not an icon size: " + std::string(text));
    return size;
}

// A painting fault that leaves the canvas empty must not end up on
// every desktop as an invisible icon.
bool showsAnything(const PixelBuffer& pixels) {
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.at(x, y)[3] != 0) return true;
    return false;
}

void savePng(const PixelBuffer& pixels, const std::filesystem::path& file) {
    // The surface borrows the buffer's bytes, which are already in SDL's RGBA32 order.
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), pixels.width(),
                                                             pixels.height(), 32, pixels.pitch(),
                                                             SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw std::runtime_error(std::string("cannot wrap the pixels: ") + SDL_GetError());
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0)
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

void writeIcon(const Picture& icon, const TextEngine& text, int size, const std::filesystem::path& themeDir) {
    const PixelBuffer pixels = rasterize(icon, static_cast<float>(size) / icon.width, 0, &text);
    if (pixels.width() != size || pixels.height() != size)
        throw std::runtime_error("the icon painted at " + std::to_string(size) + " px came out " +
                                 std::to_string(pixels.width()) + " x " + std::to_string(pixels.height()));
    if (!showsAnything(pixels))
        throw std::runtime_error("the icon painted at " + std::to_string(size) + " px is empty");
    const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = themeDir / sizeName / "apps";
    std::filesystem::create_directories(dir);
    savePng(pixels, dir / "plonkaro.png");
}

int run(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR SIZE...\n", argc > 0 ? argv[0] : "plonkaro-icons");
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(parseSize(argv[i]));

    const PictureLibrary pictures;
    const PictureRef icon = pictures.get("appIcon");
    if (icon->width != icon->height) throw std::runtime_error("the application icon is not square");
    const TextEngine text;
    for (int size : sizes) writeIcon(*icon, text, size, argv[1]);
    return 0;
}

} // namespace
} // namespace plonkaro

int main(int argc, char** argv) {
    try {
        return plonkaro::run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "plonkaro-icons: %s\n", error.what());
        return 1;
    }
}
