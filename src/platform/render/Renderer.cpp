#include "Renderer.h"

#include "Letterbox.h"
#include "OutputPainter.h"
#include "ScaleTracker.h"
#include "TextureCache.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool axisAligned(const Affine& m) { return std::abs(m.b) < 1e-5f && std::abs(m.c) < 1e-5f; }

SDL_Rect wholePixels(const Rect& r) {
    const int left = static_cast<int>(std::lround(r.x)), top = static_cast<int>(std::lround(r.y));
    return {left, top, static_cast<int>(std::lround(r.right())) - left,
            static_cast<int>(std::lround(r.bottom())) - top};
}

// Drawings of plain rectangles (a view's background, a veil over the
// stage) are filled directly rather than painted into a texture. One
// translucent drawing of several rectangles must look as one layer, which
// direct fills only do when they are opaque or do not overlap.
bool fillsDirectly(const Graphics& graphics, const Affine& toOutput, float alpha) {
    if (!axisAligned(toOutput)) return false;
    for (const Graphics::Shape& shape : graphics.shapes()) {
        if (!std::holds_alternative<Graphics::FilledRect>(shape)) return false;
    }
    return graphics.shapes().size() == 1 || alpha >= 1;
}

} // namespace

struct Renderer::Impl {
    Impl(SDL_Renderer* sdl, const TextEngine& text, std::uint64_t framesKept)
        : sdl(sdl), framesKept(framesKept), painter(sdl),
          cache(sdl, text, framesKept, painter.turnsTexturesItself()) {}

    Letterbox letterbox() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        return Letterbox::fit(stageWidth > 0 ? stageWidth : w, stageHeight > 0 ? stageHeight : h, w, h);
    }

    void draw(const Stage& stage) {
        stageWidth = stage.width();
        stageHeight = stage.height();
        box = letterbox();
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        const SDL_Rect clip = wholePixels(box.stageRect());
        SDL_RenderSetClipRect(sdl, &clip);
        painter.setClip({clip.x, clip.y, clip.w, clip.h});
        visibleArea = box.stageRect();
        // First what the frame needs painted, painted all at once; then the drawing.
        pass = Pass::Gather;
        drawNode(stage.root(), Affine{}, 1);
        cache.paintWanted();
        pass = Pass::Draw;
        drawNode(stage.root(), Affine{}, 1);
        SDL_RenderSetClipRect(sdl, nullptr);
        cache.endFrame();
        scales.endFrame(framesKept);
    }

    void drawNode(const Node& node, const Affine& parentToStage, float parentAlpha) {
        if (!node.visible) return;
        const float alpha = parentAlpha * std::clamp(node.alpha, 0.0f, 1.0f);
        if (alpha <= 0) return;
        const Affine toStage = parentToStage * node.localTransform();
        drawContent(node, toStage, alpha);
        for (const auto& child : node.children()) drawNode(*child, toStage, alpha);
    }

    void drawContent(const Node& node, const Affine& toStage, float alpha) {
        const auto* image = dynamic_cast<const Image*>(&node);
        const auto* sprite = image ? nullptr : dynamic_cast<const Sprite*>(&node);
        const auto* label = image || sprite ? nullptr : dynamic_cast<const Label*>(&node);
        if (!image && !sprite && !label) return;

        const PaintScale wanted = paintScaleFor(std::max(toStage.scaleX(), toStage.scaleY()), box.scale);
        if (wanted.exact <= 0) return;
        const auto bounds = node.contentBounds();
        const Affine toOutput = box.stageToOutput() * toStage;
        if (!bounds || !overlaps(toOutput.mapBounds(*bounds), visibleArea)) return;

        if (pass == Pass::Gather) {
            if (image) {
                cache.want(*image, scales.peek(node, wanted));
            } else if (sprite && !fillsDirectly(sprite->graphics(), toOutput, alpha)) {
                cache.want(*sprite, scales.peek(node, wanted));
            }
            return;  // labels are painted as they are drawn, with the one text engine they measure with
        }
        if (image) {
            if (const NodeTexture* t = cache.picture(*image, scales.choose(node, wanted))) {
                painter.drawTexture(*t, toOutput, alpha);
            }
        } else if (sprite) {
            const Graphics& graphics = sprite->graphics();
            if (fillsDirectly(graphics, toOutput, alpha)) {
                for (const Graphics::Shape& shape : graphics.shapes()) {
                    const auto& rect = std::get<Graphics::FilledRect>(shape);
                    painter.fillRect(toOutput.mapBounds(rect.rect), {rect.color.rgb, rect.color.alpha * alpha});
                }
            } else if (const NodeTexture* t = cache.sprite(*sprite, scales.choose(node, wanted))) {
                painter.drawTexture(*t, toOutput, alpha);
            }
        } else if (const NodeTexture* t = cache.label(*label, scales.choose(node, wanted))) {
            painter.drawTexture(*t, toOutput, alpha * label->color().alpha);
        }
    }

    enum class Pass { Gather, Draw };
    SDL_Renderer* sdl;
    std::uint64_t framesKept;
    Pass pass = Pass::Draw;
    OutputPainter painter;
    TextureCache cache;
    ScaleTracker scales;
    int stageWidth = 0;
    int stageHeight = 0;
    Letterbox box;
    Rect visibleArea;
};

Renderer::Renderer(SDL_Renderer* renderer, const TextEngine& text, std::uint64_t framesKeptUnused)
    : impl_(std::make_unique<Impl>(renderer, text, framesKeptUnused)) {}

Renderer::~Renderer() = default;

void Renderer::draw(const Stage& stage) { impl_->draw(stage); }

Vec2 Renderer::outputToStage(Vec2 output) const { return impl_->letterbox().outputToStage(output); }

Rect Renderer::stageRect() const { return impl_->letterbox().stageRect(); }

std::uint64_t Renderer::texturesCreated() const { return impl_->cache.texturesCreated(); }

std::size_t Renderer::texturesCached() const { return impl_->cache.size(); }

} // namespace plonkaro
