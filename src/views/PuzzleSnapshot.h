#pragma once

#include "PlayfieldGeometry.h"
#include "userData.h"
#include "platform/geometry/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plonkaro {

class Label;
class Node;

// What a running puzzle shows, read at one moment: for the dump, the
// autoplayer, the runner and the tests, which read the puzzle through this
// and nothing else. The puzzle view fills it; the pointers in it are the
// view's own nodes, valid while the view lives and read-only.
struct PuzzleSnapshot {
    struct Tile {
        std::string letter;
        Vec2 centre;        // its body's centre, on the stage
        double angle = 0;   // its body's turn, degrees
        bool awake = false; // its body moves
        const userData* sprite = nullptr;
    };
    struct Result {
        std::string text;
        int stars = 0;
        bool record = false;
    };

    std::string word;
    std::string reading; // the letters left to right, as the last frame read them
    // One per word position until the puzzle is solved, then none.
    std::vector<Tile> tiles;
    std::optional<std::size_t> held; // the word position of the held tile
    std::optional<Vec2> grip;        // where the finger's joint holds it, on the stage
    const Node* heldShadow = nullptr;
    bool fingerDown = false;

    // The box for the stage's size, and where the tile layer's origin lies
    // on the stage.
    PlayfieldGeometry geometry;
    Vec2 layerOrigin;

    int zeit = 0;
    bool frameLoop = false;    // the frame loop runs
    bool badge = false;        // the calculating badge shows
    bool successTimer = false; // the success timer runs
    bool worldAlive = false;   // the physics world still exists
    std::optional<Result> result;
    bool resultButtons = false;
    bool callout = false; // the in-puzzle menu is open
    bool notice = false;  // the completion notice shows
    // The labels shown, by name.
    std::vector<std::pair<std::string, const Label*>> labels;
};

} // namespace plonkaro
