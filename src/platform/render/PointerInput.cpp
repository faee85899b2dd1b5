/*
 * Turns one SDL event into a pointer action and the stage point it happened at. The event's
 * position is first scaled to output pixels, then mapped to the stage by the renderer. Events that
 * do not count return a default Pointer, whose action is None.
 */
#include "PointerInput.h"

#include "Renderer.h"

#include <algorithm>

namespace plonkaro {

namespace {

// SDL gives the mouse in window coordinates (CSS pixels in a browser) and
// fingers as fractions of the window; the renderer's output is in pixels.
Vec2 mouseToStage(SDL_Window* window, SDL_Renderer* renderer, const Renderer& stageRenderer, float x, float y) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    // The ratio bridges high-density displays: in a window 800 wide with an output of 1600, x 400
    // becomes 800. A window size of zero counts as 1, so nothing is divided by zero.
    return stageRenderer.outputToStage({x * static_cast<float>(ow) / static_cast<float>(std::max(ww, 1)),
                                        y * static_cast<float>(oh) / static_cast<float>(std::max(wh, 1))});
}

Vec2 touchToStage(SDL_Renderer* renderer, const Renderer& stageRenderer, float x, float y) {
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    return stageRenderer.outputToStage({x * static_cast<float>(ow), y * static_cast<float>(oh)});
}

bool realMouse(Uint32 which) { return which != SDL_TOUCH_MOUSEID; }

} // namespace

PointerInput::Pointer PointerInput::take(const SDL_Event& e, SDL_Window* window, SDL_Renderer* renderer,
                                         const Renderer& stageRenderer) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !realMouse(e.button.which)) return {};
        return {e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                mouseToStage(window, renderer, stageRenderer, static_cast<float>(e.button.x),
                             static_cast<float>(e.button.y))};
    case SDL_MOUSEMOTION:
        if (!realMouse(e.motion.which)) return {};
        return {PointerAction::Move, mouseToStage(window, renderer, stageRenderer, static_cast<float>(e.motion.x),
                                                  static_cast<float>(e.motion.y))};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // The point is worked out whatever finger_ decides, so a caller must go by the action and
        // not by the point.
        return {finger_.take(e.tfinger), touchToStage(renderer, stageRenderer, e.tfinger.x, e.tfinger.y)};
    default:
        return {};
    }
}

} // namespace plonkaro
