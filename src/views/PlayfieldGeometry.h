#pragma once

#include <array>

namespace plonkaro {

// The walled box of a puzzle for one stage size, worked out in one place:
// the playfield builds its walls from it, and whoever plans moves inside the
// box (the autoplayer, tests, the browser's planner through the dump) reads
// it from here instead of repeating the numbers. Lengths are pixels of the
// tile layer unless they say otherwise.
struct PlayfieldGeometry {
    // The puzzle view's sizes: half the stage width and the stage height
    // less the floor strip, both cut to whole pixels, and the scale factor
    // that turns design units into pixels.
    int halfWidth = 0;
    int height = 0;
    double scale = 0;

    float tileSide = 0; // a letter tile's side
    float left = 0;     // the left wall's inner face
    float right = 0;    // the right wall's inner face
    float ceiling = 0;  // the ceiling's lower face
    float floor = 0;    // the top of the ground

    // Where the tile layer's origin lies in the view.
    static constexpr float kLayerOffset = 10;

    // One static box: centre and half extents, in metres.
    struct Box {
        float centreX;
        float centreY;
        float halfWidth;
        float halfHeight;
    };
    // Ground, ceiling, left wall, right wall, in the order they are made.
    std::array<Box, 4> walls() const;

    static PlayfieldGeometry forStage(int stageWidth, int stageHeight);
};

} // namespace plonkaro
