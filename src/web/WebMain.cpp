// Plonkaro in a browser: the page (web/shell/) loads this program, which
// opens SDL on the page's canvas and hands one frame function to the
// browser's animation loop. The page calls the exported functions below
// for what happens outside the frames: the page hidden and shown, the back
// button, and its test interface (window.plonkaro).

#include "WebGame.h"
#include "platform/base/Assert.h"
#include "shell/SdlVideo.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace plonkaro;

// Output pixels per CSS pixel of the canvas (web/shell/screen.js).
EM_JS(double, plonkaro_js_density, (int outputWidth), { return Module.plonkaroScreen.density(outputWidth); });
EM_JS(void, plonkaro_js_failed, (const char* why), { Module.plonkaroPage.failed(UTF8ToString(why)); });
EM_JS(void, plonkaro_js_failed_check, (const char* condition, const char* file, int line),
      { Module.plonkaroPage.failedCheck(UTF8ToString(condition), UTF8ToString(file), line); });

// Nobody reads a page's standard error: a failed check is reported where
// it is seen (the console, the page's notice, window.plonkaro.failedCheck
// for the browser tests) before the program aborts.
void reportFailedCheck(const char* condition, const char* file, int line) {
    plonkaro_js_failed_check(condition, file, line);
}

// Everything the page runs, in the order it is made and the reverse
// order it goes. It lives as long as the page.
struct WebApp {
    SdlVideo video;
    WindowHandle window;
    std::unique_ptr<CanvasOutput> output;
    std::unique_ptr<WebGame> game;
    std::string reply; // the text last handed to the page
};

// The one application object.
std::unique_ptr<WebApp> app;

void frame() { app->game->frame(); }

// The stage: the renderer's output as SDL made it, which is the canvas's
// CSS size (the viewport inside its safe area) in device pixels, held in
// landscape, so that the first frame fills the canvas with no bar. Its
// density is measured, not assumed: whatever pixels the renderer draws in.
WebGame::StageSize stageSize(SDL_Renderer* renderer) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return {};
    return {std::max(width, height), std::min(width, height), static_cast<float>(plonkaro_js_density(width))};
}

const char* reply(std::string text) {
    app->reply = std::move(text);
    return app->reply.c_str();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void plonkaro_page_visible(int visible) {
    if (app && app->game) app->game->setVisible(visible != 0);
}

EMSCRIPTEN_KEEPALIVE int plonkaro_back_key() { return app && app->game && app->game->backKey() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE const char* plonkaro_dump() { return app && app->game ? reply(app->game->dumpJson()) : nullptr; }

EMSCRIPTEN_KEEPALIVE int plonkaro_set(const char* key, const char* jsonText) {
    return app && app->game && app->game->setStoreValue(key, jsonText) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int plonkaro_saving_notice_shown() {
    return app && app->game && app->game->savingNoticeShown() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* plonkaro_layout() {
    return app && app->game ? reply(app->game->layoutJson()) : nullptr;
}

#if !defined(NDEBUG)
// Only where checks are on: a check that fails on purpose, so that the
// browser tests see how a failed one is reported.
EMSCRIPTEN_KEEPALIVE void plonkaro_fail_check() { PLONKARO_ASSERT(!"a check made to fail"); }
#endif

} // extern "C"

int main() {
    setAssertHook(&reportFailedCheck);
    app = std::make_unique<WebApp>();
    if (!app->video.started()) {
        plonkaro_js_failed(SDL_GetError());
        return 1;
    }
    // The canvas's CSS size is the page's (its style sheet); SDL keeps its
    // backing store at that size in device pixels.
    app->window = openWindow(640, 360);
    if (!app->window) {
        plonkaro_js_failed(SDL_GetError());
        return 1;
    }
    // WebGL, else software at the same size; else the page says that the
    // game cannot start in this browser.
    app->output = CanvasOutput::open(app->window.get());
    if (!app->output) {
        plonkaro_js_failed(SDL_GetError());
        return 1;
    }
    const auto seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^
                      static_cast<std::uint64_t>(emscripten_random() * 4294967296.0);
    app->game = std::make_unique<WebGame>(app->window.get(), *app->output, stageSize(app->output->renderer()), seed);
    // The browser calls frame() before each repaint; main returns and the
    // page keeps the program.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
