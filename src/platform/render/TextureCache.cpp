/*
 * Paints pictures, labels and sprites into textures (sprites into plain pixels if so asked), hands
 * them out on demand and decides how long each one lives. A frame goes from beginFrame() through
 * optional want() calls and paintWanted() to picture(), label() and sprite(), then endFrame();
 * setOutputSize() belongs before them, since it bounds the scales they use. Whether painted on
 * demand or in a batch, a raster reaches its entry through upload(). Each draw stamps the entry
 * with the frame number and output scale, and endFrame() ages entries by those stamps.
 */
#include "TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plonkaro {

namespace {

// Nor may a texture be more than this many times the stage's area in the
// output, on either axis: what lies further out is never seen at once. (A
// picture may overflow the stage a little by design, as the menu's
// background does, and keeps its sharpness.)
constexpr float kOutputsPerTexture = 2;
// The transparent frame and rounding of a raster.
constexpr float kFrameRoom = 8;

// Once this much memory of rasters and textures has been let go, the
// allocator is asked to give the free pages among what it still holds back
// to the system. It keeps them otherwise: the first frame of a view paints
// megabytes of rasters that are freed as they are uploaded, and textures
// dropped later leave holes among those kept, resident all the same. The
// next burst of painting takes the pages again as it needs them.
constexpr std::size_t kLetGoWorthReturning = 2 << 20;

// Does nothing without glibc, where malloc_trim does not exist.
void returnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Four bytes a pixel, as in RGBA. An entry whose texture could not be made counts as nothing even
// though its width and height are set. A 1024x512 texture is 2097152 bytes, which alone reaches
// kLetGoWorthReturning.
std::size_t bytesOf(const NodeTexture& t) {
    return t.drawable() ? static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4 : 0;
}

} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, const TextEngine& text, std::uint64_t framesKept, bool spritePixels)
    : renderer_(renderer), text_(text), framesKept_(framesKept), spritePixels_(spritePixels), wanted_(text) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // Textures live in main memory here, where a plain copy is cheaper than a blend.
        findsOpaqueBlocks_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // SDL reports 0 where the renderer states no limit, and the default then stands. The
        // smaller of the two axes bounds both.
        if (info.max_texture_width > 0) maxTextureSide_ = std::min(maxTextureSide_, info.max_texture_width);
        if (info.max_texture_height > 0) maxTextureSide_ = std::min(maxTextureSide_, info.max_texture_height);
    }
    maxTextureSide_ = std::min(maxTextureSide_, kLargestTextureSide);
}

void TextureCache::setOutputSize(float width, float height) {
    outputWidth_ = width;
    outputHeight_ = height;
}

// Before setOutputSize() the output is 0 and the renderer's limit alone counts. An output 1280
// wide allows 2560 pixels, if the renderer takes that many.
float TextureCache::largestSide(float output) const {
    const float side = static_cast<float>(maxTextureSide_);
    return output > 0 ? std::min(side, std::floor(kOutputsPerTexture * output)) : side;
}

// Both axes share one scale, so the axis that overflows more decides. With an output 1280 wide,
// 1000 units at scale 4 would take 4000 pixels; the room is 2560 - 8 = 2552, so the scale becomes
// 2.552. A scale that fits comes back unchanged, bit for bit, which matters because it is compared
// exactly in the keys.
float TextureCache::fit(const Rect& extent, float scale) const {
    auto room = [&](float output) { return largestSide(output) - kFrameRoom; };
    const float wide = extent.w * scale, tall = extent.h * scale;
    float fitted = scale;
    if (wide > room(outputWidth_)) fitted = std::min(fitted, scale * room(outputWidth_) / wide);
    if (tall > room(outputHeight_)) fitted = std::min(fitted, scale * room(outputHeight_) / tall);
    return fitted;
}

