#pragma once

#include "ContentRaster.h"
#include "SdlHandles.h"
#include "platform/display/Image.h"

#include <cstdint>
#include <compare>
#include <map>
#include <memory>
#include <string>

namespace plonkaro {

// A texture painted from a node's content, and where it lies in the node's
// own units: texture pixel (px, py) covers topLeft + (px, py) / pixelsPerUnit.
struct NodeTexture {
    TextureHandle texture;
    int width = 0;
    int height = 0;
    Vec2 topLeft{};
    float pixelsPerUnit = 1;
    std::uint64_t lastDrawn = 0;  // frame number
    // The texture's pixels, kept where the renderer turns textures itself.
    std::shared_ptr<const PixelBuffer> pixels;
};

// The textures of what the stage shows, each painted once and re-used for
// as long as it is drawn. A texture that has not been drawn for a while
// (framesKept frames) is destroyed, so a long session does not pile up
// the textures of nodes that are gone.
class TextureCache {
public:
    // keepPixels: each texture keeps a copy of its pixels.
    TextureCache(SDL_Renderer* renderer, const TextEngine& text, std::uint64_t framesKept, bool keepPixels);

    // The texture of the content at a scale (output pixels per unit),
    // painted now if it is not there yet; null when there is nothing to draw.
    const NodeTexture* picture(const Image& image, float scale);
    const NodeTexture* sprite(const Sprite& sprite, float scale);
    const NodeTexture* label(const Label& label, float scale);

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
    NodeTexture upload(Raster raster);
    const NodeTexture* touch(NodeTexture& texture);

    SDL_Renderer* renderer_;
    const TextEngine& text_;
    std::uint64_t framesKept_;
    bool keepPixels_;
    int maxTextureSide_ = 4096;
    float outputWidth_ = 0;
    float outputHeight_ = 0;
    Size largest_;
    std::uint64_t frame_ = 1;
    std::uint64_t created_ = 0;
    ScaledMap<PictureContent, PictureEntry> pictures_;
    ScaledMap<LabelContent, LabelEntry> labels_;
    std::map<const Node*, SpriteEntry> sprites_;
};

} // namespace plonkaro
