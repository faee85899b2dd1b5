#include "TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plonkaro {

namespace {

// Textures larger than this are painted at a lower scale: a sprite blown
// up far beyond the screen must not ask for gigabytes.
constexpr int kLargestTextureSide = 4096;
// Nor may a texture be more than this many times the stage's area in the
// output, on either axis: what lies further out is never seen at once. (A
// picture may overflow the stage a little by design, as the menu's
// background does, and keeps its sharpness.)
constexpr float kOutputsPerTexture = 2;
// The transparent frame and rounding of a raster.
constexpr float kFrameRoom = 8;

std::uint64_t bitmapVersions(const Graphics& graphics) {
    std::uint64_t sum = 0;
    for (const Graphics::Shape& shape : graphics.shapes()) {
        if (const auto* polygon = std::get_if<Graphics::Polygon>(&shape)) {
            if (polygon->fillBitmap) sum += polygon->fillBitmap->version() + 1;
        }
    }
    return sum;
}

} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, const TextEngine& text, std::uint64_t framesKept,
                           bool keepPixels)
    : renderer_(renderer), text_(text), framesKept_(framesKept), keepPixels_(keepPixels) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) maxTextureSide_ = std::min(maxTextureSide_, info.max_texture_width);
        if (info.max_texture_height > 0) maxTextureSide_ = std::min(maxTextureSide_, info.max_texture_height);
    }
    maxTextureSide_ = std::min(maxTextureSide_, kLargestTextureSide);
}

void TextureCache::setOutputSize(float width, float height) {
    outputWidth_ = width;
    outputHeight_ = height;
}

float TextureCache::largestSide(float output) const {
    const float side = static_cast<float>(maxTextureSide_);
    return output > 0 ? std::min(side, std::floor(kOutputsPerTexture * output)) : side;
}

float TextureCache::fit(const Rect& extent, float scale) const {
    auto room = [&](float output) { return largestSide(output) - kFrameRoom; };
    const float wide = extent.w * scale, tall = extent.h * scale;
    float fitted = scale;
    if (wide > room(outputWidth_)) fitted = std::min(fitted, scale * room(outputWidth_) / wide);
    if (tall > room(outputHeight_)) fitted = std::min(fitted, scale * room(outputHeight_) / tall);
    return fitted;
}

NodeTexture TextureCache::upload(Raster raster) {
    NodeTexture result;
    result.width = raster.pixels.width();
    result.height = raster.pixels.height();
    result.topLeft = raster.topLeft;
    result.pixelsPerUnit = raster.pixelsPerUnit;
    result.lastDrawn = frame_;
    if (result.width <= 0 || result.height <= 0) return result;
    result.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           result.width, result.height));
    if (!result.texture) {
        std::fprintf(stderr, "plonkaro: cannot make a %dx%d texture: %s\n", result.width, result.height,
                     SDL_GetError());
        return result;
    }
    ++created_;
    largest_.width = std::max(largest_.width, result.width);
    largest_.height = std::max(largest_.height, result.height);
    SDL_UpdateTexture(result.texture.get(), nullptr, raster.pixels.data(), raster.pixels.pitch());
    SDL_SetTextureBlendMode(result.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(result.texture.get(), SDL_ScaleModeLinear);
    if (keepPixels_) result.pixels = std::make_shared<const PixelBuffer>(std::move(raster.pixels));
    return result;
}

const NodeTexture* TextureCache::touch(NodeTexture& texture) {
    texture.lastDrawn = frame_;
    return texture.texture ? &texture : nullptr;
}

const NodeTexture* TextureCache::picture(const Image& image, float scale) {
    const PictureRef& picture = image.picture();
    if (!picture || picture->width <= 0 || picture->height <= 0 || !(scale > 0)) return nullptr;
    scale = fit({0, 0, picture->width, picture->height}, scale);
    const ScaledKey<PictureContent> key{{picture.get(), image.frame()}, scale};
    auto [it, added] = pictures_.try_emplace(key);
    if (added) it->second = PictureEntry{picture, upload(paintPicture(*picture, image.frame(), scale, text_))};
    return touch(it->second.texture);
}

const NodeTexture* TextureCache::label(const Label& label, float scale) {
    const std::string& text = label.shownText();
    if (text.empty() || !(label.fontSize() > 0) || !(scale > 0)) return nullptr;
    // The texture holds the text, not the label's whole box.
    const TextMetrics shown = label.metrics();
    scale = fit({0, 0, shown.width, shown.lineHeight * static_cast<float>(shown.lines)}, scale);
    ScaledKey<LabelContent> key{{text, label.fontSize(), label.bold(), label.align(), label.textWidth(),
                                 label.color().rgb},
                                scale};
    auto [it, added] = labels_.try_emplace(std::move(key));
    const PixelSize largest{static_cast<int>(largestSide(outputWidth_)), static_cast<int>(largestSide(outputHeight_))};
    if (added) it->second = LabelEntry{upload(paintLabel(label, scale, largest))};
    return touch(it->second.texture);
}

const NodeTexture* TextureCache::sprite(const Sprite& sprite, float scale) {
    const Graphics& graphics = sprite.graphics();
    const auto extent = graphics.bounds();
    if (!extent || !(scale > 0)) return nullptr;
    scale = fit(*extent, scale);
    const std::uint64_t bitmaps = bitmapVersions(graphics);
    SpriteEntry& entry = sprites_[&sprite];
    const bool current = entry.owner.lock().get() == &sprite && entry.graphicsVersion == graphics.version() &&
                         entry.bitmapVersions == bitmaps && entry.scale == scale;
    if (!current) {
        entry.owner = sprite.weak_from_this();
        entry.graphicsVersion = graphics.version();
        entry.bitmapVersions = bitmaps;
        entry.scale = scale;
        entry.texture = upload(paintGraphics(graphics, scale));
    }
    return touch(entry.texture);
}

void TextureCache::endFrame() {
    const auto stale = [&](const auto& item) { return frame_ - item.second.texture.lastDrawn > framesKept_; };
    std::erase_if(pictures_, stale);
    std::erase_if(labels_, stale);
    std::erase_if(sprites_, stale);
    ++frame_;
}

} // namespace plonkaro
