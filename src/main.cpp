// Plonkaro on the desktop: a resizable window with the stage letterboxed
// into it, the mouse or the first touch finger as the one finger, and the
// real clock driving the program.

#include "app/Program.h"
#include "app/SavingNotice.h"
#include "platform/audio/SdlAudio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/render/PointerInput.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/DataFolder.h"
#include "platform/runtime/MessageBox.h"
#include "platform/runtime/SdlSystem.h"
#include "platform/store/MemoryBackend.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/store/sqlite/StoreFileLock.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace plonkaro;

constexpr int kStageWidth = 1280;
constexpr int kStageHeight = 720;

struct SdlSession {
    bool ok;
    SdlSession() : ok(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0) {}
    ~SdlSession() { SDL_Quit(); }
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// The store's file in the user's data folder, or nullopt when there is
// none: the store then lives in memory rather than in whatever the current
// directory happens to be.
std::optional<std::filesystem::path> storeFile(std::string& problem) {
    const auto dataHome = userDataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!dataHome) {
        problem = "neither XDG_DATA_HOME nor HOME is an absolute path";
        return std::nullopt;
    }
    const auto folder = makeAppFolder(*dataHome, "qxr", "plonkaro", problem);
    if (!folder) return std::nullopt;
    return *folder / "plonkaro.sqlite";
}

bool noDisplay() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return false;
    return !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY");
}

ProgramOptions options(std::unique_ptr<Store> store) {
    ProgramOptions o;
    o.store = std::move(store);
    o.stageWidth = kStageWidth;
    o.stageHeight = kStageHeight;
    o.seed = SDL_GetPerformanceCounter();
    return o;
}

// The system for a program that starts before SDL's video does: what it
// asks of the screen meanwhile is done once the window is there.
class StartingSystem final : public SdlSystem {
public:
    void keepAwake() override {
        if (ready_) {
            SdlSystem::keepAwake();
        } else {
            keepAwakeAsked_ = true;
        }
    }
    void videoReady() {
        ready_ = true;
        if (keepAwakeAsked_) SdlSystem::keepAwake();
    }

private:
    bool ready_ = false;
    bool keepAwakeAsked_ = false;
};

// The program, started, and the pictures of its first frame, made on a
// thread of their own while SDL opens the window and its renderer: neither
// needs them, and painting is most of a start.
struct Prepared {
    std::unique_ptr<Program> program;
    PaintBatch firstFrame;
};

Prepared prepare(System& system, std::optional<std::filesystem::path> file) {
    auto store = file ? openSqliteStore(*file) : std::make_unique<Store>(std::make_unique<MemoryBackend>());
    auto program = std::make_unique<Program>(options(std::move(store)), system);
    program->start();
    // The window opens at the stage's size, which the renderer's output then is.
    PaintBatch firstFrame = Renderer::prepaint(program->stage(), kStageWidth, kStageHeight, program->text());
    return Prepared{std::move(program), std::move(firstFrame)};
}

// When no window can show the line that a damaged store file was put
// aside, a message box says it (stderr has already; without a display the
// box fails too, and nothing more can be done).
void tellOfAStoreSetAside(std::future<Prepared>& prepared) {
    const Prepared ready = prepared.get();
    if (const auto aside = ready.program->store().keptAside()) {
        const std::string line = SavingNotice::kKeptAsidePrefix + *aside;
        showMessageBox("Plonkaro", line);
    }
}

// The desktop game around the program: the window, the event pump and the
// real clock.
class DesktopShell {
public:
    DesktopShell(SDL_Window* window, SDL_Renderer* sdl, StartingSystem& system, Prepared prepared)
        : window_(window),
          sdl_(sdl),
          system_(system),
          program_(std::move(prepared.program)),
          renderer_(sdl, program_->text()) {
        system_.videoReady();
        // The loop draws every picture the screen shows (vsync), and tiles move between frames.
        renderer_.showMotionBetweenFrames(true);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        if (w == kStageWidth && h == kStageHeight) renderer_.adopt(std::move(prepared.firstFrame));
    }

