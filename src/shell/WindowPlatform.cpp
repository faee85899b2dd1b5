/*
 * Takes over the window and renderer handles and serves the shell from them, with presenting and
 * sound left to SDL.
 */
#include "WindowPlatform.h"

#include "platform/audio/SdlAudio.h"

namespace plonkaro {

WindowPlatform::WindowPlatform(WindowHandle window, RendererHandle output, const SdlSystem& system)
    : window_(std::move(window)), output_(std::move(output)), system_(system) {}

void WindowPlatform::present() { SDL_RenderPresent(output_.get()); }

std::unique_ptr<Audio> WindowPlatform::openAudio() { return SdlAudio::open(); }

} // namespace plonkaro
