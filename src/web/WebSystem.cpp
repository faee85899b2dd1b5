#include "WebSystem.h"

#include <emscripten.h>

namespace plonkaro {

namespace {

// The page's side of these requests lives in web/shell/page.js.
EM_JS(void, plonkaro_js_keep_awake, (), { Module.plonkaroPage.keepAwake(); });
EM_JS(void, plonkaro_js_open_url, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(void, plonkaro_js_leave, (), { Module.plonkaroPage.leave(); });
EM_JS(void, plonkaro_js_vibrate, (int ms), {
    if (Module.plonkaroVibrate) Module.plonkaroVibrate(ms);
});

} // namespace

void WebSystem::keepAwake() {
    keptAwake_ = true;
    plonkaro_js_keep_awake();
}

void WebSystem::vibrate(int ms) { plonkaro_js_vibrate(ms); }

void WebSystem::openUrl(const std::string& url) { plonkaro_js_open_url(url.c_str()); }

// Every request leaves again: a page with nothing to go back to stays,
// and the next back key in the menu tries once more.
void WebSystem::quit() {
    quitRequested_ = true;
    plonkaro_js_leave();
}

} // namespace plonkaro
