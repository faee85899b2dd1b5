/*
 * Owns SDL objects through unique_ptr, whose deleters run only for non-null pointers, so an empty
 * handle costs nothing. SDL destroys a renderer's textures along with it, so a TextureHandle must
 * be reset before the RendererHandle its texture belongs to.
 */
#pragma once

#include <SDL.h>

#include <memory>

namespace plonkaro {

struct SdlTextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct SdlWindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

using TextureHandle = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;
using WindowHandle = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

} // namespace plonkaro
