/*
 * Measures the window, the renderer's output and the stage's letterbox together, then maps mouse
 * and finger points through output pixels to stage pixels.
 */
#include "WindowLetterbox.h"

#include "platform/render/Renderer.h"

#include <algorithm>

namespace plonkaro {

WindowLetterbox WindowLetterbox::of(SDL_Window* window, SDL_Renderer* output, const Renderer& stageRenderer) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(output, &ow, &oh);
    // Sizes are kept at 1 or more, so mouseToStage cannot divide by a zero window size.
    return {stageRenderer.letterbox(), static_cast<float>(std::max(ow, 1)), static_cast<float>(std::max(oh, 1)),
            static_cast<float>(std::max(ww, 1)), static_cast<float>(std::max(wh, 1))};
}

Vec2 WindowLetterbox::mouseToStage(float x, float y) const {
    // With a window 800 wide and an output 1600 wide, a mouse x of 400 becomes output pixel 800.
    return output.outputToStage({x * outputWidth / windowWidth, y * outputHeight / windowHeight});
}

Vec2 WindowLetterbox::fingerToStage(float x, float y) const {
    return output.outputToStage({x * outputWidth, y * outputHeight});
}

} // namespace plonkaro
