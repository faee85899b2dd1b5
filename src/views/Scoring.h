#pragma once

#include "Category.h"
#include "art/ResultLayout.h"
#include "platform/store/Store.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace plonkaro {

// Points for a puzzle solved in t seconds, with u a uniform random number
// in [0, 1): 25000 / t plus a bonus of u * 100, each rounded half up.
long long puzzlePoints(int t, double u);

// Whether a solve in t seconds sets the record: there is none yet, or the
// stored one is slower. An equal time is no record.
bool isRecord(const std::optional<Json>& storedRecord, int t);

// The "Record: " line's number when the solve set no record: the stored
// record as written.
std::string recordLineText(const std::optional<Json>& storedRecord);

// A star is shown for points above its threshold, at its offset in design
// units from the result's anchor (art/ResultLayout.h).
struct StarPlace {
    long long threshold;
    Vec2 offset;
};
const std::array<StarPlace, 3>& starPlaces();

// Store updates of a solve, each read and written in one transaction.
void incrementCounter(Store& store, const char* key);
// The best points of a record solve: the larger of these points and the
// previous best.
void writeRecordPoints(Store& store, long long points);
// Adds the points to the total and to the category's points key. A value
// with no number in it counts as 0, so the points are never lost.
void addSolvePoints(Store& store, const char* categoryPointsKey, long long points);

// What a solve shows: whether it set the record, its points and the
// result label's text ("Time: ", "Record: " and "Points: " lines).
struct SolveOutcome {
    bool record = false;
    long long points = 0;
    std::string text;
    int stars() const;
};

// Writes a puzzle solved in t seconds to the store, in one transaction and
// in this order: the solved list as stored with the word appended (solved
// becomes that list), the counters, then
// on a record the best points, the total, the category's points and the
// record time, otherwise the total and the category's points. u is the
// uniform random number of the points' bonus.
SolveOutcome recordSolve(Store& store, const Category& category, std::vector<std::string>& solved,
                         const std::string& word, int t, double u);

} // namespace plonkaro