namespace {

// Smaller opaque blocks are not worth the extra draws round them.
constexpr long kLeastOpaquePixels = 64 * 64;

// x1 is exclusive; the fourth byte of each pixel is its alpha.
bool opaqueRow(const PixelBuffer& pixels, int y, int x0, int x1) {
    const std::uint8_t* p = pixels.at(x0, y);
    for (int x = x0; x < x1; ++x, p += 4) {
        if (p[3] != 255) return false;
    }
    return true;
}

bool opaqueColumn(const PixelBuffer& pixels, int x, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        if (pixels.at(x, y)[3] != 255) return false;
    }
    return true;
}

// A large block of opaque pixels through the middle: the opaque run along
// the middle row grown up and down as far as it stays opaque, or the run
// down the middle column grown sideways, whichever covers more.
PixelArea opaqueBlock(const PixelBuffer& pixels) {
    const int w = pixels.width(), h = pixels.height();
    if (static_cast<long>(w) * h < kLeastOpaquePixels) return {};
    const int cx = w / 2, cy = h / 2;
    // Growth starts from the middle pixel, so a raster that is see-through there has no block,
    // whatever surrounds it.
    if (pixels.at(cx, cy)[3] != 255) return {};
    int left = cx, right = cx + 1, top = cy, bottom = cy + 1;
    while (left > 0 && pixels.at(left - 1, cy)[3] == 255) --left;
    while (right < w && pixels.at(right, cy)[3] == 255) ++right;
    // Whole rows are added only while opaque over the full run, which keeps the block a rectangle.
    // A 100x100 raster with a transparent frame one pixel wide gives 98x98 here.
    int rowsTop = cy, rowsBottom = cy + 1;
    while (rowsTop > 0 && opaqueRow(pixels, rowsTop - 1, left, right)) --rowsTop;
    while (rowsBottom < h && opaqueRow(pixels, rowsBottom, left, right)) ++rowsBottom;
    const PixelArea wide{left, rowsTop, right - left, rowsBottom - rowsTop};

    while (top > 0 && pixels.at(cx, top - 1)[3] == 255) --top;
    while (bottom < h && pixels.at(cx, bottom)[3] == 255) ++bottom;
    int colsLeft = cx, colsRight = cx + 1;
    while (colsLeft > 0 && opaqueColumn(pixels, colsLeft - 1, top, bottom)) --colsLeft;
    while (colsRight < w && opaqueColumn(pixels, colsRight, top, bottom)) ++colsRight;
    const PixelArea tall{colsLeft, top, colsRight - colsLeft, bottom - top};

    const PixelArea& best = static_cast<long>(wide.w) * wide.h >= static_cast<long>(tall.w) * tall.h ? wide : tall;
    return static_cast<long>(best.w) * best.h >= kLeastOpaquePixels ? best : PixelArea{};
}

} // namespace

// Size, position and scale are filled in before anything can fail, so an empty or failed result is
// still a valid entry, just not drawable, and touch() answers null for it.
NodeTexture TextureCache::upload(Raster raster, bool asPixels, PixelBuffer* keep) {
    NodeTexture result;
    result.width = raster.pixels.width();
    result.height = raster.pixels.height();
    result.topLeft = raster.topLeft;
    result.pixelsPerUnit = raster.pixelsPerUnit;
    result.unitsAcross = raster.unitsAcross;
    // Counts as drawn now, so a texture adopted ahead of its first draw is not taken for an old
    // one.
    result.lastDrawn = frame_;
    if (result.width <= 0 || result.height <= 0) return result;
    if (asPixels) {
        ++created_;
        result.pixels = std::make_shared<const PixelBuffer>(std::move(raster.pixels));
        return result;
    }
    // RGBA32 names the byte order R, G, B, A on any endianness, matching the raster's layout.
    result.texture.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, result.width, result.height));
    if (!result.texture) {
        std::fprintf(stderr, "plonkaro: cannot make a %dx%d texture: %s\n", result.width, result.height,
                     SDL_GetError());
        return result;
    }
    ++created_;
    largest_.width = std::max(largest_.width, result.width);
    largest_.height = std::max(largest_.height, result.height);
    // Both this search and the copy into the texture read the raster, so they must come before its
    // pixels are moved to keep.
    if (findsOpaqueBlocks_) result.opaque = opaqueBlock(raster.pixels);
    SDL_UpdateTexture(result.texture.get(), nullptr, raster.pixels.data(), raster.pixels.pitch());
    if (keep) {
        *keep = std::move(raster.pixels);
    } else {
        bytesLetGo_ += bytesOf(result); // the raster, freed on return
    }
    SDL_SetTextureBlendMode(result.texture.get(), SDL_BLENDMODE_BLEND);
    // Set for each texture, since SDL otherwise takes the mode from its global scale quality hint,
    // which is nearest by default.
    SDL_SetTextureScaleMode(result.texture.get(), SDL_ScaleModeLinear);
    return result;
}

