#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/render/Letterbox.h"

#include <SDL.h>

namespace plonkaro {

class Renderer;

// The stage's letterbox as the window's input sees it. SDL gives the mouse
// in window coordinates (CSS pixels in a browser, points on a HiDPI
// screen) and fingers as fractions of the window, while the stage is
// letterboxed into the renderer's output, in pixels.
struct WindowLetterbox {
    Letterbox output;      // the stage in output pixels
    float outputWidth = 1; // the output's size in pixels
    float outputHeight = 1;
    float windowWidth = 1; // the window's size in its own coordinates
    float windowHeight = 1;

    // Measured now, for the stage as the renderer last drew it.
    static WindowLetterbox of(SDL_Window* window, SDL_Renderer* output, const Renderer& stageRenderer);

    Vec2 mouseToStage(float x, float y) const;
    Vec2 fingerToStage(float x, float y) const;
};

} // namespace plonkaro
