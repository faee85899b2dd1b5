#pragma once

#include <ostream>

namespace plonkaro {

class Program;

// Plays the current puzzle as a patient player would, with the finger
// only: press, move, release, and frames passing between them. It reads
// only what the player sees: the tiles where they are drawn and their
// letters, the word, the calculating badge and whether the result is
// shown. The runner's `solve` command and the end-to-end tests use it.
class AutoPlayer {
public:
    // trace, when given, receives one line per decision and carry.
    explicit AutoPlayer(Program& program, std::ostream* trace = nullptr);

    // Plays until the result is shown (true) or until maxMs of clock time
    // have passed (false, with the finger lifted). False at once when the
    // top view is not a puzzle.
    bool solve(double maxMs);

private:
    Program& program_;
    std::ostream* trace_;
};

} // namespace plonkaro
