#pragma once

#include "ContentRaster.h"
#include "KeptPictures.h"
#include "PaintWorkers.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plonkaro {

// Pictures and sprites to paint at once, on a few threads, before any of
// them is drawn: the content new in a frame, or the whole first frame,
// painted while the window and its renderer are still being made. Large
// pictures are painted in bands, so that the batch takes about as long as
// its slowest band rather than as all its pictures in turn. It needs no
// renderer; a TextureCache turns what it painted into textures.
class PaintBatch {
public:
    // text: the calling thread's engine; helpers get engines of their own.
    explicit PaintBatch(const TextEngine& text);
    ~PaintBatch();
    PaintBatch(PaintBatch&&) noexcept;
    PaintBatch& operator=(PaintBatch&&) noexcept;

    // Notes content to paint at a scale (output pixels per unit, already
    // fitted to the renderer); the same content twice is painted once.
    void addPicture(const PictureRef& picture, int frame, float scale);
    void addSprite(const Sprite& sprite, float scale);
    bool empty() const { return items_.empty(); }

    // Pictures kept from an earlier start are taken from keeper (when not
    // null) rather than painted, and those painted carry the key to keep
    // them under (keepAs): whoever takes them hands them to the keeper
    // when it suits (keepPainted).
    void keepPicturesIn(PictureKeeper* keeper) { keeper_ = keeper; }

    // Paints everything noted. The sprites' drawings must not change meanwhile.
    void paint();

    struct Painted {
        PictureRef picture; // a picture at `frame`, or
        int frame = 0;
        const Sprite* sprite = nullptr; // a sprite, as it was when painted
        std::weak_ptr<const Node> owner;
        std::uint64_t graphicsVersion = 0;
        std::uint64_t bitmapVersions = 0;
        float scale = 0;
        Raster raster;
        std::string keepAs; // painted for the keeper: its key there; else empty
    };
    // What paint() painted, handed over; the batch is empty afterwards.
    std::vector<Painted> take();

private:
    const TextEngine* text_;
    PictureKeeper* keeper_ = nullptr;
    std::vector<Painted> items_;
};

// Hands a picture painted for the keeper to it, once (keepAs is emptied).
void keepPainted(PictureKeeper& keeper, PaintBatch::Painted& painted);

// The bitmaps' versions summed, so that a sprite is painted again when one changes.
std::uint64_t bitmapVersions(const Graphics& graphics);

} // namespace plonkaro
