#pragma once

#include "AffineResample.h"
#include "TextureCache.h"

namespace plonkaro {

// Puts node textures and plain rectangles on the renderer's output.
class OutputPainter {
public:
    explicit OutputPainter(SDL_Renderer* renderer);

    // SDL's software renderer samples turned triangles without filtering,
    // leaving the edges of a turned tile jagged, and slowly. There the
    // painter turns sprites (the nodes that turn) itself, from their pixels,
    // which the cache then keeps instead of a texture.
    bool turnsTexturesItself() const { return software_; }

    // The output pixels that may be drawn this frame.
    void setClip(const PixelArea& clip) { clip_ = clip; }

    // The texture (or its pixels) mapped into the output by `unitsToOutput` (the node's
    // units to output pixels), any affine map, at an opacity.
    void drawTexture(const NodeTexture& texture, const Affine& unitsToOutput, float alpha);
    // An axis-aligned rectangle in output pixels, edges rounded to whole pixels.
    void fillRect(const Rect& output, Color color);

private:
    void drawAroundOpaque(const NodeTexture& texture, int x, int y);
    void drawTriangles(SDL_Texture* texture, const Vec2 (&corners)[4], std::uint8_t alpha);
    bool drawResampled(const PixelBuffer& pixels, const Affine& pixelsToOutput, std::uint8_t alpha);
    SDL_Texture* scratch(int w, int h);

    SDL_Renderer* renderer_;
    bool software_ = false;
    PixelArea clip_;
    TextureHandle scratch_;
    int scratchWidth_ = 0;
    int scratchHeight_ = 0;
};

} // namespace plonkaro
