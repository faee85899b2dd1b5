#pragma once

#include "PointerAction.h"

#include <SDL.h>

namespace plonkaro {

// The one finger of a touch screen: the first finger that touches it, until
// it lifts. Fingers that touch while it is down are ignored, and so are
// their moves and lifts.
class FirstFinger {
public:
    using Action = PointerAction;

    // What a finger event means for the one finger.
    Action take(const SDL_TouchFingerEvent& event) {
        if (event.type == SDL_FINGERDOWN) {
            if (down_) return Action::None;
            down_ = true;
            finger_ = event.fingerId;
            return Action::Down;
        }
        if (!down_ || finger_ != event.fingerId) return Action::None;
        if (event.type == SDL_FINGERMOTION) return Action::Move;
        if (event.type == SDL_FINGERUP) {
            down_ = false;
            return Action::Up;
        }
        return Action::None;
    }

    bool down() const { return down_; }

private:
    bool down_ = false;
    SDL_FingerID finger_ = 0; // while down_
};

} // namespace plonkaro
