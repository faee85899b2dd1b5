/*
 * Keeps a shadow picture directly beneath one tile: fallUnder attaches it to the tile's layer,
 * follow copies the tile's position and rotation, and drawnTransform works from the pose the tile
 * is drawn at.
 */
#include "HeldTileShadow.h"

#include "userData.h"

namespace plonkaro {

namespace {
// How far the shadow falls from the tile, in design units (a tile is 100).
constexpr float kCastRight = 7;
constexpr float kCastDown = 11;
} // namespace

HeldTileShadow::HeldTileShadow(PictureRef picture, float scale) : Image(std::move(picture)) {
    name = "heldTileShadow";
    setScale(scale);
    mouseEnabled = false;
}

float HeldTileShadow::offsetX() const { return kCastRight * scaleX; }
float HeldTileShadow::offsetY() const { return kCastDown * scaleY; }

void HeldTileShadow::fallUnder(const std::shared_ptr<userData>& tile) {
    if (tile == tile_) return;
    removeFromParent();
    tile_ = tile;
    if (!tile_ || !tile_->parent()) return;
    Node& layer = *tile_->parent();
    // Inserted at the tile's own index, the shadow moves the tile one place up and so lies beneath
    // it.
    layer.addChildAt(shared_from_this(), layer.childIndex(*tile_));
    follow();
}

void HeldTileShadow::follow() {
    if (!tile_) return;
    // The offset is not turned with the tile, so the shadow falls to the same side at every
    // rotation.
    setPosition(tile_->x + offsetX(), tile_->y + offsetY());
    rotation = tile_->rotation;
}

Affine HeldTileShadow::drawnTransform(double leadMs) const {
    if (!tile_) return localTransform();
    const userData::Pose p = tile_->drawnPose(leadMs);
    return Affine::compose(p.x + offsetX(), p.y + offsetY(), scaleX, scaleY, p.rotation);
}

} // namespace plonkaro
