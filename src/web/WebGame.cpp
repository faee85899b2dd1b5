#include "WebGame.h"

#include "BrowserSlots.h"
#include "WebAudio.h"
#include "app/SavingNotice.h"
#include "inspect/Dump.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/store/DocumentBackend.h"
#include "platform/store/Store.h"

#include <emscripten.h>

#include <algorithm>

namespace plonkaro {

namespace {

EM_JS(void, plonkaro_js_first_frame, (int stageWidth, int stageHeight),
      { Module.plonkaroPage.firstFramePresented(stageWidth, stageHeight); });

// A long stall (a hidden page, a debugger) is not played back all at once.
constexpr double kLongestStepMs = 250.0;
// How often storage that refused the store is tried again, so that progress
// is saved once storage works again, without waiting for the player's next
// move.
constexpr double kRetryEveryMs = 2000.0;

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

} // namespace

WebGame::WebGame(SDL_Window* window, CanvasOutput& output, StageSize stage, std::uint64_t seed)
    : window_(window),
      output_(output),
      seed_(seed),
      program_(options(stage, seed, documents_), system_),
      renderer_(makeRenderer()) {
    program_.start();
    lastFrameMs_ = emscripten_get_now();
}

ProgramOptions WebGame::options(StageSize stage, std::uint64_t seed, DocumentBackend*& documents) {
    ProgramOptions o;
    o.stageWidth = stage.width;
    o.stageHeight = stage.height;
    o.stageDensity = stage.density;
    o.seed = seed;
    auto backend = openDocumentBackend(openLocalStorageSlot(), openIndexedDbSlot());
    documents = backend.get();
    o.store = std::make_unique<Store>(std::move(backend));
    return o;
}

std::unique_ptr<Renderer> WebGame::makeRenderer() {
    auto renderer = std::make_unique<Renderer>(output_.renderer(), program_.text());
    renderer->keepPicturesIn(&pictures_);
    // The browser calls frame() for every picture of the screen: tiles move between frames.
    renderer->showMotionBetweenFrames(true);
    return renderer;
}

void WebGame::frame() {
    // First the output of the canvas's new size, so that input of this
    // frame is mapped to the stage as it will be drawn.
    if (output_.outgrown()) {
        // The textures go before the renderer they belong to.
        renderer_.reset();
        output_.remake();
        renderer_ = makeRenderer();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    const double now = emscripten_get_now();
    const double elapsed = std::clamp(now - lastFrameMs_, 0.0, kLongestStepMs);
    lastFrameMs_ = now;
    retryRefusedSaves(now);
    program_.scheduler().advance(elapsed);
    renderer_->draw(program_.stage());
    output_.present();
    if (!presented_) {
        presented_ = true;
        // Sound is set up once the menu is on the screen; the menu plays
        // nothing at first, so nothing is missed.
        program_.audio().setOutput(std::make_unique<WebAudio>());
        plonkaro_js_first_frame(program_.stage().width(), program_.stage().height());
    }
}

void WebGame::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (visible) {
        lastFrameMs_ = emscripten_get_now();
        program_.activate();
    } else {
        program_.deactivate();
        // The page may be closed while hidden: a last try for what is unsaved.
        documents_->retryRefused();
    }
}

void WebGame::retryRefusedSaves(double nowMs) {
    if (nowMs - lastRetryMs_ < kRetryEveryMs) return;
    lastRetryMs_ = nowMs;
    documents_->retryRefused();
}

bool WebGame::backKey() {
    program_.backKey();
    return system_.quitRequested();
}

std::string WebGame::dumpJson() {
    return dump(program_, DeviceRequests{system_.quitRequested(), system_.keptAwake()}, seed_).dump();
}

bool WebGame::setStoreValue(const std::string& key, const std::string& jsonText) {
    Json value = Json::parse(jsonText, nullptr, false);
    if (value.is_discarded()) return false;
    program_.store().write(key, value);
    return true;
}

bool WebGame::savingNoticeShown() const { return program_.savingNotice().shown(); }

std::string WebGame::layoutJson() const {
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(output_.renderer(), &ow, &oh);
    const Rect r = renderer_->stageRect();
    return Json{{"stage", {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}},
                {"canvas", {{"w", ow}, {"h", oh}}},
                {"renderer", output_.kindName()}}
        .dump();
}

void WebGame::handle(const SDL_Event& e) {
    // Mouse buttons, mouse moves and fingers: the one finger, or nothing.
    const PointerInput::Pointer pointer = input_.take(e, window_, output_.renderer(), *renderer_);
    program_.pointer(pointer.action, pointer.stagePoint);
    switch (e.type) {
    case SDL_KEYDOWN:
        if (isBackKey(e.key.keysym.sym) && !e.key.repeat) backKey();
        break;
    default:
        // Focus and visibility come from the page itself (setVisible),
        // which hears of them even while the frames are paused.
        break;
    }
}

} // namespace plonkaro
