#include "Shell.h"

#include "platform/audio/RecordingAudio.h"
#include "platform/runtime/System.h"

#include <algorithm>

namespace plonkaro {

namespace {

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

} // namespace

Shell::Shell(Platform& platform, Program& program, Habits habits)
    : platform_(platform), program_(program), habits_(habits), renderer_(makeRenderer()) {}

Shell::~Shell() = default;

std::unique_ptr<Renderer> Shell::makeRenderer() {
    auto renderer = std::make_unique<Renderer>(platform_.output(), program_.text());
    renderer->keepPicturesIn(platform_.pictureKeeper());
    // Every picture the screen shows is drawn (vsync, animation frames),
    // more than the program's frames: tiles move in between.
    renderer->showMotionBetweenFrames(true);
    return renderer;
}

void Shell::adoptFirstFrame(PaintBatch firstFrame) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(platform_.output(), &w, &h);
    if (w == program_.stage().width() && h == program_.stage().height()) renderer_->adopt(std::move(firstFrame));
}

void Shell::frame(double elapsedMs) {
    // First the output of the screen's new size, so that the input of this
    // frame is mapped to the stage as it will be drawn.
    if (platform_.outputOutgrown()) {
        // The textures go before the renderer they belong to.
        renderer_.reset();
        platform_.remakeOutput();
        renderer_ = makeRenderer();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (platform_.ending()) return;
    program_.scheduler().advance(std::clamp(elapsedMs, 0.0, kLongestStepMs));
    renderer_->draw(program_.stage());
    platform_.present();
    if (!presented_) {
        presented_ = true;
        program_.audio().setOutput(platform_.openAudio());
        // The first frame's pictures were painted and turned into
        // textures: what they were painted in is free.
        program_.system().reclaimMemory();
        platform_.firstFrameShown();
    }
}

void Shell::handle(const SDL_Event& e) {
    // Mouse buttons, mouse moves and fingers: the one finger, or nothing.
    const PointerInput::Pointer pointer =
        input_.take(e, WindowLetterbox::of(platform_.window(), platform_.output(), *renderer_));
    program_.pointer(pointer.action, pointer.stagePoint);
    switch (e.type) {
    case SDL_QUIT:
        if (habits_.windowClose) program_.system().quit();
        break;
    case SDL_KEYDOWN:
        handleKey(e.key);
        break;
    case SDL_WINDOWEVENT:
        if (habits_.windowFocus) handleWindow(e.window);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        if (habits_.windowFocus) setActive(false);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        if (habits_.windowFocus) setActive(true);
        break;
    default:
        break;
    }
}

void Shell::handleKey(const SDL_KeyboardEvent& k) {
    const SDL_Keycode key = k.keysym.sym;
    if (isBackKey(key)) {
        if (!k.repeat) backKey();
    } else if (habits_.fullscreenKeys && (key == SDLK_F11 || (key == SDLK_RETURN && (k.keysym.mod & KMOD_ALT)))) {
        toggleFullscreen();
    }
}

void Shell::handleWindow(const SDL_WindowEvent& w) {
    if (w.event == SDL_WINDOWEVENT_FOCUS_LOST || w.event == SDL_WINDOWEVENT_MINIMIZED) {
        setActive(false);
    } else if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED || w.event == SDL_WINDOWEVENT_RESTORED) {
        setActive(true);
    }
}

void Shell::toggleFullscreen() {
    SDL_Window* window = platform_.window();
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Shell::setActive(bool active) {
    if (active == active_) return false;
    active_ = active;
    if (active) {
        program_.activate();
    } else {
        program_.deactivate();
    }
    return true;
}

void Shell::backKey() { program_.backKey(); }

} // namespace plonkaro
