// The least an SDL2 program in a browser does before its first frame is
// seen: a window and a renderer on the page's canvas, one cleared frame
// presented. The web benchmark measures the game's first frame against it.
// Opened with "?loop" it goes on as the least frame loop does: every
// animation frame it clears, draws one texture turned a little further and
// presents, which the benchmark measures the game's frame function against.

#include <SDL.h>
#include <emscripten.h>

#include <vector>

namespace {

struct Loop {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    double angle = 0;
};

void frame(void* argument) {
    Loop& loop = *static_cast<Loop*>(argument);
    loop.angle += 3;
    SDL_SetRenderDrawColor(loop.renderer, 0, 0, 0, 255);
    SDL_RenderClear(loop.renderer);
    const SDL_Rect place{200, 100, 128, 128};
    SDL_RenderCopyEx(loop.renderer, loop.texture, nullptr, &place, loop.angle, nullptr, SDL_FLIP_NONE);
    SDL_RenderPresent(loop.renderer);
}

// A texture of the size of a tile, in a colour ramp so that it is no plain fill.
SDL_Texture* tileTexture(SDL_Renderer* renderer) {
    constexpr int kSide = 128;
    std::vector<Uint32> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) pixels[y * kSide + x] = 0xFF000000u | (Uint32(y * 2) << 8) | Uint32(x * 2);
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (texture) SDL_UpdateTexture(texture, nullptr, pixels.data(), kSide * 4);
    return texture;
}

} // namespace

int main() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    // Like the game: kept for the life of the page.
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 360,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    EM_ASM({ window.firstFrameMs = performance.now(); });
    if (EM_ASM_INT({ return new URLSearchParams(location.search).has('loop') ? 1 : 0; })) {
        static Loop loop;
        loop.renderer = renderer;
        loop.texture = tileTexture(renderer);
        if (!loop.texture) return 1;
        emscripten_set_main_loop_arg(frame, &loop, 0, 0);
    }
    return 0;
}
