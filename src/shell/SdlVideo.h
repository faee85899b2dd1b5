#pragma once

#include "platform/render/SdlHandles.h"

#include <SDL.h>

namespace plonkaro {

// SDL's video, events and timers, started for as long as this object
// lives. One touch is one press: SDL makes no mouse events from touches
// (PointerInput takes the fingers themselves).
class SdlVideo {
public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // False when SDL could not start (SDL_GetError says why).
    bool started() const { return started_; }

private:
    bool started_;
};

// The game's window, resizable and at the screen's full resolution;
// empty when there is none (SDL_GetError says why).
WindowHandle openWindow(int width, int height);

// An accelerated renderer that waits for the screen's refresh, else SDL's
// software renderer; empty when neither can draw into the window.
RendererHandle openWindowRenderer(SDL_Window* window);

} // namespace plonkaro
