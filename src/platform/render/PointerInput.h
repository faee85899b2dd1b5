#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/runtime/FirstFinger.h"

#include <SDL.h>

namespace plonkaro {

class Renderer;

// The game's one finger read from SDL's events, in stage pixels: the left
// button of a real mouse (the mouse events SDL makes up from a touch are
// ignored, so one touch is one press) or the first finger on a touch
// screen. The desktop and the browser feed their events through one.
class PointerInput {
public:
    struct Pointer {
        PointerAction action = PointerAction::None;
        Vec2 stagePoint;
    };

    // What the event means for the finger: action None for events of
    // other kinds, other buttons and fingers.
    Pointer take(const SDL_Event& event, SDL_Window* window, SDL_Renderer* renderer, const Renderer& stageRenderer);

private:
    FirstFinger finger_;
};

} // namespace plonkaro
