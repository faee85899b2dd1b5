#include "OutputPainter.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

namespace {

std::uint8_t opacityByte(float alpha) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

bool axisAligned(const Affine& m) { return std::abs(m.b) < 1e-5f && std::abs(m.c) < 1e-5f; }

// Whether a texture `pixels` wide, stretched by `stretch`, is off being
// shown pixel for pixel by less than half a pixel across. Exact scales are
// snapped to a ladder a 4096th of an octave a step, which leaves a texture
// as wide as a 4K screen up to a third of a pixel off.
bool pixelForPixel(float stretch, int pixels) {
    return std::abs(std::abs(stretch) - 1) * static_cast<float>(pixels) < 0.5f;
}

} // namespace

OutputPainter::OutputPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void OutputPainter::drawTexture(const NodeTexture& texture, const Affine& unitsToOutput, float alpha) {
    const std::uint8_t opacity = opacityByte(alpha);
    if (opacity == 0 || !texture.drawable()) return;
    const float unit = 1 / texture.pixelsPerUnit;
    const float across = texture.unitsAcross > 0 ? texture.unitsAcross : unit;
    Affine m = unitsToOutput * Affine{across, 0, 0, unit, texture.topLeft.x, texture.topLeft.y};
    if (axisAligned(m) && texture.unitsAcross > 0 && pixelForPixel(m.d, texture.height)) {
        // One column stretched across: only its rows go on the pixel grid.
        m.d = std::copysign(1.0f, m.d);
        m.ty = std::round(m.ty);
    } else if (axisAligned(m)) {
        // A texture shown pixel for pixel is put exactly on the pixel grid,
        // so that filtering does not soften it and neighbours meet exactly.
        if (pixelForPixel(m.a, texture.width) && pixelForPixel(m.d, texture.height)) {
            m = {std::copysign(1.0f, m.a), 0, 0, std::copysign(1.0f, m.d), std::round(m.tx), std::round(m.ty)};
            if (software_ && texture.texture && !texture.opaque.empty() && opacity == 255 && m.a > 0 && m.d > 0) {
                drawAroundOpaque(texture, static_cast<int>(m.tx), static_cast<int>(m.ty));
                return;
            }
        }
    }
    if (!texture.texture) {
        drawResampled(*texture.pixels, m, opacity); // pixels only: the painter draws them, turned or not
        return;
    }
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    const Vec2 corners[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
    drawTriangles(texture.texture.get(), corners, opacity);
}

// An opaque block replaces what lies below it, which costs far less than
// blending it: it is copied, and only the pixels round it are blended.
void OutputPainter::drawAroundOpaque(const NodeTexture& texture, int x, int y) {
    SDL_Texture* t = texture.texture.get();
    const PixelArea& o = texture.opaque;
    const auto put = [&](int sx, int sy, int w, int h) {
        if (w <= 0 || h <= 0) return;
        const SDL_Rect source{sx, sy, w, h};
        const SDL_Rect destination{x + sx, y + sy, w, h};
        SDL_RenderCopy(renderer_, t, &source, &destination);
    };
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    put(o.x, o.y, o.w, o.h);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    put(0, 0, texture.width, o.y);                                // above
    put(0, o.y + o.h, texture.width, texture.height - o.y - o.h); // below
    put(0, o.y, o.x, o.h);                                        // left
    put(o.x + o.w, o.y, texture.width - o.x - o.w, o.h);          // right
}

void OutputPainter::drawTriangles(SDL_Texture* texture, const Vec2 (&corners)[4], std::uint8_t alpha) {
    static constexpr SDL_FPoint kTexCoords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = {corners[i].x, corners[i].y};
        vertices[i].color = {255, 255, 255, alpha};
        vertices[i].tex_coord = kTexCoords[i];
    }
    SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
}

SDL_Texture* OutputPainter::scratch(int w, int h) {
    if (!scratch_ || w > scratchWidth_ || h > scratchHeight_) {
        scratchWidth_ = std::max(w, scratchWidth_);
        scratchHeight_ = std::max(h, scratchHeight_);
        scratch_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, scratchWidth_,
                                         scratchHeight_));
        if (!scratch_) return nullptr;
        SDL_SetTextureBlendMode(scratch_.get(), SDL_BLENDMODE_BLEND);
    }
    return scratch_.get();
}

// The texture turned into the output's pixel grid, then copied straight.
// Locking the scratch texture first carries out the drawing queued with
// it, so one scratch texture serves every turned node of a frame.
bool OutputPainter::drawResampled(const PixelBuffer& pixels, const Affine& m, std::uint8_t alpha) {
    const PixelArea area = resampledArea(pixels, m, clip_);
    if (area.empty()) return true;
    SDL_Texture* texture = scratch(area.w, area.h);
    if (!texture) return false;
    const SDL_Rect source{0, 0, area.w, area.h};
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &source, &target, &pitch) != 0) return false;
    resampleAffine(pixels, m, area, static_cast<std::uint8_t*>(target), pitch);
    SDL_UnlockTexture(texture);
    SDL_SetTextureAlphaMod(texture, alpha);
    const SDL_Rect destination{area.x, area.y, area.w, area.h};
    return SDL_RenderCopy(renderer_, texture, &source, &destination) == 0;
}

void OutputPainter::fillRect(const Rect& output, Color color) {
    const std::uint8_t opacity = opacityByte(color.alpha);
    if (opacity == 0) return;
    const int left = static_cast<int>(std::lround(output.x));
    const int top = static_cast<int>(std::lround(output.y));
    const int right = static_cast<int>(std::lround(output.right()));
    const int bottom = static_cast<int>(std::lround(output.bottom()));
    if (right <= left || bottom <= top) return;
    const SDL_Rect rect{left, top, right - left, bottom - top};
    // An opaque fill replaces what is there, which costs far less than blending it.
    SDL_SetRenderDrawBlendMode(renderer_, opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r(), color.g(), color.b(), opacity);
    SDL_RenderFillRect(renderer_, &rect);
}

} // namespace plonkaro
