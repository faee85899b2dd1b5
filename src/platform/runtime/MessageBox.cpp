/*
 * Shows a text in an SDL box or, if the environment says so, prints it.
 */
#include "MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plonkaro {

void showMessageBox(const std::string& title, const std::string& text) {
    const char* mode = std::getenv("PLONKARO_MESSAGE_BOX");
    if (mode && std::strcmp(mode, "stderr") == 0) {
        std::fprintf(stderr, "plonkaro: message box: %s\n", text.c_str());
        return;
    }
    // No parent window is given, so none has to exist yet.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

} // namespace plonkaro