    int run() {
        bool audioOpened = false;
        std::uint64_t last = SDL_GetPerformanceCounter();
        const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
        while (!system_.quitRequested()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle(e);
            if (system_.quitRequested()) break;
            const std::uint64_t now = SDL_GetPerformanceCounter();
            // A long stall (a dragged window, a breakpoint) is not played back
            // all at once: the clock moves at most a quarter second per loop.
            const double elapsed = std::min(250.0, static_cast<double>(now - last) / ticksPerMs);
            last = now;
            program_->scheduler().advance(elapsed);
            renderer_.draw(program_->stage());
            SDL_RenderPresent(sdl_);
            // Looking for a sound device can take a good tenth of a second:
            // it waits until the first frame is on the screen. The menu
            // plays nothing, so nothing is missed.
            if (!audioOpened) {
                audioOpened = true;
                program_->audio().setOutput(SdlAudio::open());
                // The first frame's pictures were painted and turned into
                // textures: what they were painted in is free.
                system_.reclaimMemory();
            }
        }
        return 0;
    }

private:
    void handle(const SDL_Event& e) {
        // Mouse buttons, mouse moves and fingers: the one finger, or nothing.
        const PointerInput::Pointer pointer = input_.take(e, window_, sdl_, renderer_);
        program_->pointer(pointer.action, pointer.stagePoint);
        switch (e.type) {
        case SDL_QUIT:
            system_.quit();
            break;
        case SDL_KEYDOWN:
            handleKey(e.key);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                setActive(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                setActive(true);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setActive(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setActive(true);
            break;
        default:
            break;
        }
    }

    void handleKey(const SDL_KeyboardEvent& k) {
        const SDL_Keycode key = k.keysym.sym;
        if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
            if (!k.repeat) program_->backKey();
        } else if (key == SDLK_F11 || (key == SDLK_RETURN && (k.keysym.mod & KMOD_ALT))) {
            const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    }

    void setActive(bool active) {
        if (active == active_) return;
        active_ = active;
        if (active) {
            program_->activate();
        } else {
            program_->deactivate();
        }
    }

    SDL_Window* window_;
    SDL_Renderer* sdl_;
    StartingSystem& system_;
    std::unique_ptr<Program> program_;
    Renderer renderer_;
    PointerInput input_;
    bool active_ = true;
};

} // namespace

int main(int, char**) {
#if defined(__GLIBC__)
    // The start paints on a few threads at once; a malloc arena of their
    // own each would keep megabytes resident for the few allocations they make.
    mallopt(M_ARENA_MAX, 1);
    // Pictures and textures are large blocks that come and go: each its own
    // mapping, given back when freed, rather than holes in the heap (a fixed
    // threshold also keeps malloc from raising it after the first large free).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // The store is claimed first: a second copy of the game leaves it, and
    // everything else, untouched.
    std::string noFolder;
    const auto file = storeFile(noFolder);
    std::optional<StoreFileLock> lock;
    if (file) {
        lock.emplace(*file);
        if (lock->state() == StoreFileLock::State::HeldByOther) {
            std::fprintf(stderr, "plonkaro: Plonkaro is already running (its store %s is in use)\n", file->c_str());
            showMessageBox("Plonkaro", "Plonkaro läuft bereits.");
            return 1;
        }
        if (lock->state() == StoreFileLock::State::Unavailable) {
            std::fprintf(stderr, "plonkaro: cannot lock %s (%s); playing on without the lock\n", lock->file().c_str(),
                         lock->problem().c_str());
        }
    } else {
        std::fprintf(stderr, "plonkaro: no data folder (%s); playing with a store in memory, nothing is saved\n",
                     noFolder.c_str());
    }
    if (noDisplay()) {
        std::fprintf(stderr, "plonkaro: no display found; to run without one: xvfb-run -a ./play\n");
        return 1;
    }
    SdlSession sdl;
    if (!sdl.ok) {
        std::fprintf(stderr, "plonkaro: cannot start SDL: %s (without a display: xvfb-run -a ./play)\n",
                     SDL_GetError());
        return 1;
    }
    // The program is prepared only once SDL has started: on X11, starting
    // the video sets the whole process's C locale to the environment's and
    // back (for the input method), and setlocale is no call to make while
    // another thread runs: that thread, and every paint helper it starts
    // meanwhile, reads the locale being replaced.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    StartingSystem system;
    std::future<Prepared> prepared = std::async(std::launch::async, prepare, std::ref(system), file);
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("Plonkaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kStageWidth, kStageHeight,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        std::fprintf(stderr, "plonkaro: cannot open a window: %s\n", SDL_GetError());
        tellOfAStoreSetAside(prepared);
        return 1;
    }
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) {
        std::fprintf(stderr, "plonkaro: cannot draw into the window: %s\n", SDL_GetError());
        tellOfAStoreSetAside(prepared);
        return 1;
    }
    DesktopShell shell(window.get(), renderer.get(), system, prepared.get());
    return shell.run();
}
