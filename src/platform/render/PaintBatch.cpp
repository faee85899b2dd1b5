/*
 * Gathers pictures and sprites as items and fills each item's raster in a single paint, after
 * which the caller takes the items away. Content is added first, then painted, then taken; a
 * keeper has to be set before painting to have any effect. Painting turns the items into a flat
 * list of tasks and runs that list twice, first for the pixels and then for the frames of the
 * pictures.
 */
#include "PaintBatch.h"

#include <algorithm>

namespace plonkaro {

namespace {

// Pictures larger than this are painted in bands of about this many pixels,
// one band a task.
constexpr long kBandPixels = 160 * 1024;

} // namespace

std::uint64_t bitmapVersions(const Graphics& graphics) {
    std::uint64_t sum = 0;
    for (const Graphics::Shape& shape : graphics.shapes()) {
        if (const auto* polygon = std::get_if<Graphics::Polygon>(&shape)) {
            // One is added for each bitmap so that one at version 0 still changes the sum.
            if (polygon->fillBitmap) sum += polygon->fillBitmap->version() + 1;
        }
    }
    return sum;
}

PaintBatch::PaintBatch(const TextEngine& text) : text_(&text) {}
PaintBatch::~PaintBatch() = default;
PaintBatch::PaintBatch(PaintBatch&&) noexcept = default;
PaintBatch& PaintBatch::operator=(PaintBatch&&) noexcept = default;

void PaintBatch::addPicture(const PictureRef& picture, int frame, float scale) {
    for (const Painted& item : items_) {
        // The scale is part of the match: one picture wanted at two scales becomes two items.
        if (item.picture == picture && item.frame == frame && item.scale == scale) return;
    }
    Painted item;
    item.picture = picture;
    item.frame = frame;
    item.scale = scale;
    items_.push_back(std::move(item));
}

void PaintBatch::addSprite(const Sprite& sprite, float scale) {
    for (const Painted& item : items_) {
        // A sprite is matched by its address alone, so the scale it was first added at stands.
        if (item.sprite == &sprite) return;
    }
    Painted item;
    item.sprite = &sprite;
    // Does not keep the sprite alive, but lets a later holder find out whether the node behind the
    // bare pointer still exists.
    item.owner = sprite.weak_from_this();
    item.graphicsVersion = sprite.graphics().version();
    item.bitmapVersions = bitmapVersions(sprite.graphics());
    item.scale = scale;
    items_.push_back(std::move(item));
}

void PaintBatch::paint() {
    // Each task paints one band of rows of one picture, or one sprite.
    struct Task {
        std::size_t item;
        int top, bottom;
    };
    std::vector<Task> tasks;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Painted& item = items_[i];
        if (!item.picture) {
            tasks.push_back({i, 0, 0});
            continue;
        }
        item.raster = emptyPictureRaster(*item.picture, item.scale, /*transparent=*/!keeper_);
        if (keeper_) {
            std::string key = keptPictureKey(*item.picture, item.frame, item.scale, item.raster.pixels);
            // A restored picture gets no task, and its keepAs stays empty, so it is not handed
            // back to the keeper.
            if (restoreKeptPicture(*keeper_, key, item.raster.pixels)) continue;
            item.keepAs = std::move(key);
        }
        const int rows = item.raster.pixels.height();
        const long pixels = static_cast<long>(item.raster.pixels.width()) * rows;
        // A picture of 1024 by 800 has 819200 pixels, which makes 5 bands of 160 rows. The upper
        // limit keeps bands at 8 rows or more, except that a lower picture is one band.
        const int bands = static_cast<int>(std::clamp<long>(pixels / kBandPixels, 1, std::max(rows / 8, 1)));
        // Each band starts where the one before ends, and rounding loses no row: 100 rows in 3
        // bands give 0-33, 33-66 and 66-100.
        for (int b = 0; b < bands; ++b) tasks.push_back({i, rows * b / bands, rows * (b + 1) / bands});
    }
    if (tasks.empty()) return;
    // Helpers only for a batch of several tasks, and only while it paints:
    // their fonts and glyph caches are not kept between batches.
    std::unique_ptr<PaintWorkers> workers;
    if (tasks.size() > 1) workers = std::make_unique<PaintWorkers>(*text_);
    const auto runAll = [&](const std::function<void(std::size_t, const TextEngine&)>& task) {
        if (workers) {
            workers->run(tasks.size(), task);
        } else {
            for (std::size_t t = 0; t < tasks.size(); ++t) task(t, *text_);
        }
    };
    runAll([&](std::size_t t, const TextEngine& text) {
        Painted& item = items_[tasks[t].item];
        if (item.picture) {
            paintPictureRows(item.raster, *item.picture, item.frame, item.scale, text, tasks[t].top, tasks[t].bottom);
        } else {
            item.raster = paintGraphics(item.sprite->graphics(), item.scale);
        }
    });
    // Bleeding reads the neighbouring rows, so it waits until every band is painted.
    runAll([&](std::size_t t, const TextEngine&) {
        Painted& item = items_[tasks[t].item];
        if (item.picture) finishPictureRows(item.raster, tasks[t].top, tasks[t].bottom);
    });
}

void keepPainted(PictureKeeper& keeper, PaintBatch::Painted& painted) {
    // Empty for sprites, for restored pictures and for a batch painted without a keeper.
    if (painted.keepAs.empty()) return;
    keepPicture(keeper, painted.keepAs, painted.raster.pixels);
    painted.keepAs.clear();
}

std::vector<PaintBatch::Painted> PaintBatch::take() {
    std::vector<Painted> out;
    out.swap(items_);
    return out;
}

} // namespace plonkaro
