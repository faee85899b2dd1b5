/*
 * Builds a chain of three: a surface in memory, an SDL software renderer on it, and a Renderer
 * that paints through that. draw() runs the chain and flushes it, after which pixels() and
 * savePng() read the surface directly. Construction throws if SDL cannot make the surface or its
 * renderer, so the methods can rely on both being there.
 */
#include "SoftwareTarget.h"

#include "SdlHandles.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace plonkaro {

// Members are destroyed in reverse order, so the renderer goes before the surface it draws into.
struct SoftwareTarget::Sdl {
    SurfaceHandle surface;
    RendererHandle renderer;
};

SoftwareTarget::SoftwareTarget(int width, int height, const TextEngine& text) : sdl_(std::make_unique<Sdl>()) {
    // RGBA32 is the byte order of PixelBuffer, so reading the pixels back is a copy.
    sdl_->surface.reset(
        SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32));
    if (!sdl_->surface) throw std::runtime_error(std::string("cannot make a drawing surface: ") + SDL_GetError());
    sdl_->renderer.reset(SDL_CreateSoftwareRenderer(sdl_->surface.get()));
    if (!sdl_->renderer) throw std::runtime_error(std::string("cannot draw into a surface: ") + SDL_GetError());
    renderer_ = std::make_unique<Renderer>(sdl_->renderer.get(), text);
}

SoftwareTarget::~SoftwareTarget() {
    renderer_.reset(); // its textures belong to the SDL renderer
}

int SoftwareTarget::width() const { return sdl_->surface->w; }
int SoftwareTarget::height() const { return sdl_->surface->h; }

void SoftwareTarget::draw(const Stage& stage) {
    renderer_->draw(stage);
    // The software renderer queues its drawing; flushing carries it out.
    SDL_RenderFlush(sdl_->renderer.get());
}

PixelBuffer SoftwareTarget::pixels() const {
    SDL_Surface* surface = sdl_->surface.get();
    PixelBuffer copy(surface->w, surface->h);
    const std::size_t row = static_cast<std::size_t>(surface->w) * 4;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are copied one at a time because the surface's pitch may be larger than its width
        // times four.
        std::memcpy(copy.at(0, y), static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch, row);
    }
    return copy;
}

bool SoftwareTarget::savePng(const std::filesystem::path& file) const {
    // A failed save is reported on stderr and by the result; nothing is thrown.
    if (IMG_SavePNG(sdl_->surface.get(), file.string().c_str()) != 0) {
        std::fprintf(stderr, "plonkaro: cannot save %s: %s\n", file.string().c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace plonkaro
