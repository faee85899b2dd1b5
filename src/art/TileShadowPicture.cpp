#include "ArtCatalogue.h"
#include "Shapes.h"

namespace plonkaro::art {
namespace {

// The shadow a lifted tile casts on what lies under it: the tile's square,
// 100 units a side, blurred over kBlur units on every side. Painted as
// stacked rounded squares of a faint dark brown, each a little smaller
// than the last, so that it is densest under the tile and fades out
// softly beyond its edges.
constexpr float kSide = 100;
constexpr float kBlur = 18;
constexpr float kSize = kSide + 2 * kBlur;
constexpr int kLayers = 24;
constexpr float kLayerAlpha = 0.045f;

void paintShadow(Canvas& canvas) {
    for (int i = 0; i < kLayers; ++i) {
        const float inset = 2 * kBlur * static_cast<float>(i) / kLayers;
        const float side = kSize - 2 * inset;
        const float radius = kBlur - inset / 2 + 4;
        canvas.fill(toPath(roundedRectPoints({inset, inset, side, side}, radius)), Paint::solid(0x1E1208, kLayerAlpha));
    }
}

} // namespace

PictureList shadowPictures() {
    Picture shadow = still("heldTileShadow", kSize, kSize, paintShadow);
    // Centred on its origin, as a tile sprite is.
    shadow.originX = kSize / 2;
    shadow.originY = kSize / 2;
    return {std::move(shadow)};
}

} // namespace plonkaro::art
