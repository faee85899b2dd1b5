#include "Renderer.h"

#include "Letterbox.h"
#include "OutputPainter.h"
#include "ScaleTracker.h"
#include "TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace plonkaro {

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool axisAligned(const Affine& m) { return std::abs(m.b) < 1e-5f && std::abs(m.c) < 1e-5f; }

// The edges are rounded rather than the width, so rectangles that share an edge still meet. From x
// 0.4 with a width of 10.2 the edges round to 0 and 11, giving 11 pixels where rounding the width
// would give 10.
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
    // Overlap itself is not tested: several rectangles below full alpha go through a texture.
    // Filled directly at 0.5, two that cross would cover 0.75 where they meet.
    return graphics.shapes().size() == 1 || alpha >= 1;
}

// A node that draws content, as a frame meets it.
struct ContentVisit {
    const Node& node;
    // Exactly one of these three is set; FrameWalk skips nodes that are none of them, so a visitor
    // may take the last kind for granted.
    const Image* image;
    const Sprite* sprite;
    const Label* label;
    Affine toOutput;
    float alpha;
    PaintScale wanted;
};

// Walks the stage as a frame draws it, back to front, calling `visit` for
// every visible node with content that reaches the visible area.
class FrameWalk {
public:
    // betweenFrames: nodes where drawnTransform() puts them in a picture
    // seen leadMs from now, rather than where they are.
    FrameWalk(const Letterbox& box, const std::function<void(const ContentVisit&)>& visit, bool betweenFrames = false,
              double leadMs = 0)
        : box_(box), visible_(box.stageRect()), visit_(visit), betweenFrames_(betweenFrames), leadMs_(leadMs) {}

    void node(const Node& node, const Affine& parentToStage, float parentAlpha) const {
        if (!node.visible) return;
        const float alpha = parentAlpha * std::clamp(node.alpha, 0.0f, 1.0f);
        if (alpha <= 0) return;
        const Affine toStage = parentToStage * (betweenFrames_ ? node.drawnTransform(leadMs_) : node.localTransform());
        content(node, toStage, alpha);
        for (const auto& child : node.children()) this->node(*child, toStage, alpha);
    }

private:
    void content(const Node& node, const Affine& toStage, float alpha) const {
        const auto* image = dynamic_cast<const Image*>(&node);
        const auto* sprite = image ? nullptr : dynamic_cast<const Sprite*>(&node);
        const auto* label = image || sprite ? nullptr : dynamic_cast<const Label*>(&node);
        if (!image && !sprite && !label) return;

        // The larger axis decides, so that a node stretched unevenly is not painted too coarsely
        // along it: scales 2 and 1 in a box of scale 1.5 give an exact scale of 3.
        const PaintScale wanted = paintScaleFor(std::max(toStage.scaleX(), toStage.scaleY()), box_.scale);
        if (wanted.exact <= 0) return;
        const auto bounds = node.contentBounds();
        const Affine toOutput = box_.stageToOutput() * toStage;
        if (!bounds || !overlaps(toOutput.mapBounds(*bounds), visible_)) return;
        visit_({node, image, sprite, label, toOutput, alpha, wanted});
    }

    const Letterbox& box_;
    Rect visible_;
    const std::function<void(const ContentVisit&)>& visit_;
    bool betweenFrames_;
    double leadMs_;
};

} // namespace

struct Renderer::Impl {
    Impl(SDL_Renderer* target, const TextEngine& text, std::uint64_t framesToKeep)
        : sdl(target),
          framesKept(framesToKeep),
          painter(target),
          cache(target, text, framesToKeep, painter.turnsTexturesItself()) {}

