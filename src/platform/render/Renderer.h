#pragma once

#include "Letterbox.h"
#include "PaintBatch.h"
#include "platform/display/Stage.h"

#include <cstdint>
#include <memory>

struct SDL_Renderer;

namespace plonkaro {

class TextEngine;

// Draws the display tree with an SDL renderer. The stage is letterboxed
// into the renderer's output (scaled uniformly to fit, centred, black bars)
// and everything is painted at the output's resolution, so that it stays
// crisp however large the window is. What nodes show is painted once into
// textures, which are re-used from frame to frame and dropped a few
// seconds after they were last drawn.
class Renderer {
public:
    // About three seconds at the display rate.
    static constexpr std::uint64_t kFramesKeptUnused = 180;

    // The SDL renderer must outlive this object.
    Renderer(SDL_Renderer* renderer, const TextEngine& text, std::uint64_t framesKeptUnused = kFramesKeptUnused);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the whole stage into the output; the caller presents it.
    void draw(const Stage& stage);
    // Off at first: every node is drawn where it is. On, for a screen that
    // shows more pictures a second than the program runs frames, nodes are
    // drawn where their drawnTransform() says, in between two frames.
    void showMotionBetweenFrames(bool on);

    // The letterbox of the stage last drawn, for the output's current size:
    // an output pixel position as a stage position, and the stage's area in
    // output pixels.
    Vec2 outputToStage(Vec2 output) const;
    Rect stageRect() const;
    Letterbox letterbox() const;

    // The first frame of `stage` painted ahead, on the calling thread and a
    // few helpers, for an output of the given size: no SDL renderer is
    // needed, so it can be done while the window and its renderer are being
    // made. `text` serves the calling thread meanwhile.
    static PaintBatch prepaint(const Stage& stage, int outputWidth, int outputHeight, const TextEngine& text);
    // Takes over what prepaint() painted; content the frame then draws at
    // another scale (an output of another size) is painted afresh.
    void adopt(PaintBatch batch);

    // Pictures kept from an earlier start are taken from keeper (when not
    // null; it must outlive this object) rather than painted, and those
    // painted are handed to it.
    void keepPicturesIn(PictureKeeper* keeper);

    // Textures made since the start, and textures held now.
    std::uint64_t texturesCreated() const;
    std::size_t texturesCached() const;
    // The widest and the tallest texture made since the start: never more
    // than twice the stage's area in the output, on either axis.
    struct TextureSize {
        int width = 0;
        int height = 0;
    };
    TextureSize largestTexture() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace plonkaro
