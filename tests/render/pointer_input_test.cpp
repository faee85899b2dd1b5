/*
 * Feeds hand-made SDL events to PointerInput and checks which action comes back and where on the
 * stage it falls. The fixture builds a window, an SDL renderer and a Renderer, since take needs
 * all three to turn event coordinates into stage points. PointerInput remembers the finger it
 * follows, so the order of events within a test matters, and each test starts with a new one.
 */
#include "platform/raster/Text.h"
#include "platform/render/PointerInput.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace plonkaro {
namespace {

// A window on SDL's dummy video driver with a software renderer: window
// and output are both 400 x 200, so a stage of that size maps one to one.
class Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint must be set before the video subsystem starts, because SDL picks its driver at
        // that moment.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("pointer", 0, 0, 400, 200, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<Renderer>(sdl_, text_);
    }
    // Runs even when an ASSERT in SetUp has returned early, hence the null checks. The order is
    // the reverse of SetUp: the Renderer was built on sdl_ and has to go before it, and the
    // subsystem is shut down last.
    void TearDown() override {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    PointerInput::Pointer take(const SDL_Event& e) { return input_.take(e, window_, sdl_, *renderer_); }

    // Mouse positions are in window pixels. The field which tells the device: SDL_TOUCH_MOUSEID
    // marks events SDL derives from a touch, and the tests use 0 for a real mouse.
    static SDL_Event mouseButton(Uint32 type, Uint8 button, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window, so 0.25 and 0.5 mean x = 0.25 * 400 =
    // 100 and y = 0.5 * 200 = 100.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    TextEngine text_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    // No test here draws a stage first, so points are mapped the way a newly built Renderer does
    // it.
    PointerInput input_;
};

TEST_F(Pointer, TheLeftButtonOfARealMouseIsTheFinger) {
    const auto down = take(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 100, 50));
    EXPECT_EQ(down.action, PointerAction::Down);
    EXPECT_FLOAT_EQ(down.stagePoint.x, 100);
    EXPECT_FLOAT_EQ(down.stagePoint.y, 50);
    EXPECT_EQ(take(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 120, 60)).action, PointerAction::Up);
    // Sent after the left button has been released, so the None comes from the button and not from
    // a press still being held.
    EXPECT_EQ(take(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 100, 50)).action, PointerAction::None);
}

// One touch is one press: the mouse events SDL makes up from it are not a
// second finger.
TEST_F(Pointer, MouseEventsMadeUpFromATouchAreIgnored) {
    EXPECT_EQ(take(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, 100, 50)).action,
              PointerAction::None);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_EQ(take(motion).action, PointerAction::None);
    // The same event with just the device changed now counts, so the device alone decided before.
    // It also shows that a mouse move is reported with no button held.
    motion.motion.which = 0;
    EXPECT_EQ(take(motion).action, PointerAction::Move);
}

TEST_F(Pointer, TheFirstFingerIsTheFingerInStagePixels) {
    const auto down = take(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    EXPECT_EQ(down.action, PointerAction::Down);
    EXPECT_FLOAT_EQ(down.stagePoint.x, 100);
    EXPECT_FLOAT_EQ(down.stagePoint.y, 100);
    // The second finger must not take over either: the move and lift of finger 7 that follow are
    // still reported.
    EXPECT_EQ(take(finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)).action, PointerAction::None);
    EXPECT_EQ(take(finger(SDL_FINGERMOTION, 7, 0.3f, 0.5f)).action, PointerAction::Move);
    EXPECT_EQ(take(finger(SDL_FINGERUP, 7, 0.3f, 0.5f)).action, PointerAction::Up);
}

} // namespace
} // namespace plonkaro