    Letterbox letterbox() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        // Until the first draw the stage size is zero and the output's own size stands in for it.
        // The output is measured on each call, so points map correctly after a resize even before
        // the next frame.
        return Letterbox::fit(stageWidth > 0 ? stageWidth : w, stageHeight > 0 ? stageHeight : h, w, h);
    }

    void draw(const Stage& stage) {
        stageWidth = stage.width();
        stageHeight = stage.height();
        box = letterbox();
        cache.setOutputSize(box.stageRect().w, box.stageRect().h);
        cache.beginFrame(box.scale);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        const SDL_Rect clip = wholePixels(box.stageRect());
        SDL_RenderSetClipRect(sdl, &clip);
        painter.setClip({clip.x, clip.y, clip.w, clip.h});
        // First what the frame needs painted, painted all at once; then the drawing.
        const std::function<void(const ContentVisit&)> gatherer = [this](const ContentVisit& v) { gather(v); };
        const double lead = betweenFrames ? pictureLeadMs() : 0;
        FrameWalk(box, gatherer, betweenFrames, lead).node(stage.root(), Affine{}, 1);
        cache.paintWanted();
        const std::function<void(const ContentVisit&)> drawer = [this](const ContentVisit& v) { drawContent(v); };
        FrameWalk(box, drawer, betweenFrames, lead).node(stage.root(), Affine{}, 1);
        SDL_RenderSetClipRect(sdl, nullptr);
        cache.endFrame();
        scales.endFrame(framesKept);
    }

    void gather(const ContentVisit& v) {
        if (v.image) {
            // Must agree with drawContent on which sprites are filled directly, or textures would
            // be painted that the drawing walk does not use.
            cache.want(*v.image, scales.peek(v.node, v.wanted));
        } else if (v.sprite && !fillsDirectly(v.sprite->graphics(), v.toOutput, v.alpha)) {
            cache.want(*v.sprite, scales.peek(v.node, v.wanted));
        }
        // Labels are painted as they are drawn, with the one text engine they measure with.
    }

    void drawContent(const ContentVisit& v) {
        const Node& node = v.node;
        const Affine& toOutput = v.toOutput;
        const float alpha = v.alpha;
        if (v.image) {
            const float scale = scales.choose(node, v.wanted);
            if (const NodeTexture* t = cache.picture(*v.image, scale, scale == v.wanted.exact)) {
                painter.drawTexture(*t, toOutput, alpha);
            }
        } else if (v.sprite) {
            const Graphics& graphics = v.sprite->graphics();
            if (fillsDirectly(graphics, toOutput, alpha)) {
                for (const Graphics::Shape& shape : graphics.shapes()) {
                    const auto& rect = std::get<Graphics::FilledRect>(shape);
                    // The fill has no texture to carry the node's opacity, so it is multiplied
                    // into the colour's: 0.5 times 0.5 fills at 0.25.
                    painter.fillRect(toOutput.mapBounds(rect.rect), {rect.color.rgb, rect.color.alpha * alpha});
                }
            } else if (const NodeTexture* t = cache.sprite(*v.sprite, scales.choose(node, v.wanted))) {
                painter.drawTexture(*t, toOutput, alpha);
            }
        } else {
            const float scale = scales.choose(node, v.wanted);
            if (const NodeTexture* t = cache.label(*v.label, scale, scale == v.wanted.exact)) {
                painter.drawTexture(*t, toOutput, alpha * v.label->color().alpha);
            }
        }
    }

    SDL_Renderer* sdl;
    std::uint64_t framesKept;
    OutputPainter painter;
    TextureCache cache;
    ScaleTracker scales;
    int stageWidth = 0;
    int stageHeight = 0;
    Letterbox box;
    bool betweenFrames = false;
    std::uint64_t lastDrawTicks = 0;
    double pictureMs = 1000.0 / 60;

    // A picture drawn now is seen when the screen next shows one, a
    // display interval from now (with vsync the time between two draws):
    // drawn for that moment, motion between frames costs no delay of its
    // own. The interval is smoothed over a few pictures and kept within
    // 240 and 30 pictures a second, so a stall does not throw it.
    double pictureLeadMs() {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (lastDrawTicks != 0) {
            const double ms =
                static_cast<double>(now - lastDrawTicks) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
            pictureMs += (std::clamp(ms, 1000.0 / 240, 1000.0 / 30) - pictureMs) / 8;
        }
        lastDrawTicks = now;
        return pictureMs;
    }
};

Renderer::Renderer(SDL_Renderer* renderer, const TextEngine& text, std::uint64_t framesKeptUnused)
    : impl_(std::make_unique<Impl>(renderer, text, framesKeptUnused)) {}

Renderer::~Renderer() = default;

void Renderer::draw(const Stage& stage) { impl_->draw(stage); }

void Renderer::showMotionBetweenFrames(bool on) { impl_->betweenFrames = on; }

Vec2 Renderer::outputToStage(Vec2 output) const { return impl_->letterbox().outputToStage(output); }

Rect Renderer::stageRect() const { return impl_->letterbox().stageRect(); }

Letterbox Renderer::letterbox() const { return impl_->letterbox(); }

void Renderer::keepPicturesIn(PictureKeeper* keeper) { impl_->cache.keepPicturesIn(keeper); }

std::uint64_t Renderer::texturesCreated() const { return impl_->cache.texturesCreated(); }

std::size_t Renderer::texturesCached() const { return impl_->cache.size(); }

Renderer::TextureSize Renderer::largestTexture() const {
    const TextureCache::Size size = impl_->cache.largestTexture();
    return {size.width, size.height};
}

// Uses no renderer, so the output size is passed in. It must match the real output for the exact
// scales to be the ones the first frame wants. All painting is finished on return, and the batch
// is then ready for adopt.
PaintBatch Renderer::prepaint(const Stage& stage, int outputWidth, int outputHeight, const TextEngine& text) {
    PaintBatch batch(text);
    const Letterbox box = Letterbox::fit(stage.width(), stage.height(), outputWidth, outputHeight);
    // A node seen for the first time is at rest: painted at its exact scale.
    const std::function<void(const ContentVisit&)> gatherer = [&](const ContentVisit& v) {
        if (v.image) {
            const PictureRef& picture = v.image->picture();
            // Leaves out a missing or empty picture before its size is used to fit the scale.
            if (!picture || picture->width <= 0 || picture->height <= 0) return;
            batch.addPicture(picture, v.image->frame(),
                             fitScale({0, 0, picture->width, picture->height}, v.wanted.exact));
        } else if (v.sprite && !fillsDirectly(v.sprite->graphics(), v.toOutput, v.alpha)) {
            if (const auto extent = v.sprite->graphics().bounds()) {
                batch.addSprite(*v.sprite, fitScale(*extent, v.wanted.exact));
            }
        }
    };
    FrameWalk(box, gatherer).node(stage.root(), Affine{}, 1);
    batch.paint();
    return batch;
}

void Renderer::adopt(PaintBatch batch) { impl_->cache.adopt(batch.take()); }

} // namespace plonkaro