// The pointer returned leads into a map node, which stays put as other entries come and go; it
// holds until endFrame() drops the entry.
const NodeTexture* TextureCache::touch(NodeTexture& texture, bool atRest) {
    texture.lastDrawn = frame_;
    texture.drawnAtRest = atRest;
    texture.drawnForOutput = outputScale_;
    ++texture.framesDrawn;
    return texture.drawable() ? &texture : nullptr;
}

const NodeTexture* TextureCache::picture(const Image& image, float scale, bool atRest) {
    const PictureRef& picture = image.picture();
    // Written as !(scale > 0) so that NaN is turned away too; as a map key it would break the
    // ordering.
    if (!picture || picture->width <= 0 || picture->height <= 0 || !(scale > 0)) return nullptr;
    // Capped before the key is made, as want() does, so that both look for the same entry.
    scale = fit({0, 0, picture->width, picture->height}, scale);
    const ScaledKey<PictureContent> key{{picture.get(), image.frame()}, scale};
    auto [it, added] = pictures_.try_emplace(key);
    if (added) {
        // Only pictures at rest are kept: an animation's steps are seen once.
        PictureKeeper* keeper = atRest ? keeper_ : nullptr;
        Raster raster = emptyPictureRaster(*picture, scale, /*transparent=*/!keeper);
        const std::string kept = keeper ? keptPictureKey(*picture, image.frame(), scale, raster.pixels) : std::string();
        const bool restored = keeper && restoreKeptPicture(*keeper, kept, raster.pixels);
        if (!restored) {
            const int rows = raster.pixels.height();
            paintPictureRows(raster, *picture, image.frame(), scale, text_, 0, rows);
            finishPictureRows(raster, 0, rows);
        }
        // A restored picture gets an empty key, so it is not handed back to the keeper it just
        // came from.
        setPicture(it->second, picture, std::move(raster), restored ? std::string() : kept);
    }
    return touch(it->second.texture, atRest);
}

const NodeTexture* TextureCache::label(const Label& label, float scale, bool atRest) {
    const std::string& text = label.shownText();
    if (text.empty() || !(label.fontSize() > 0) || !(scale > 0)) return nullptr;
    // The texture holds the text, not the label's whole box.
    const TextMetrics shown = label.metrics();
    scale = fit({0, 0, shown.width, shown.lineHeight * static_cast<float>(shown.lines)}, scale);
    // Holds what the label's look depends on, colour included as it is painted in, so labels that
    // look alike share one texture.
    ScaledKey<LabelContent> key{
        {text, label.fontSize(), label.bold(), label.align(), label.textWidth(), label.color().rgb}, scale};
    auto [it, added] = labels_.try_emplace(std::move(key));
    const PixelSize largest{static_cast<int>(largestSide(outputWidth_)), static_cast<int>(largestSide(outputHeight_))};
    if (added) it->second = LabelEntry{upload(paintLabel(label, scale, largest))};
    return touch(it->second.texture, atRest);
}

