/*
 * Checks a store's JSON against the rules that tie its keys together and describes each breach in
 * a line of text. The checks run on after a breach, so one call can report several, and wrong
 * types are tested for before a value is converted, because a failed conversion would throw. The
 * content can come from a runner's dump or, through readStoreFile, from a database file.
 */
#include "StoreInvariants.h"

#include "Catalogue.h"
#include "views/StoreKeys.h"
#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <cmath>
#include <set>

namespace plonkaro::reliability {

namespace {

// 3 and 3.0 pass; 2.5, -1 and "3" do not.
bool isWholeAtLeastZero(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0 &&
           v.get<double>() == std::floor(v.get<double>());
}

// A missing or non-numeric counter reads as 0 here, so the comparison below cannot throw; the
// wrong type itself is reported by the loop over the counters.
double countOf(const nlohmann::json& store, const char* key) {
    return store.contains(key) && store[key].is_number() ? store[key].get<double>() : 0;
}

} // namespace

std::vector<std::string> brokenInvariants(const nlohmann::json& store) {
    std::vector<std::string> broken;
    auto value = [&](const char* key) { return store.contains(key) ? store[key] : nlohmann::json(); };

    double sum = 0;
    bool pointsAreNumbers = true;
    for (const Category& c : categories()) {
        const auto v = value(c.pointsKey);
        if (!isWholeAtLeastZero(v)) {
            broken.push_back(std::string(c.pointsKey) + " is " + v.dump() + ", not a whole number >= 0");
            // With one points key unreadable the sum means nothing, so the total is then checked
            // for its type alone.
            pointsAreNumbers = false;
        } else {
            sum += v.get<double>();
        }
    }
    const auto total = value(keys::kTotalPoints);
    if (!total.is_number()) {
        broken.push_back("allePunkte is " + total.dump() + ", not a number");
    } else if (pointsAreNumbers && total.get<double>() != sum) {
        broken.push_back("allePunkte is " + total.dump() + " but the points keys add up to " +
                         nlohmann::json(sum).dump());
    }

    for (const Category& c : categories()) {
        const auto v = value(c.solvedKey);
        if (v.is_null()) continue;
        if (!v.is_array()) {
            broken.push_back(std::string(c.solvedKey) + " is " + v.dump() + ", not a list");
            continue;
        }
        // Takes in just the words that passed the catalogue check: a foreign word listed twice is
        // reported twice as foreign, while a proper word listed three times gives two "twice"
        // lines.
        std::set<std::string> seen;
        for (const auto& word : v) {
            if (!word.is_string() || !inCatalogue(c, word.get<std::string>())) {
                broken.push_back(std::string(c.solvedKey) + " holds " + word.dump() + ", not a word of its category");
            } else if (!seen.insert(word.get<std::string>()).second) {
                broken.push_back(std::string(c.solvedKey) + " holds " + word.dump() + " twice");
            }
        }
    }

    // Unlike the points keys, these may be absent, but a stored null counts as broken.
    for (const char* key : {keys::kSolvedCount, keys::kFastCount, keys::kSlowCount, keys::kPressCount,
                            keys::kRecordTime, keys::kRecordPoints}) {
        if (store.contains(key) && !isWholeAtLeastZero(store[key])) {
            broken.push_back(std::string(key) + " is " + store[key].dump() + ", not a whole number >= 0");
        }
    }
    // Without a solved count, a single fast or slow puzzle already breaks this rule.
    const double solves = countOf(store, keys::kSolvedCount);
    if (countOf(store, keys::kFastCount) > solves || countOf(store, keys::kSlowCount) > solves) {
        broken.push_back("more fast or slow puzzles than solved ones");
    }
    if (store.contains(keys::kResultButtonsShown) && store[keys::kResultButtonsShown] != 1) {
        broken.push_back("Lvl35 is " + store[keys::kResultButtonsShown].dump());
    }
    // A sound key that is not set reads as null and is reported too.
    const auto sound = value(keys::kSound);
    if (sound != keys::kSoundOn && sound != keys::kSoundOff) broken.push_back("sound is " + sound.dump());
    return broken;
}

// Goes through Store rather than reading the database directly, so the caller sees what the
// program itself would load. The Store is closed on return, and the JSON outlives it.
nlohmann::json readStoreFile(const std::filesystem::path& file) {
    Store store(openSqliteBackend(file));
    return store.all();
}

} // namespace plonkaro::reliability
