// The shell between a platform and the program: a fake platform on SDL's
// dummy video driver, with software renderers, under a whole program in
// its menu. Events are pushed into SDL's queue, as a platform's would be.

#include "shell/Shell.h"

#include "platform/audio/SilentAudio.h"
#include "platform/render/SdlHandles.h"
#include "platform/runtime/Signal.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

#include <memory>

namespace plonkaro {
namespace {

using test_support::TestProgram;

// Counts what the shell asks of its platform. Its output is a software
// renderer on a surface of 640 x 360; once remade, one of 320 x 180.
class FakePlatform final : public Shell::Platform {
public:
    FakePlatform() : surface_(surface(640, 360)), output_(SDL_CreateSoftwareRenderer(surface_.get())) {
        window_ = SDL_CreateWindow("shell", 0, 0, 640, 360, 0);
    }
    ~FakePlatform() override {
        output_.reset();
        if (window_) SDL_DestroyWindow(window_);
    }

    SDL_Window* window() override { return window_; }
    SDL_Renderer* output() override { return output_.get(); }
    void present() override { ++presents; }
    std::unique_ptr<Audio> openAudio() override {
        ++audioOpened;
        return std::make_unique<SilentAudio>();
    }
    bool outputOutgrown() override { return outgrown; }
    void remakeOutput() override {
        // The old renderer goes only after the shell let its textures go.
        output_.reset();
        surface_ = surface(320, 180);
        output_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        outgrown = false;
        ++remakes;
    }
    void firstFrameShown() override { ++firstFrames; }
    bool ending() const override { return endNow; }

    int presents = 0;
    int audioOpened = 0;
    int firstFrames = 0;
    int remakes = 0;
    bool outgrown = false;
    bool endNow = false;

private:
    static SurfaceHandle surface(int w, int h) {
        return SurfaceHandle(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888));
    }

    SDL_Window* window_ = nullptr;
    SurfaceHandle surface_;
    RendererHandle output_;
};

class FocusCount final : public Receiver {
public:
    void lost() { ++losses; }
    void gained() { ++gains; }
    int losses = 0;
    int gains = 0;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        platform_ = std::make_unique<FakePlatform>();
        ASSERT_NE(platform_->window(), nullptr) << SDL_GetError();
        ASSERT_NE(platform_->output(), nullptr) << SDL_GetError();
        program_->system().deactivated.bind(&focus_, &FocusCount::lost);
        program_->system().activated.bind(&focus_, &FocusCount::gained);
        // Whatever the window's opening queued is not the test's.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        shell_.reset();
        platform_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    Shell& shell(Shell::Habits habits = {}) {
        shell_ = std::make_unique<Shell>(*platform_, *program_, habits);
        return *shell_;
    }

    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void pushKey(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        push(e);
    }
    static void pushWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    static void pushType(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        push(e);
    }

    static constexpr Shell::Habits kBrowser{.windowFocus = false, .windowClose = false, .fullscreenKeys = false};

