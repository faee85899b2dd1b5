/*
 * Keeps the word of one round as lowercase text and decides, from the tile letters and bodies
 * handed in, whether the tiles spell it. takeWord has to come first, because checkCleanFloor
 * compares its sorted reading with the text stored there. The stopwatch runs apart from both and
 * adds one to zeit per 1000 ms tick.
 */
#include "PuzzleRound.h"

#include "platform/base/Assert.h"

#include <algorithm>
#include <cctype>

namespace plonkaro {

PuzzleRound::PuzzleRound(Scheduler& scheduler) : stoppuhr(scheduler, 1000) {}

void PuzzleRound::takeWord(const std::string& word) {
    my_str = word;
    std::transform(my_str.begin(), my_str.end(), my_str.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    my_array.clear();
    for (char c : my_str) my_array.emplace_back(1, c);
    wortLaenge = static_cast<int>(my_str.size());
}

void PuzzleRound::startStopwatch() {
    stoppuhr.tick.bind(this, &PuzzleRound::stoppuhrfunction);
    stoppuhr.start();
}

void PuzzleRound::stoppuhrfunction() { ++zeit; }

PuzzleRound::Floor PuzzleRound::checkCleanFloor(const std::vector<std::string>& tileLetters,
                                                const std::vector<b2Body*>& tileBodies, bool fingerDown) {
    PLONKARO_ASSERT(tileLetters.size() >= tileBodies.size());
    arraySort.clear();
    for (std::size_t i = 0; i < tileBodies.size(); ++i) {
        arraySort.push_back({tileLetters[i], tileBodies[i]->GetPosition().x});
    }
    // A stable sort keeps tiles at equal x in list order. Letters a, b, c at x 3, 1, 2 read "bca".
    std::stable_sort(arraySort.begin(), arraySort.end(),
                     [](const SortEntry& l, const SortEntry& r) { return l.Position < r.Position; });
    my_array3.clear();
    for (const SortEntry& e : arraySort) my_array3.push_back(e.Buchstabe);
    b.clear();
    for (const std::string& letter : my_array3) b += letter;

    // Compares text, not tiles, so equal letters may swap places.
    if (b != my_str || fingerDown) return Floor::NotSpelled;
    bodiesInBewegung = std::any_of(tileBodies.begin(), tileBodies.end(), [](b2Body* t) { return t->IsAwake(); });
    return bodiesInBewegung ? Floor::Moving : Floor::AtRest;
}

} // namespace plonkaro