const NodeTexture* TextureCache::sprite(const Sprite& sprite, float scale) {
    const Graphics& graphics = sprite.graphics();
    const auto extent = graphics.bounds();
    if (!extent || !(scale > 0)) return nullptr;
    scale = fit(*extent, scale);
    const std::uint64_t bitmaps = bitmapVersions(graphics);
    SpriteEntry& entry = sprites_[&sprite];
    // A new entry has an empty owner, so it fails this test and is painted. The versions catch a
    // redrawn sprite or a changed bitmap fill.
    const bool current = entry.owner.lock().get() == &sprite && entry.graphicsVersion == graphics.version() &&
                         entry.bitmapVersions == bitmaps && entry.scale == scale;
    if (!current) {
        entry.owner = sprite.weak_from_this();
        entry.graphicsVersion = graphics.version();
        entry.bitmapVersions = bitmaps;
        entry.scale = scale;
        // The old texture is counted before the assignment destroys it.
        bytesLetGo_ += bytesOf(entry.texture);
        entry.texture = upload(paintGraphics(graphics, scale), spritePixels_);
    }
    return touch(entry.texture);
}

// Goes by the longer side alone and knows nothing of the output, unlike fit(). At the default
// limit the room is 4088, so 1000x500 units at scale 8 (8000 pixels) come down to 4.088.
float fitScale(const Rect& extent, float scale, int maxTextureSide) {
    const float room = static_cast<float>(maxTextureSide - 8); // the transparent frame
    const float side = std::max(extent.w, extent.h) * scale;
    return side > room ? scale * room / side : scale;
}

void TextureCache::want(const Image& image, float scale) {
    const PictureRef& picture = image.picture();
    if (!picture || picture->width <= 0 || picture->height <= 0 || !(scale > 0)) return;
    scale = fit({0, 0, picture->width, picture->height}, scale);
    if (pictures_.count({{picture.get(), image.frame()}, scale})) return;
    wanted_.addPicture(picture, image.frame(), scale);
}

void TextureCache::want(const Sprite& sprite, float scale) {
    const Graphics& graphics = sprite.graphics();
    const auto extent = graphics.bounds();
    if (!extent || !(scale > 0)) return;
    scale = fit(*extent, scale);
    // Uses find() rather than [], so that asking leaves no empty entry behind.
    if (const auto found = sprites_.find(&sprite); found != sprites_.end()) {
        const SpriteEntry& entry = found->second;
        if (entry.owner.lock().get() == &sprite && entry.graphicsVersion == graphics.version() &&
            entry.bitmapVersions == bitmapVersions(graphics) && entry.scale == scale) {
            return;
        }
    }
    wanted_.addSprite(sprite, scale);
}

// Only the painting is spread over threads; the SDL calls happen in adopt(), on the caller's
// thread.
void TextureCache::paintWanted() {
    if (wanted_.empty()) return;
    wanted_.paint();
    adopt(wanted_.take());
}

void TextureCache::adopt(std::vector<PaintBatch::Painted> painted) {
    for (PaintBatch::Painted& p : painted) {
        if (p.picture) {
            auto [it, added] = pictures_.try_emplace(ScaledKey<PictureContent>{{p.picture.get(), p.frame}, p.scale});
            // An entry already there wins, and the raster is discarded.
            if (added) setPicture(it->second, p.picture, std::move(p.raster), std::move(p.keepAs));
            continue;
        }
        const auto owner = p.owner.lock();
        // The address is compared, never followed: once the sprite is gone lock() gives null.
        if (owner.get() != p.sprite) continue; // gone meanwhile
        SpriteEntry& entry = sprites_[p.sprite];
        entry.owner = p.owner;
        // The versions the batch recorded, not the sprite's present ones, so that sprite() paints
        // again if the drawing has changed since.
        entry.graphicsVersion = p.graphicsVersion;
        entry.bitmapVersions = p.bitmapVersions;
        entry.scale = p.scale;
        bytesLetGo_ += bytesOf(entry.texture);
        entry.texture = upload(std::move(p.raster), spritePixels_);
    }
}

