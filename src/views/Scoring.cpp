#include "Scoring.h"

#include "StoreKeys.h"
#include "platform/runtime/Random.h"
#include "platform/store/Readings.h"

#include <memory>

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

// Each of these is an update: should the store be unable to save, it makes
// the change again later on what the store holds then. The keys are the
// program's own constants; everything else is held by value.
void incrementCounter(Store& store, const char* key) {
    store.update([key](Store& s) { s.write(key, readPlain(s.read(key)).value_or(0) + 1); });
}

void writeRecordPoints(Store& store, long long points) {
    store.update([points](Store& s) {
        const std::optional<Json> stored = s.read(keys::kRecordPoints);
        const double previous = isSet(stored) ? readInt(stored).value_or(0) : 0;
        s.write(keys::kRecordPoints, static_cast<double>(points) > previous ? static_cast<double>(points) : previous);
    });
}

void addSolvePoints(Store& store, const char* categoryPointsKey, long long points) {
    store.update([categoryPointsKey, points](Store& s) {
        const double total = readInt(s.read(keys::kTotalPoints)).value_or(0);
        s.write(keys::kTotalPoints, total + static_cast<double>(points));
        const double category = readPlain(s.read(categoryPointsKey)).value_or(0);
        s.write(categoryPointsKey, category + static_cast<double>(points));
    });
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
    // What the first run finds is what the player is shown; a later run of
    // the same change (see Store::update) fills the same place unseen.
    struct Found {
        bool filled = false;
        std::vector<std::string> solved;
        SolveOutcome outcome;
    };
    auto found = std::make_shared<Found>();
    store.update([found, category, word, t, u](Store& s) {
        // The list as stored inside this transaction, not the copy the
        // puzzle took at its start: a word solved meanwhile by another copy
        // of the game stays in the list.
        std::vector<std::string> list = readTextList(s.read(category.solvedKey)).value_or(std::vector<std::string>{});
        list.push_back(word);
        s.write(category.solvedKey, list);
        incrementCounter(s, keys::kSolvedCount);
        if (t > 100) incrementCounter(s, keys::kSlowCount);
        if (t < 15) incrementCounter(s, keys::kFastCount);

        const std::optional<Json> storedRecord = s.read(keys::kRecordTime);
        SolveOutcome outcome;
        outcome.record = isRecord(storedRecord, t);
        outcome.points = puzzlePoints(t, u);
        if (outcome.record) writeRecordPoints(s, outcome.points);
        addSolvePoints(s, category.pointsKey, outcome.points);
        // A record's line shows the new record, which is this time.
        const std::string recordText = outcome.record ? std::to_string(t) : recordLineText(storedRecord);
        outcome.text =
            "Time: " + std::to_string(t) + "\nRecord: " + recordText + "\nPoints: " + std::to_string(outcome.points);
        if (outcome.record) s.write(keys::kRecordTime, t);
        if (!found->filled) {
            found->filled = true;
            found->solved = std::move(list);
            found->outcome = std::move(outcome);
        }
    });
    solved = found->solved;
    return found->outcome;
}

} // namespace plonkaro
