#pragma once

#include "WindowLetterbox.h"
#include "platform/geometry/Geometry.h"
#include "platform/runtime/FirstFinger.h"

#include <SDL.h>

namespace plonkaro {

// The game's one finger read from SDL's events, in stage pixels: the left
// button of a real mouse (the mouse events SDL makes up from a touch are
// ignored, so one touch is one press) or the first finger on a touch
// screen. Every shell feeds its events through one.
class PointerInput {
public:
    struct Pointer {
        PointerAction action = PointerAction::None;
        Vec2 stagePoint;
    };

    // What the event means for the finger: action None for events of
    // other kinds, other buttons and fingers.
    Pointer take(const SDL_Event& event, const WindowLetterbox& letterbox);

private:
    FirstFinger finger_;
};

} // namespace plonkaro