// Textures for another output size go after kFramesKeptForOtherSize undrawn frames, the rest after
// framesKept_. Spared from the latter are those last drawn at rest, at this size and at least
// kFramesShownToKeep times; they then compete for the keptAtRest places.
template <class Map>
void TextureCache::dropUndrawn(Map& map, std::size_t keptAtRest) {
    std::vector<typename Map::iterator> resting; // undrawn long, but shown at rest at this size
    for (auto it = map.begin(); it != map.end();) {
        const NodeTexture& t = it->second.texture;
        const std::uint64_t undrawn = frame_ - t.lastDrawn;
        const bool thisSize = t.drawnForOutput == outputScale_;
        if ((!thisSize && undrawn > kFramesKeptForOtherSize) ||
            (undrawn > framesKept_ &&
             !(keptAtRest > 0 && thisSize && t.drawnAtRest && t.framesDrawn >= kFramesShownToKeep))) {
            bytesLetGo_ += bytesOf(t);
            it = map.erase(it);
        } else {
            // Erasing from a map leaves iterators to other entries valid, so these can be
            // collected during the walk.
            if (undrawn > framesKept_) resting.push_back(it);
            ++it;
        }
    }
    if (resting.size() <= keptAtRest) return;
    // Most recently drawn first, so the tail is what goes: of 50 resting pictures with 48 places,
    // the two longest undrawn.
    std::sort(resting.begin(), resting.end(),
              [](const auto& a, const auto& b) { return a->second.texture.lastDrawn > b->second.texture.lastDrawn; });
    for (std::size_t i = keptAtRest; i < resting.size(); ++i) {
        bytesLetGo_ += bytesOf(resting[i]->second.texture);
        map.erase(resting[i]);
    }
}

void TextureCache::setPicture(PictureEntry& entry, PictureRef picture, Raster raster, std::string keepAs) {
    // Stored even if the upload fails, since the key's address must stay taken while the entry
    // exists.
    entry.picture = std::move(picture);
    if (keepAs.empty() || !keeper_ || !keeper_->keeping()) {
        entry.texture = upload(std::move(raster));
        return;
    }
    LaterKeep& later = laterKeeps_.emplace_back(LaterKeep{std::move(keepAs), PixelBuffer()});
    // upload() fills later.pixels only once the texture is made, and does not count those bytes;
    // handPicturesToKeeper() does so when it frees them.
    entry.texture = upload(std::move(raster), false, &later.pixels);
    if (later.pixels.width() == 0) laterKeeps_.pop_back(); // nothing uploaded, nothing to keep
}

// Needs a keeper, which endFrame() checks. Closing comes last, after the held pictures are handed
// over.
void TextureCache::handPicturesToKeeper() {
    for (LaterKeep& later : laterKeeps_) {
        keepPicture(*keeper_, later.key, later.pixels);
        bytesLetGo_ += static_cast<std::size_t>(later.pixels.pitch()) * static_cast<std::size_t>(later.pixels.height());
    }
    laterKeeps_.clear();
    laterKeeps_.shrink_to_fit();
    keeper_->close();
}

void TextureCache::endFrame() {
    // At the end of the second frame: the first is on the screen by now.
    if (++framesEnded_ == 2 && keeper_) handPicturesToKeeper();
    dropUndrawn(pictures_, kPicturesKeptAtRest);
    dropUndrawn(labels_, kLabelsKeptAtRest);
    // Sprites go by framesKept_ alone, as each has a single entry that is repainted when its scale
    // changes.
    std::erase_if(sprites_, [&](const auto& item) {
        const bool undrawn = frame_ - item.second.texture.lastDrawn > framesKept_;
        if (undrawn) bytesLetGo_ += bytesOf(item.second.texture);
        return undrawn;
    });
    if (bytesLetGo_ >= kLetGoWorthReturning) {
        returnFreePages();
        bytesLetGo_ = 0;
    }
    // Advanced last, so that the ages above are measured from the frame just drawn, whose textures
    // have age 0.
    ++frame_;
}

} // namespace plonkaro
