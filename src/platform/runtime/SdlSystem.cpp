#include "SdlSystem.h"

#include <SDL.h>

#include <cstdio>

namespace plonkaro {

void SdlSystem::keepAwake() { SDL_DisableScreenSaver(); }

void SdlSystem::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) std::fprintf(stderr, "plonkaro: cannot open %s: %s\n", url.c_str(), SDL_GetError());
}

} // namespace plonkaro
