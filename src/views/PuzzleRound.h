#pragma once

#include "platform/runtime/Scheduler.h"
#include "platform/runtime/Signal.h"

#include <box2d/box2d.h>

#include <string>
#include <vector>

namespace plonkaro {

// One round of a puzzle: its word, the stopwatch that counts its seconds,
// and the solve test that reads the tiles left to right. It knows nothing
// of the screen: the puzzle view shows what the test finds.
class PuzzleRound : public Receiver {
public:
    explicit PuzzleRound(Scheduler& scheduler);

    // Takes the word the picker chose, in lowercase, and splits it.
    void takeWord(const std::string& word);
    const std::string& word() const { return my_str; }
    const std::vector<std::string>& letters() const { return my_array; }

    // The stopwatch: a tick a second from start until stop; zeit counts them.
    Timer& stopwatch() { return stoppuhr; }
    void startStopwatch();
    void stopStopwatch() { stoppuhr.stop(); }
    void stoppuhrfunction();
    int seconds() const { return zeit; }

    enum class Floor {
        NotSpelled, // the letters do not read as the word, or the finger is down
        Moving,     // they do, but some tile is awake
        AtRest,     // they do and every tile sleeps
    };
    // The solve test: reads the tiles' letters by their bodies' horizontal
    // positions from left to right, as the frame finds them.
    Floor checkCleanFloor(const std::vector<std::string>& tileLetters, const std::vector<b2Body*>& tileBodies,
                          bool fingerDown);
    // The letters left to right, as the last solve test read them.
    const std::string& reading() const { return b; }

private:
    std::string my_str;
    std::vector<std::string> my_array;
    int wortLaenge = 0;

    Timer stoppuhr;
    int zeit = 0;

    struct SortEntry {
        std::string Buchstabe;
        double Position;
    };
    std::vector<SortEntry> arraySort;
    std::vector<std::string> my_array3;
    std::string b;
    bool bodiesInBewegung = false;
};

} // namespace plonkaro
