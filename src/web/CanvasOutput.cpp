#include "CanvasOutput.h"

#include <emscripten.h>

namespace plonkaro {

namespace {

// The canvas's backing store, which SDL keeps at its CSS size times the
// device pixel ratio (rounded down) for both kinds of renderer.
EM_JS(int, plonkaro_js_canvas_width, (), { return Module.canvas.width; });
EM_JS(int, plonkaro_js_canvas_height, (), { return Module.canvas.height; });

// The canvas's 2D context, which the software picture is put into; the
// page is opaque, so no alpha is blended with what lies under the canvas.
EM_JS(int, plonkaro_js_canvas_2d_available, (), {
    try {
        return Module.canvas.getContext('2d', {alpha : false}) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// The surface's bytes are R, G, B, A in memory (ABGR8888 on a
// little-endian machine), as ImageData wants them. The view is made anew
// each time, since memory growth replaces the buffer under it.
EM_JS(void, plonkaro_js_canvas_put, (const void* pixels, int width, int height), {
    const context = Module.canvas.getContext('2d', {alpha : false});
    if (!context || Module.canvas.width != width || Module.canvas.height != height) return;
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0);
});

struct CanvasSize {
    int width;
    int height;
};

CanvasSize canvasSize() {
    const int w = plonkaro_js_canvas_width();
    const int h = plonkaro_js_canvas_height();
    return {w > 0 ? w : 1, h > 0 ? h : 1};
}

} // namespace

std::unique_ptr<CanvasOutput> CanvasOutput::open(SDL_Window* window) {
    if (SDL_Renderer* webGl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
        return std::unique_ptr<CanvasOutput>(new CanvasOutput(RendererHandle(webGl), nullptr, Kind::WebGl));
    }
    if (!plonkaro_js_canvas_2d_available()) {
        SDL_SetError("the canvas gives neither a WebGL nor a 2D context");
        return nullptr;
    }
    SoftwareCanvas software = softwareForCanvas();
    if (!software.renderer) return nullptr;
    return std::unique_ptr<CanvasOutput>(
        new CanvasOutput(std::move(software.renderer), std::move(software.surface), Kind::Software));
}

CanvasOutput::CanvasOutput(RendererHandle renderer, SurfaceHandle surface, Kind kind)
    : surface_(std::move(surface)), renderer_(std::move(renderer)), kind_(kind) {}

CanvasOutput::~CanvasOutput() = default;

CanvasOutput::SoftwareCanvas CanvasOutput::softwareForCanvas() {
    const CanvasSize size = canvasSize();
    SoftwareCanvas canvas;
    canvas.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ABGR8888));
    if (canvas.surface) canvas.renderer.reset(SDL_CreateSoftwareRenderer(canvas.surface.get()));
    return canvas;
}

bool CanvasOutput::outgrown() const {
    if (kind_ != Kind::Software) return false;
    const CanvasSize size = canvasSize();
    return size.width != surface_->w || size.height != surface_->h;
}

bool CanvasOutput::remake() {
    SoftwareCanvas software = softwareForCanvas();
    if (!software.renderer) return false;
    // The old renderer goes before the surface it draws into.
    renderer_ = std::move(software.renderer);
    surface_ = std::move(software.surface);
    return true;
}

void CanvasOutput::present() {
    SDL_RenderPresent(renderer_.get());
    if (surface_) plonkaro_js_canvas_put(surface_->pixels, surface_->w, surface_->h);
}

} // namespace plonkaro
