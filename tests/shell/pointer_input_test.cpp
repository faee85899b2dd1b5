#include "shell/PointerInput.h"
#include "shell/WindowLetterbox.h"

#include <gtest/gtest.h>

namespace plonkaro {
namespace {

// A window of 400 x 200 points on a screen of two pixels a point (an
// output of 800 x 400), showing a stage of 1600 x 400: the stage is scaled
// by a half and lies in the output's middle 800 x 200, with bars of 100
// pixels above and below.
WindowLetterbox hiDpiWindow() {
    WindowLetterbox box;
    box.output = Letterbox::fit(1600, 400, 800, 400);
    box.outputWidth = 800;
    box.outputHeight = 400;
    box.windowWidth = 400;
    box.windowHeight = 200;
    return box;
}

SDL_Event mouseButton(Uint32 type, Uint8 button, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(Pointer, TheLeftButtonOfARealMouseIsTheFingerInStagePixels) {
    PointerInput input;
    const WindowLetterbox box = hiDpiWindow();
    // Window point (100, 100) is output pixel (200, 200): stage (400, 200).
    const auto down = input.take(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 100, 100), box);
    EXPECT_EQ(down.action, PointerAction::Down);
    EXPECT_FLOAT_EQ(down.stagePoint.x, 400);
    EXPECT_FLOAT_EQ(down.stagePoint.y, 200);
    // The top left of the stage, at the edge of the upper bar.
    const auto up = input.take(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0, 50), box);
    EXPECT_EQ(up.action, PointerAction::Up);
    EXPECT_FLOAT_EQ(up.stagePoint.x, 0);
    EXPECT_FLOAT_EQ(up.stagePoint.y, 0);
    EXPECT_EQ(input.take(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 100, 50), box).action,
              PointerAction::None);
}

// One touch is one press: the mouse events SDL makes up from it are not a
// second finger.
TEST(Pointer, MouseEventsMadeUpFromATouchAreIgnored) {
    PointerInput input;
    const WindowLetterbox box = hiDpiWindow();
    EXPECT_EQ(input.take(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, 100, 50), box).action,
              PointerAction::None);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_EQ(input.take(motion, box).action, PointerAction::None);
    motion.motion.which = 0;
    motion.motion.x = 200;
    motion.motion.y = 150;
    const auto move = input.take(motion, box);
    EXPECT_EQ(move.action, PointerAction::Move);
    EXPECT_FLOAT_EQ(move.stagePoint.x, 800);
    EXPECT_FLOAT_EQ(move.stagePoint.y, 400);
}

// Fingers come as fractions of the window, whatever its coordinates.
TEST(Pointer, TheFirstFingerIsTheFingerInStagePixels) {
    PointerInput input;
    const WindowLetterbox box = hiDpiWindow();
    const auto down = input.take(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), box);
    EXPECT_EQ(down.action, PointerAction::Down);
    EXPECT_FLOAT_EQ(down.stagePoint.x, 400);
    EXPECT_FLOAT_EQ(down.stagePoint.y, 200);
    EXPECT_EQ(input.take(finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f), box).action, PointerAction::None);
    EXPECT_EQ(input.take(finger(SDL_FINGERMOTION, 7, 0.3f, 0.5f), box).action, PointerAction::Move);
    EXPECT_EQ(input.take(finger(SDL_FINGERUP, 7, 0.3f, 0.5f), box).action, PointerAction::Up);
}

} // namespace
} // namespace plonkaro
