#pragma once

#include "platform/display/Image.h"

#include <memory>

namespace plonkaro {

class userData;

// The soft shadow under the tile the finger holds, which makes it look
// lifted off the others: a picture in the tile layer just below the held
// tile's sprite, turned with it and cast a little to the lower right, as by
// a light from the upper left. Only the picture changes: the tile's body
// and sprite stay as they are.
class HeldTileShadow : public Image {
public:
    // scale: the view's scale factor, which sizes the picture as the tiles.
    HeldTileShadow(PictureRef picture, float scale);

    // Puts the shadow under a tile sprite, in the sprite's layer, or takes
    // it away (null).
    void fallUnder(const std::shared_ptr<userData>& tile);
    const userData* tile() const { return tile_.get(); }
    // Moves with the tile, after each frame.
    void follow();
    Affine drawnTransform(double leadMs) const override;

private:
    float offsetX() const;
    float offsetY() const;

    std::shared_ptr<userData> tile_;
};

} // namespace plonkaro
