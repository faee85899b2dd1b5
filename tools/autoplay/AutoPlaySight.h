#pragma once

#include "platform/geometry/Geometry.h"
#include "views/PlayfieldGeometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace plonkaro {

class PuzzleView;

// One letter tile as the player sees it, in the pixels of the tile layer.
struct SeenTile {
    std::size_t position = 0; // word position the tile was made for
    char letter = 0;
    Vec2 centre;
    float rotation = 0; // degrees, as drawn
    float half = 0;     // half the side of its axis-aligned bounds

    float left() const { return centre.x - half; }
    float right() const { return centre.x + half; }
    float top() const { return centre.y - half; }
    float bottom() const { return centre.y + half; }
    // The square looks the same turned by 90 degrees: its tilt from the
    // nearest upright pose, in [-45, 45).
    float tilt() const;
};

// What is on the screen of a running puzzle: the tiles where they are
// drawn, the menu button the finger must not tap, and the mapping from
// the tile layer to the stage.
class Sight {
public:
    explicit Sight(PuzzleView& view);

    // Empty once the tiles are gone (the puzzle is solved).
    std::vector<SeenTile> tiles() const;
    // The tiles in left-to-right order of their centres, as letters.
    std::string readLeftToRight() const;
    Vec2 toStage(Vec2 layerPoint) const;
    // Where the menu button is drawn, on the stage.
    std::optional<Rect> menuButton() const;

private:
    PuzzleView& view_;
};

} // namespace plonkaro
