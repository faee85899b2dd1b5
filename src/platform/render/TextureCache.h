#pragma once

#include "ContentRaster.h"
#include "AffineResample.h"
#include "PaintBatch.h"
#include "SdlHandles.h"
#include "platform/display/Image.h"

#include <cstdint>
#include <compare>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plonkaro {

// Textures larger than this are painted at a lower scale: a sprite blown
// up far beyond the screen must not ask for gigabytes.
inline constexpr int kLargestTextureSide = 4096;

// The scale capped so that a texture of `extent` units at it fits a renderer
// whose textures have at most maxTextureSide pixels a side.
float fitScale(const Rect& extent, float scale, int maxTextureSide = kLargestTextureSide);

// A texture painted from a node's content, and where it lies in the node's
// own units: texture pixel (px, py) covers topLeft + (px, py) / pixelsPerUnit.
struct NodeTexture {
    TextureHandle texture;
    int width = 0;
    int height = 0;
    Vec2 topLeft{};
    float pixelsPerUnit = 1;
    float unitsAcross = 0;       // a picture painted one pixel wide: the units that pixel spans
    std::uint64_t lastDrawn = 0; // frame number
    // How it was last drawn: at its node's exact scale (at rest, not in an
    // animation), for an output of what letterbox scale.
    bool drawnAtRest = false;
    float drawnForOutput = 0;
    std::uint64_t framesDrawn = 0;
    // Instead of the texture, its pixels, where the renderer's own turning
    // of textures is not good enough and the painter turns them itself.
    std::shared_ptr<const PixelBuffer> pixels;
    bool drawable() const { return texture || pixels; }
    // A block of the texture's pixels that are all opaque (most of a
    // backdrop or a card): drawn pixel for pixel, it can be copied rather
    // than blended. Empty when there is none worth it, and for any renderer
    // but the software one, which alone uses it.
    PixelArea opaque;
};

// The textures of what the stage shows, each painted once and re-used for
// as long as it is drawn. A texture that has not been drawn for a while
// (framesKept frames) is destroyed, so a long session does not pile up
// the textures of nodes that are gone; but the pictures last shown at rest
// at the output's current size, for a couple of seconds at least, are kept
// longer, the most recently drawn few dozen of them, because they come
// back: the menu after a puzzle shows what it showed before. Texts shown
// at rest as long are kept alike, fewer of them (a text that changes all
// the time, a running clock, is never shown that long). Textures of
// another output size go as soon as a resize has settled.
class TextureCache {
public:
    // spritePixels: sprites (the nodes that turn) are kept as pixels for a
    // renderer that cannot turn textures well, with no texture besides;
    // everything else is a texture only.
    TextureCache(SDL_Renderer* renderer, const TextEngine& text, std::uint64_t framesKept, bool spritePixels);

    // The texture of the content at a scale (output pixels per unit),
    // painted now if it is not there yet; null when there is nothing to draw.
    // atRest: the scale is the node's exact one, not an animation's step.
    const NodeTexture* picture(const Image& image, float scale, bool atRest = true);
    const NodeTexture* sprite(const Sprite& sprite, float scale);
    const NodeTexture* label(const Label& label, float scale, bool atRest = true);

    // Pictures kept from an earlier start are taken from keeper (when not
    // null) rather than painted, and those the first frame painted are
    // handed to it at the end of the second one: copying them for it then
    // keeps their copies off the first frame's time. The keeper is closed
    // then (PictureKeeper::close): later pictures are not kept.
    void keepPicturesIn(PictureKeeper* keeper) {
        keeper_ = keeper;
        wanted_.keepPicturesIn(keeper);
    }

    // Starts a frame for an output of this letterbox scale.
    void beginFrame(float outputScale) { outputScale_ = outputScale; }

    // Pictures kept beyond framesKept, at most, and how many frames a
    // picture must have been drawn to be one of them.
    static constexpr std::size_t kPicturesKeptAtRest = 48;
    static constexpr std::size_t kLabelsKeptAtRest = 24;
    static constexpr std::uint64_t kFramesShownToKeep = 60;
    // Frames a texture for another output size is kept undrawn.
    static constexpr std::uint64_t kFramesKeptForOtherSize = 8;

    // What a frame is about to draw, told before it draws: the pictures and
    // sprites not painted yet at their scale are noted, and paintWanted()
    // then paints them all at once on several threads (large pictures in
    // bands), so that a frame with much new content (the first one) waits
    // for the slowest picture rather than for all of them in turn.
    void want(const Image& image, float scale);
    void want(const Sprite& sprite, float scale);
    void paintWanted();
    // Takes over what a batch painted (one painted before this cache was
    // made, for the first frame) as textures.
    void adopt(std::vector<PaintBatch::Painted> painted);

