#include "TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plonkaro {

namespace {

// Textures larger than this are painted at a lower scale: a sprite blown
// up far beyond the screen must not ask for gigabytes.
constexpr int kLargestTextureSide = 4096;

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
                           bool spritePixels)
    : renderer_(renderer), text_(text), framesKept_(framesKept), spritePixels_(spritePixels) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) maxTextureSide_ = std::min(maxTextureSide_, info.max_texture_width);
        if (info.max_texture_height > 0) maxTextureSide_ = std::min(maxTextureSide_, info.max_texture_height);
    }
    maxTextureSide_ = std::min(maxTextureSide_, kLargestTextureSide);
}

float TextureCache::fit(const Rect& extent, float scale) const {
    const float room = static_cast<float>(maxTextureSide_ - 8);  // the transparent frame
    const float side = std::max(extent.w, extent.h) * scale;
    return side > room ? scale * room / side : scale;
}

NodeTexture TextureCache::upload(Raster raster, bool asPixels) {
    NodeTexture result;
    result.width = raster.pixels.width();
    result.height = raster.pixels.height();
    result.topLeft = raster.topLeft;
    result.pixelsPerUnit = raster.pixelsPerUnit;
    result.lastDrawn = frame_;
    if (result.width <= 0 || result.height <= 0) return result;
    if (asPixels) {
        ++created_;
        result.pixels = std::make_shared<const PixelBuffer>(std::move(raster.pixels));
        return result;
    }
    result.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           result.width, result.height));
    if (!result.texture) {
        std::fprintf(stderr, "plonkaro: cannot make a %dx%d texture: %s\n", result.width, result.height,
                     SDL_GetError());
        return result;
    }
    ++created_;
    SDL_UpdateTexture(result.texture.get(), nullptr, raster.pixels.data(), raster.pixels.pitch());
    SDL_SetTextureBlendMode(result.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(result.texture.get(), SDL_ScaleModeLinear);
    return result;
}

const NodeTexture* TextureCache::touch(NodeTexture& texture) {
    texture.lastDrawn = frame_;
    return texture.drawable() ? &texture : nullptr;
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
    if (label.text().empty() || !(label.fontSize() > 0) || !(scale > 0)) return nullptr;
    if (const auto extent = label.contentBounds()) scale = fit(*extent, scale);
    ScaledKey<LabelContent> key{{label.text(), label.fontSize(), label.bold(), label.align(), label.textWidth(),
                                 label.color().rgb},
                                scale};
    auto [it, added] = labels_.try_emplace(std::move(key));
    if (added) it->second = LabelEntry{upload(paintLabel(label, scale))};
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
        entry.texture = upload(paintGraphics(graphics, scale), spritePixels_);
    }
    return touch(entry.texture);
}

namespace {

// Pictures larger than this are painted in bands of about this many pixels,
// one band a task.
constexpr long kBandPixels = 160 * 1024;

} // namespace

void TextureCache::want(const Image& image, float scale) {
    const PictureRef& picture = image.picture();
    if (!picture || picture->width <= 0 || picture->height <= 0 || !(scale > 0)) return;
    scale = fit({0, 0, picture->width, picture->height}, scale);
    if (pictures_.count({{picture.get(), image.frame()}, scale})) return;
    for (const Wanted& w : wanted_) {
        if (w.image && w.image->picture() == picture && w.image->frame() == image.frame() && w.scale == scale) return;
    }
    wanted_.push_back(Wanted{&image, nullptr, scale, {}});
}

void TextureCache::want(const Sprite& sprite, float scale) {
    const Graphics& graphics = sprite.graphics();
    const auto extent = graphics.bounds();
    if (!extent || !(scale > 0)) return;
    scale = fit(*extent, scale);
    if (const auto found = sprites_.find(&sprite); found != sprites_.end()) {
        const SpriteEntry& entry = found->second;
        if (entry.owner.lock().get() == &sprite && entry.graphicsVersion == graphics.version() &&
            entry.bitmapVersions == bitmapVersions(graphics) && entry.scale == scale) {
            return;
        }
    }
    for (const Wanted& w : wanted_) {
        if (w.sprite == &sprite) return;
    }
    wanted_.push_back(Wanted{nullptr, &sprite, scale, {}});
}

void TextureCache::paintWanted() {
    if (wanted_.empty()) return;
    // Each task paints one band of rows of one picture, or one sprite.
    struct Task {
        std::size_t wanted;
        int top, bottom;
    };
    std::vector<Task> tasks;
    for (std::size_t i = 0; i < wanted_.size(); ++i) {
        Wanted& w = wanted_[i];
        if (!w.image) {
            tasks.push_back({i, 0, 0});
            continue;
        }
        w.raster = emptyPictureRaster(*w.image->picture(), w.scale);
        const int rows = w.raster.pixels.height();
        const long pixels = static_cast<long>(w.raster.pixels.width()) * rows;
        const int bands = static_cast<int>(std::clamp<long>(pixels / kBandPixels, 1, std::max(rows / 8, 1)));
        for (int b = 0; b < bands; ++b) tasks.push_back({i, rows * b / bands, rows * (b + 1) / bands});
    }
    if (!workers_ && tasks.size() > 1) workers_ = std::make_unique<PaintWorkers>(text_);
    const auto runAll = [&](const std::function<void(std::size_t, const TextEngine&)>& task) {
        if (workers_) {
            workers_->run(tasks.size(), task);
        } else {
            for (std::size_t t = 0; t < tasks.size(); ++t) task(t, text_);
        }
    };
    runAll([&](std::size_t t, const TextEngine& text) {
        Wanted& w = wanted_[tasks[t].wanted];
        if (w.image) {
            paintPictureRows(w.raster, *w.image->picture(), w.image->frame(), w.scale, text, tasks[t].top,
                             tasks[t].bottom);
        } else {
            w.raster = paintGraphics(w.sprite->graphics(), w.scale);
        }
    });
    // Bleeding reads the neighbouring rows, so it waits until every band is painted.
    runAll([&](std::size_t t, const TextEngine&) {
        Wanted& w = wanted_[tasks[t].wanted];
        if (w.image) finishPictureRows(w.raster, tasks[t].top, tasks[t].bottom);
    });

    for (Wanted& w : wanted_) {
        if (w.image) {
            const PictureRef& picture = w.image->picture();
            auto [it, added] = pictures_.try_emplace(ScaledKey<PictureContent>{{picture.get(), w.image->frame()}, w.scale});
            if (added) it->second = PictureEntry{picture, upload(std::move(w.raster))};
        } else {
            const Graphics& graphics = w.sprite->graphics();
            SpriteEntry& entry = sprites_[w.sprite];
            entry.owner = w.sprite->weak_from_this();
            entry.graphicsVersion = graphics.version();
            entry.bitmapVersions = bitmapVersions(graphics);
            entry.scale = w.scale;
            entry.texture = upload(std::move(w.raster), spritePixels_);
        }
    }
    wanted_.clear();
}

void TextureCache::endFrame() {
    const auto stale = [&](const auto& item) { return frame_ - item.second.texture.lastDrawn > framesKept_; };
    std::erase_if(pictures_, stale);
    std::erase_if(labels_, stale);
    std::erase_if(sprites_, stale);
    ++frame_;
}

} // namespace plonkaro
