#include "PlayfieldGeometry.h"

#include "PhysicsUnits.h"
#include "art/DesignUnits.h"

namespace plonkaro {

namespace {
// The strip below the box, where the floor art shows, in stage pixels.
constexpr int kFloorStrip = 50;
// In design units: a tile's side, the ground's half-height, a wall's
// half-thickness and how far the right wall stands in from the stage edge.
constexpr float kTileSide = 100;
constexpr float kGroundHalfHeight = 115;
constexpr float kWallHalfThickness = 20;
constexpr float kRightWallInset = 5;
// The ceiling in pixels, whatever the scale: its centre and half-height.
constexpr float kCeilingCentre = 1;
constexpr float kCeilingHalfHeight = 2;
} // namespace

PlayfieldGeometry PlayfieldGeometry::forStage(int stageWidth, int stageHeight) {
    PlayfieldGeometry g;
    g.halfWidth = stageWidth / 2;
    g.height = stageHeight - kFloorStrip;
    g.scale = design::puzzleScale(stageWidth);
    const float W = static_cast<float>(g.halfWidth);
    const float H = static_cast<float>(g.height);
    const float s = static_cast<float>(g.scale);
    g.tileSide = kTileSide * s;
    g.left = 0;
    // The right wall's centre stands at 2·(W − inset), its face a half-thickness in.
    g.right = 2 * W - (2 * kRightWallInset + kWallHalfThickness) * s;
    g.ceiling = kCeilingCentre + kCeilingHalfHeight;
    g.floor = H - kGroundHalfHeight * s;
    return g;
}

// The 20·s in the half-widths of ground and ceiling is in metres: both
// reach far beyond the walls on either side.
std::array<PlayfieldGeometry::Box, 4> PlayfieldGeometry::walls() const {
    const float W = static_cast<float>(halfWidth);
    const float H = static_cast<float>(height);
    const float s = static_cast<float>(scale);
    const float m = physics::kPixelsPerMetre;
    return {{
        {1, H / m, 2 * (W / m) + kWallHalfThickness * s, kGroundHalfHeight * s / m},
        {W / m, kCeilingCentre / m, 2 * (W / m) + kWallHalfThickness * s, kCeilingHalfHeight / m},
        {-kWallHalfThickness * s / m, kCeilingCentre / m, kWallHalfThickness * s / m, 2 * H / m},
        {2 * (W - kRightWallInset * s) / m, kCeilingCentre / m, kWallHalfThickness * s / m, 2 * H / m},
    }};
}

} // namespace plonkaro