    // Ends a frame: textures left undrawn too long go.
    void endFrame();

    // The size of the stage's area in the output, in pixels, which bounds
    // every texture painted from now on.
    void setOutputSize(float width, float height);
    struct Size {
        int width = 0;
        int height = 0;
    };
    // The widest and the tallest texture made so far.
    Size largestTexture() const { return largest_; }

    std::uint64_t texturesCreated() const { return created_; }
    std::size_t size() const { return pictures_.size() + sprites_.size() + labels_.size(); }

private:
    // Shared content is keyed by what it shows and the scale.
    template <class Content>
    struct ScaledKey {
        Content content;
        float scale;
        auto operator<=>(const ScaledKey&) const = default;
    };
    template <class Content, class Entry>
    using ScaledMap = std::map<ScaledKey<Content>, Entry>;

    // Pictures are immutable and shared; the entry keeps its picture alive
    // so that the address in the key is not re-used by another.
    struct PictureContent {
        const Picture* picture;
        int frame;
        auto operator<=>(const PictureContent&) const = default;
    };
    struct PictureEntry {
        PictureRef picture;
        NodeTexture texture;
    };
    struct LabelEntry {
        NodeTexture texture;
    };
    struct LabelContent {
        std::string text;
        float fontSize;
        bool bold;
        TextAlign align;
        float width;
        std::uint32_t rgb;
        // Written out, since not every standard library orders std::string
        // with <=> yet (the browser build's does not).
        std::partial_ordering operator<=>(const LabelContent& o) const {
            if (const int c = text.compare(o.text); c != 0) {
                return c < 0 ? std::partial_ordering::less : std::partial_ordering::greater;
            }
            if (const auto c = fontSize <=> o.fontSize; c != 0) return c;
            if (const auto c = bold <=> o.bold; c != 0) return c;
            if (const auto c = align <=> o.align; c != 0) return c;
            if (const auto c = width <=> o.width; c != 0) return c;
            return rgb <=> o.rgb;
        }
        bool operator==(const LabelContent&) const = default;
    };
    // A sprite's drawing belongs to the sprite: one texture per sprite,
    // painted again when the drawing, a bitmap it is filled with, or the
    // scale changes. The weak owner tells a sprite from a later one made
    // at the same address.
    struct SpriteEntry {
        std::weak_ptr<const Node> owner;
        std::uint64_t graphicsVersion = 0;
        std::uint64_t bitmapVersions = 0;
        float scale = 0;
        NodeTexture texture;
    };

    // The scale capped so that a texture of `extent` units fits the
    // renderer and the output.
    float fit(const Rect& extent, float scale) const;
    // The most pixels a texture may have along an axis of the output.
    float largestSide(float output) const;
    // keep: where the raster's pixels go once uploaded, rather than away.
    NodeTexture upload(Raster raster, bool asPixels = false, PixelBuffer* keep = nullptr);
    // A picture's texture made of its raster. When painted for the keeper
    // (keepAs its key there, else empty) and the keeper still takes copies,
    // the raster is held to be handed to it at the end of the second frame.
    void setPicture(PictureEntry& entry, PictureRef picture, Raster raster, std::string keepAs);
    void handPicturesToKeeper();
    const NodeTexture* touch(NodeTexture& texture, bool atRest = false);
    template <class Map>
    void dropUndrawn(Map& map, std::size_t keptAtRest); // keptAtRest 0: none kept beyond framesKept

    SDL_Renderer* renderer_;
    const TextEngine& text_;
    std::uint64_t framesKept_;
    bool spritePixels_;
    int maxTextureSide_ = 4096;
    // Only the software renderer copies a texture's opaque block instead of
    // blending it; a GPU blends as fast as it copies, and finding the block
    // reads every pixel of a backdrop, twice (the browser's warm start
    // spent a tenth of its main thread on it).
    bool findsOpaqueBlocks_ = false;
    float outputWidth_ = 0;
    float outputHeight_ = 0;
    Size largest_;
    std::uint64_t frame_ = 1;
    float outputScale_ = 0;
    std::uint64_t created_ = 0;
    PictureKeeper* keeper_ = nullptr;
    struct LaterKeep {
        std::string key;
        PixelBuffer pixels;
    };
    std::vector<LaterKeep> laterKeeps_;
    std::uint64_t framesEnded_ = 0;
    // Rasters uploaded and textures destroyed since the allocator last gave
    // its free pages back, in bytes.
    std::size_t bytesLetGo_ = 0;
    ScaledMap<PictureContent, PictureEntry> pictures_;
    ScaledMap<LabelContent, LabelEntry> labels_;
    std::map<const Node*, SpriteEntry> sprites_;
    PaintBatch wanted_;
};

} // namespace plonkaro
