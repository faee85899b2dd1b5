// Plonkaro on the desktop: what only the desktop has (the store's file in
// the user's data folder and its lock, the program prepared while the
// window opens, the real clock's loop) around the shell (src/shell/),
// which does the rest in a resizable window of its own.

#include "app/Program.h"
#include "app/SavingNotice.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/DataFolder.h"
#include "platform/runtime/MessageBox.h"
#include "platform/runtime/SdlSystem.h"
#include "platform/store/MemoryBackend.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/store/sqlite/StoreFileLock.h"
#include "shell/FrameClock.h"
#include "shell/SdlVideo.h"
#include "shell/Shell.h"
#include "shell/WindowPlatform.h"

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

// The real clock drives the frames, one for each picture of the screen
// (the renderer waits for its refresh).
int runDesktop(WindowPlatform& platform, StartingSystem& system, Prepared prepared) {
    system.videoReady();
    Shell shell(platform, *prepared.program, Shell::Habits{});
    shell.adoptFirstFrame(std::move(prepared.firstFrame));
    FrameClock clock;
    while (!system.quitRequested()) shell.frame(clock.next());
    return 0;
}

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
    SdlVideo sdl;
    if (!sdl.started()) {
        std::fprintf(stderr, "plonkaro: cannot start SDL: %s (without a display: xvfb-run -a ./play)\n",
                     SDL_GetError());
        return 1;
    }
    // The program is prepared only once SDL has started: on X11, starting
    // the video sets the whole process's C locale to the environment's and
    // back (for the input method), and setlocale is no call to make while
    // another thread runs: that thread, and every paint helper it starts
    // meanwhile, reads the locale being replaced.
    StartingSystem system;
    std::future<Prepared> prepared = std::async(std::launch::async, prepare, std::ref(system), file);
    WindowHandle window = openWindow(kStageWidth, kStageHeight);
    if (!window) {
        std::fprintf(stderr, "plonkaro: cannot open a window: %s\n", SDL_GetError());
        tellOfAStoreSetAside(prepared);
        return 1;
    }
    RendererHandle renderer = openWindowRenderer(window.get());
    if (!renderer) {
        std::fprintf(stderr, "plonkaro: cannot draw into the window: %s\n", SDL_GetError());
        tellOfAStoreSetAside(prepared);
        return 1;
    }
    WindowPlatform platform(std::move(window), std::move(renderer), system);
    return runDesktop(platform, system, prepared.get());
}
