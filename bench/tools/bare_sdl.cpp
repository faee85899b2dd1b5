// The yardstick for the game's start-up time and memory: a bare SDL2
// program that makes its window and renderer exactly as the game does,
// clears and presents one frame, then only waits for the end (the window
// closed, or SIGTERM, which SDL turns into a quit event).
//
//   bare_sdl [--texture]
//
// With --texture the frame also shows one turned, blended texture, as
// every frame of the game does: a software OpenGL driver (Mesa's llvmpipe)
// compiles and pages in far more of itself to draw one than to clear, and
// this tells that part of the game's memory from the game's own.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct SdlSession {
    bool ok;
    SdlSession() : ok(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0) {}
    ~SdlSession() { SDL_Quit(); }
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

void drawTexture(SDL_Renderer* renderer) {
    constexpr int kSide = 256;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide));
    if (!texture) return;
    const std::vector<Uint32> pixels(kSide * kSide, 0xC0E0B070u);
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), kSide * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    const SDL_Rect place{100, 100, 300, 300};
    SDL_RenderCopyEx(renderer, texture.get(), nullptr, &place, 30, nullptr, SDL_FLIP_NONE);
}

} // namespace

int main(int argc, char** argv) {
    const bool texture = argc > 1 && std::strcmp(argv[1], "--texture") == 0;
    SdlSession sdl;
    if (!sdl.ok) {
        std::fprintf(stderr, "bare_sdl: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        std::fprintf(stderr, "bare_sdl: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    // The game's choice: an accelerated renderer that waits for the
    // display, else software.
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl: cannot draw into the window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer.get(), 0x1A, 0x1A, 0x1A, 0xFF);
    SDL_RenderClear(renderer.get());
    if (texture) drawTexture(renderer.get());
    SDL_RenderPresent(renderer.get());

    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
    }
    return 0;
}
