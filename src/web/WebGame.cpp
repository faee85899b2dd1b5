/*
 * Joins the program, its store and the shell to the page. The constructor builds the store over
 * both browser slots, then the shell, then starts the program. After that frame() drives
 * everything: a timed retry of refused saves, then the shell's frame with the clock's step. The
 * other public methods answer the page or the shell between and during frames.
 */
#include "WebGame.h"

#include "platform/store/browser/BrowserSlots.h"
#include "WebAudio.h"
#include "app/SavingNotice.h"
#include "inspect/Dump.h"
#include "platform/store/browser/DocumentBackend.h"
#include "platform/store/Store.h"

#include <emscripten.h>

namespace plonkaro {

namespace {

EM_JS(void, plonkaro_js_first_frame, (int stageWidth, int stageHeight),
      { Module.plonkaroPage.firstFramePresented(stageWidth, stageHeight); });

// How often storage that refused the store is tried again, so that progress
// is saved once storage works again, without waiting for the player's next
// move.
constexpr double kRetryEveryMs = 2000.0;

} // namespace

// documents_ must be declared before program_: options() fills it while program_ is being
// initialised, and a later nullptr initialiser would wipe it.
WebGame::WebGame(SDL_Window* window, CanvasOutput& output, StageSize stage, std::uint64_t seed)
    : window_(window), output_(output), seed_(seed), program_(options(stage, seed, documents_), system_) {
    shell_ = std::make_unique<Shell>(
        *this, program_, Shell::Habits{.windowFocus = false, .windowClose = false, .fullscreenKeys = false});
    program_.start();
    // Restarted last, so that the first frame's step leaves out the time spent starting.
    clock_.restart();
}

ProgramOptions WebGame::options(StageSize stage, std::uint64_t seed, DocumentBackend*& documents) {
    ProgramOptions o;
    o.stageWidth = stage.width;
    o.stageHeight = stage.height;
    o.stageDensity = stage.density;
    o.seed = seed;
    auto backend = openDocumentBackend(openLocalStorageSlot(), openIndexedDbSlot());
    // Taken before the move below, which empties backend; the store owns the object from then on.
    documents = backend.get();
    o.store = std::make_unique<Store>(std::move(backend));
    return o;
}

void WebGame::frame() {
    retryRefusedSaves(emscripten_get_now());
    shell_->frame(clock_.next());
}

std::unique_ptr<Audio> WebGame::openAudio() { return std::make_unique<WebAudio>(); }

void WebGame::firstFrameShown() { plonkaro_js_first_frame(program_.stage().width(), program_.stage().height()); }

void WebGame::setVisible(bool visible) {
    // When the shell answers false, neither the clock nor the saves are touched.
    if (!shell_->setActive(visible)) return;
    if (visible) {
        // The time the page was hidden is not played.
        clock_.restart();
    } else {
        // The page may be closed while hidden: a last try for what is unsaved.
        documents_->retryRefused();
    }
}

void WebGame::retryRefusedSaves(double nowMs) {
    // With a last try at 5000, a frame at 6999 returns here and one at 7000 tries again.
    if (nowMs - lastRetryMs_ < kRetryEveryMs) return;
    lastRetryMs_ = nowMs;
    documents_->retryRefused();
}

bool WebGame::backKey() {
    shell_->backKey();
    // WebSystem never clears this flag, so once quit was asked for, later back keys also return
    // true.
    return system_.quitRequested();
}

std::string WebGame::dumpJson() {
    return dump(program_, DeviceRequests{system_.quitRequested(), system_.keptAwake()}, seed_).dump();
}

bool WebGame::setStoreValue(const std::string& key, const std::string& jsonText) {
    // The false turns exceptions off: bad text such as "{" gives a discarded value, and nothing is
    // written.
    Json value = Json::parse(jsonText, nullptr, false);
    if (value.is_discarded()) return false;
    program_.store().write(key, value);
    return true;
}

bool WebGame::savingNoticeShown() const { return program_.savingNotice().shown(); }

std::string WebGame::layoutJson() const {
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(output_.renderer(), &ow, &oh);
    const Rect r = shell_->renderer().stageRect();
    return Json{{"stage", {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}},
                {"canvas", {{"w", ow}, {"h", oh}}},
                {"renderer", output_.kindName()}}
        .dump();
}

} // namespace plonkaro
