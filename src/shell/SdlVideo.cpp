/*
 * Starts SDL and opens the window and its renderer; an SdlVideo must outlive both handles, since
 * its destructor shuts down the video they belong to.
 */
#include "SdlVideo.h"

namespace plonkaro {

SdlVideo::SdlVideo() {
    // Set ahead of SDL_Init, so the hint already holds when the first touch arrives.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    started_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
}

SdlVideo::~SdlVideo() {
    if (started_) SDL_Quit();
}

WindowHandle openWindow(int width, int height) {
    return WindowHandle(SDL_CreateWindow("Plonkaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
}

RendererHandle openWindowRenderer(SDL_Window* window) {
    RendererHandle renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer) renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    return renderer;
}

} // namespace plonkaro
