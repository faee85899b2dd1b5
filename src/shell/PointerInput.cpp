/*
 * Turns each SDL event into at most one pointer action at a stage point; mouse events are judged
 * on their own, while touches go through finger_, which is kept from call to call.
 */
#include "PointerInput.h"

namespace plonkaro {

namespace {

bool realMouse(Uint32 which) { return which != SDL_TOUCH_MOUSEID; }

} // namespace

PointerInput::Pointer PointerInput::take(const SDL_Event& e, const WindowLetterbox& letterbox) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !realMouse(e.button.which)) return {};
        return {e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                letterbox.mouseToStage(static_cast<float>(e.button.x), static_cast<float>(e.button.y))};
    case SDL_MOUSEMOTION:
        if (!realMouse(e.motion.which)) return {};
        return {PointerAction::Move,
                letterbox.mouseToStage(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // SDL gives finger positions as fractions of the window, 0 to 1, not in window units like
        // the mouse's, hence the separate mapping.
        return {finger_.take(e.tfinger), letterbox.fingerToStage(e.tfinger.x, e.tfinger.y)};
    default:
        return {};
    }
}

} // namespace plonkaro
