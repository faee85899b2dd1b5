#pragma once

#include "platform/render/SdlHandles.h"

#include <SDL.h>

#include <memory>

namespace plonkaro {

// The SDL renderer that draws into the page's canvas, at the canvas's size
// in device pixels whichever kind it is. WebGL draws into the canvas's
// backing store itself. Where the browser gives no WebGL context, SDL's
// own software fallback would paint a picture of the canvas's CSS size
// into the top-left corner of the larger backing store; so the software
// renderer here draws into a surface of the backing store's size instead,
// and present() puts that surface onto the canvas whole. Either way the
// renderer's output size is the backing store's, so the letterbox and the
// mapping of input are the same for both.
class CanvasOutput {
public:
    enum class Kind { WebGl, Software };

    // Empty when neither kind can draw in this browser (SDL's error says why).
    static std::unique_ptr<CanvasOutput> open(SDL_Window* window);
    ~CanvasOutput();
    CanvasOutput(const CanvasOutput&) = delete;
    CanvasOutput& operator=(const CanvasOutput&) = delete;

    SDL_Renderer* renderer() const { return renderer_.get(); }
    Kind kind() const { return kind_; }
    const char* kindName() const { return kind_ == Kind::WebGl ? "webgl" : "software"; }

    // True when the canvas's backing store has another size than the
    // software renderer's surface (never with WebGL, which follows it).
    bool outgrown() const;
    // Makes the software renderer again for a surface of the canvas's
    // size; renderer() is then another renderer, and the textures of the
    // old one are gone with it, so whatever holds textures of it must have
    // let them go first. False when the new one could not be made (the old
    // one goes on drawing).
    bool remake();
    // Shows the frame drawn since the last present.
    void present();

private:
    CanvasOutput(RendererHandle renderer, SurfaceHandle surface, Kind kind);
    // A software renderer on a surface of the canvas's size; both empty
    // when either cannot be made. The renderer goes before its surface.
    struct SoftwareCanvas {
        SurfaceHandle surface;
        RendererHandle renderer;
    };
    static SoftwareCanvas softwareForCanvas();

    SurfaceHandle surface_;   // the software renderer's picture; null with WebGL
    RendererHandle renderer_; // after the surface, so that it goes first
    Kind kind_;
};

} // namespace plonkaro
