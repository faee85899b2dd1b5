#include "SdlSystem.h"

#include <SDL.h>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plonkaro {

void SdlSystem::keepAwake() { SDL_DisableScreenSaver(); }

void SdlSystem::reclaimMemory() {
#if defined(__GLIBC__)
    // Freed memory stays resident in the heap until it is given back.
    malloc_trim(0);
#endif
}

void SdlSystem::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        std::fprintf(stderr, "plonkaro: cannot open %s: %s\n", url.c_str(), SDL_GetError());
}

} // namespace plonkaro
