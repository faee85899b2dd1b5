/*
 * Turns a solve into points, stars, a record verdict and the result label's text, and books it in
 * the store. recordSolve drives the rest: it reads the old record time once, and that one reading
 * settles the verdict, the label and whether the best points and record time are written. The
 * helpers open a batch of their own, which sits inside recordSolve's when called from there.
 */
#include "Scoring.h"

#include "StoreKeys.h"
#include "platform/runtime/Random.h"
#include "platform/store/Readings.h"

namespace plonkaro {

// The two parts are rounded separately, which can differ from rounding their sum: t = 30 and u =
// 0.254 give 833 + 25 = 858, though 833.33 + 25.4 would round to 859.
long long puzzlePoints(int t, double u) { return roundHalfUp(25000.0 / t) + roundHalfUp(u * 100.0); }

bool isRecord(const std::optional<Json>& storedRecord, int t) {
    if (!storedRecord || storedRecord->is_null()) return true;
    // Unlike an absent or null value, a stored value that yields no number makes the result false.
    const std::optional<double> record = readInt(storedRecord);
    return record && *record > t;
}

std::string recordLineText(const std::optional<Json>& storedRecord) {
    return storedRecord ? textForm(*storedRecord) : "";
}

const std::array<StarPlace, 3>& starPlaces() {
    static const std::array<StarPlace, 3> places{{{1000, design::kResultStarOffsets[0]},
                                                  {1500, design::kResultStarOffsets[1]},
                                                  {2200, design::kResultStarOffsets[2]}}};
    return places;
}

void incrementCounter(Store& store, const char* key) {
    Store::Batch batch(store);
    store.write(key, readPlain(store.read(key)).value_or(0) + 1);
}

void writeRecordPoints(Store& store, long long points) {
    Store::Batch batch(store);
    const std::optional<Json> stored = store.read(keys::kRecordPoints);
    // The random bonus can give a faster solve fewer points, so a new record time need not bring
    // new best points: 100 s with a bonus of 90 makes 340, 99 s with a bonus of 10 makes 263, and
    // 340 stays.
    const double previous = isSet(stored) ? readInt(stored).value_or(0) : 0;
    store.write(keys::kRecordPoints, static_cast<double>(points) > previous ? static_cast<double>(points) : previous);
}

void addSolvePoints(Store& store, const char* categoryPointsKey, long long points) {
    Store::Batch batch(store);
    const double total = readInt(store.read(keys::kTotalPoints)).value_or(0);
    store.write(keys::kTotalPoints, total + static_cast<double>(points));
    const double category = readPlain(store.read(categoryPointsKey)).value_or(0);
    store.write(categoryPointsKey, category + static_cast<double>(points));
}

int SolveOutcome::stars() const {
    int count = 0;
    // Each threshold passed adds a star, and meeting it exactly does not: 25 s with a bonus of 0
    // is 1000 points and no star, while 11 s gives at least 2273 and all three.
    for (const StarPlace& place : starPlaces()) count += points > place.threshold ? 1 : 0;
    return count;
}

SolveOutcome recordSolve(Store& store, const Category& category, std::vector<std::string>& solved,
                         const std::string& word, int t, double u) {
    Store::Batch batch(store);
    // The list as stored inside this transaction, not the copy the puzzle
    // took at its start: a word solved meanwhile by another copy of the
    // game stays in the list.
    solved = readTextList(store.read(category.solvedKey)).value_or(std::vector<std::string>{});
    solved.push_back(word);
    store.write(category.solvedKey, solved);
    incrementCounter(store, keys::kSolvedCount);
    // Times from 15 to 100 seconds, both included, count as neither slow nor fast.
    if (t > 100) incrementCounter(store, keys::kSlowCount);
    if (t < 15) incrementCounter(store, keys::kFastCount);

    const std::optional<Json> storedRecord = store.read(keys::kRecordTime);
    SolveOutcome outcome;
    outcome.record = isRecord(storedRecord, t);
    outcome.points = puzzlePoints(t, u);
    if (outcome.record) writeRecordPoints(store, outcome.points);
    addSolvePoints(store, category.pointsKey, outcome.points);
    // A record's line shows the new record, which is this time.
    const std::string recordText = outcome.record ? std::to_string(t) : recordLineText(storedRecord);
    outcome.text =
        "Time: " + std::to_string(t) + "\nRecord: " + recordText + "\nPoints: " + std::to_string(outcome.points);
    if (outcome.record) store.write(keys::kRecordTime, t);
    return outcome;
}

} // namespace plonkaro
