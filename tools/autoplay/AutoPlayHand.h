#pragma once

#include "AutoPlaySight.h"

#include <cstddef>
#include <optional>
#include <ostream>

namespace plonkaro {

class Program;
class PuzzleView;

// The player's one finger and the passing of frames: presses, glides and
// releases on the stage, one pointer move per frame, watching the tiles
// as they are drawn. Every wait ends early when the result is shown, when
// the puzzle view is gone, or when the clock reaches the deadline.
class Hand {
public:
    Hand(Program& program, PuzzleView& view, double deadlineMs, std::ostream* trace);
    Hand(const Hand&) = delete;
    Hand& operator=(const Hand&) = delete;

    enum class Carry {
        Placed,      // the tile was set down at its target and let go
        Missed,      // the finger did not take the tile, or lost it
        Interrupted, // the result came, the view went, or time ran out
    };

    // Takes the tile of a word position, lifts it over the others, carries
    // it above targetX and sets it down with its lower edge on surfaceY.
    Carry carry(std::size_t position, float targetX, float surfaceY);

    // Lets one frame pass with the finger where it is; false when the
    // puzzle can no longer be played (result shown, view gone, deadline).
    bool frame();
    // Lets frames pass until no tile visibly moves, at most maxFrames.
    bool waitForCalm(int maxFrames);
    // Lifts the finger if it is down.
    void release();
    // A tap on the playfield beside the tiles, which closes the menu.
    void tapAside();

    bool resultShown() const;
    bool expired() const;
    const Sight& sight() const { return sight_; }
    const PlayfieldGeometry& field() const { return field_; }

private:
    // Moves the finger to a tile layer point over the given time with a
    // smooth start and stop; false when the puzzle ended meanwhile.
    bool glide(Vec2 to, double ms);
    bool press(Vec2 layerPoint);
    void moveFinger(Vec2 layerPoint);
    // The tile of a word position as now drawn.
    SeenTile tile(std::size_t position) const;
    bool viewStillActive() const;
    struct Grip {
        Vec2 point;  // tile layer pixels
        float depth; // how far above the tile's centre, pixels
    };
    std::optional<Grip> chooseGrip(const SeenTile& tile) const;
    bool underMenuButton(Vec2 layerPoint) const;
    // Whether the finger still holds the tile it took at `grip`.
    bool holds(const SeenTile& taken, Vec2 grip) const;
    // A tile whose top lies under the menu button cannot be gripped above
    // its centre: pull it out sideways instead.
    Carry nudgeFromUnderButton(const SeenTile& tile);
    // The height of the tile's lower edge at which the finger lets go: just
    // above the surface, or above whatever stands beside it on the way down.
    float releaseHeight(std::size_t position, float targetX, float surfaceY, float slant) const;
    // Lets frames pass until the held tile hangs still, at most maxFrames;
    // false when the puzzle ended meanwhile.
    bool waitForStillness(std::size_t position, int maxFrames);
    // Moves the finger sideways, frame by frame, until the held tile stands
    // still with its centre over targetX, at most maxFrames; false when the
    // puzzle ended meanwhile.
    bool steer(std::size_t position, float targetX, int maxFrames);
    void log(const char* what, std::size_t position) const;

    Program& program_;
    PuzzleView& view_;
    Sight sight_;
    PlayfieldGeometry field_;
    double deadline_;
    std::ostream* trace_;
    Vec2 finger_{}; // tile layer pixels
};

} // namespace plonkaro