    TestProgram program_;
    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<Shell> shell_;
    FocusCount focus_;
};

TEST_F(ShellTest, EachFrameIsPresentedAndTheSoundOpensOnceAfterTheFirst) {
    Shell& s = shell();
    EXPECT_EQ(platform_->audioOpened, 0);
    const int reclaimsBefore = program_.system().reclaims();
    s.frame(16);
    EXPECT_EQ(platform_->presents, 1);
    EXPECT_EQ(platform_->audioOpened, 1);
    EXPECT_EQ(platform_->firstFrames, 1);
    EXPECT_EQ(program_.system().reclaims(), reclaimsBefore + 1);
    s.frame(16);
    s.frame(16);
    EXPECT_EQ(platform_->presents, 3);
    EXPECT_EQ(platform_->audioOpened, 1);
    EXPECT_EQ(platform_->firstFrames, 1);
}

// A stall (a dragged window, a hidden page) moves the clock by a quarter
// second at most; a clock that went back moves it not at all.
TEST_F(ShellTest, TheClockMovesByTheTimePassedAtMostAQuarterSecond) {
    Shell& s = shell();
    struct Step {
        double elapsed;
        double moved;
    };
    for (const Step step : {Step{16, 16}, Step{10'000, Shell::kLongestStepMs}, Step{-40, 0}, Step{100, 100}}) {
        const double before = program_->scheduler().now();
        s.frame(step.elapsed);
        EXPECT_DOUBLE_EQ(program_->scheduler().now() - before, step.moved) << "elapsed " << step.elapsed;
    }
}

// In the menu the back key ends the program; a key held down is one press.
TEST_F(ShellTest, EscapeBackspaceAndTheDeviceBackKeyAreTheBackKeyOncePerPress) {
    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        TestProgram program;
        Shell s(*platform_, *program, Shell::Habits{});
        pushKey(key, true);
        pushKey(SDLK_a);
        s.frame(16);
        EXPECT_FALSE(program.system().quitRequested()) << SDL_GetKeyName(key);
        pushKey(key);
        s.frame(16);
        EXPECT_TRUE(program.system().quitRequested()) << SDL_GetKeyName(key);
    }
}

// Each way a window or an app loses focus, and the way back from it.
TEST_F(ShellTest, TheWindowsFocusSwitchesTheProgram) {
    Shell& s = shell();
    struct Switch {
        SDL_Event off;
        SDL_Event on;
    };
    const auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    const auto app = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    const Switch switches[] = {
        {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)},
        {app(SDL_APP_WILLENTERBACKGROUND), app(SDL_APP_DIDENTERFOREGROUND)},
    };
    int round = 0;
    for (const Switch& sw : switches) {
        ++round;
        push(sw.off);
        s.frame(16);
        EXPECT_EQ(focus_.losses, round) << "switch " << round;
        push(sw.on);
        s.frame(16);
        EXPECT_EQ(focus_.gains, round) << "switch " << round;
    }
}

// Several events of one loss (a window that loses focus as it is
// minimised, an app that goes to the background) are one loss.
TEST_F(ShellTest, TheFocusSwitchesOncePerChangeHoweverOftenItIsTold) {
    Shell& s = shell();
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushType(SDL_APP_WILLENTERBACKGROUND);
    s.frame(16);
    EXPECT_EQ(focus_.losses, 1);
    EXPECT_EQ(focus_.gains, 0);
    // Told from outside, as a page is, it is the same switch.
    EXPECT_FALSE(s.setActive(false));
    EXPECT_TRUE(s.setActive(true));
    EXPECT_FALSE(s.setActive(true));
    EXPECT_EQ(focus_.losses, 1);
    EXPECT_EQ(focus_.gains, 1);
}

// A page hears of its visibility itself and cannot close its window: the
// window's events change nothing there.
TEST_F(ShellTest, APlatformCanKeepTheWindowsFocusAndCloseToItself) {
    Shell& s = shell(kBrowser);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushType(SDL_APP_WILLENTERBACKGROUND);
    pushType(SDL_QUIT);
    s.frame(16);
    EXPECT_EQ(focus_.losses, 0);
    EXPECT_FALSE(program_.system().quitRequested());
    EXPECT_EQ(platform_->presents, 1);
    // The back key is still the back key.
    pushKey(SDLK_ESCAPE);
    s.frame(16);
    EXPECT_TRUE(program_.system().quitRequested());
}

// Closing the window asks the program to end; once the platform ends it,
// the frame stops after its events: no step of the clock, nothing drawn.
TEST_F(ShellTest, ClosingTheWindowEndsTheProgramAndTheFrameStops) {
    Shell& s = shell();
    s.frame(16);
    pushType(SDL_QUIT);
    platform_->endNow = true;
    const double before = program_->scheduler().now();
    s.frame(16);
    EXPECT_TRUE(program_.system().quitRequested());
    EXPECT_EQ(platform_->presents, 1);
    EXPECT_DOUBLE_EQ(program_->scheduler().now(), before);
}

// An output made anew (the browser's software canvas at a new size) gets
// a renderer of its own before the frame's input is mapped and drawn.
TEST_F(ShellTest, AnOutgrownOutputIsMadeAgainWithItsRenderer) {
    Shell& s = shell();
    s.frame(16);
    EXPECT_FLOAT_EQ(s.renderer().stageRect().w, 640);
    platform_->outgrown = true;
    s.frame(16);
    EXPECT_EQ(platform_->remakes, 1);
    EXPECT_FLOAT_EQ(s.renderer().stageRect().w, 320);
    EXPECT_FLOAT_EQ(s.renderer().stageRect().h, 180);
    s.frame(16);
    EXPECT_EQ(platform_->remakes, 1);
    EXPECT_EQ(platform_->presents, 3);
}

} // namespace
} // namespace plonkaro
