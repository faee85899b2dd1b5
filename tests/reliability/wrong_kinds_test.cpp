// Every key of the store holding every wrong kind of value: the menu and a
// puzzle of the category start, the value is read as the program's
// readings give, the puzzle can be solved, and no other key is touched.
// Each case is compared with the same road walked on a good store: the
// only differences allowed are the ones the case names.

#include "Catalogue.h"
#include "Scenario.h"
#include "views/StoreKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace plonkaro::reliability {
namespace {

using nlohmann::json;

json tenThousandWords() {
    json list = json::array();
    const WordCatalogue& words = category(1).words();
    for (std::size_t i = 0; i < 10000; ++i) list.push_back(std::string(words[1 + i % 50]));
    return list;
}

std::string joined(const json& list) {
    std::string text;
    for (const auto& item : list) text += (text.empty() ? "" : ",") + item.get<std::string>();
    return text;
}

// The wrong kinds, in the order of every table below.
enum Kind { Number, TextList, Text, Huge, Negative, Fraction, EmptyList, NumberList, ManyWords, Null, True, Object };
constexpr int kKinds = 12;

json valueOf(Kind kind) {
    switch (kind) {
    case Number:
        return 7;
    case TextList:
        return json::array({"7"});
    case Text:
        return "abc";
    case Huge:
        return 1e308;
    case Negative:
        return -5;
    case Fraction:
        return 12.7;
    case EmptyList:
        return json::array();
    case NumberList:
        return json::array({1, 2, 3});
    case ManyWords:
        return tenThousandWords();
    case Null:
        return nullptr;
    case True:
        return true;
    case Object:
        return json::object({{"a", 1}});
    }
    return nullptr;
}

const char* nameOf(Kind kind) {
    static const char* names[] = {"7",  "[\"7\"]", "\"abc\"",     "1e308", "-5",   "12.7",
                                  "[]", "[1,2,3]", "10000 words", "null",  "true", "{\"a\":1}"};
    return names[kind];
}

// How the road on a good store differs from the road with the wrong kind,
// at the end: `expected` starts as the good road's final store (and result)
// and is changed into what the wrong kind must give.
struct Finish {
    const Road& good;
    json& store;
    json& result;
};
using Adjust = std::function<void(Finish&)>;

// One row: what the menu makes of the value, what its label shows (when a
// label shows the key) and how the finished road differs.
struct Row {
    json afterMenu;
    std::string label; // "" when no label shows the key
    Adjust finish;
};

// The value is left as it was by everything on the road.
Adjust untouched(const std::string& key, json value) {
    return [key, value](Finish& f) { f.store[key] = value; };
}
// The road writes the key just as it does on a good store.
Adjust asOnAGoodStore() {
    return [](Finish&) {};
}
// The key ends as the good road's value plus `base`: a counter, or points
// added to a number.
Adjust plus(const std::string& key, double base) {
    return [key, base](Finish& f) { f.store[key] = f.good.back["store"][key].get<double>() + base; };
}
// A counter that the road may or may not increment: plus `base` when the
// good road wrote it, else the value stays.
Adjust counter(const std::string& key, json value, double base) {
    return [key, value, base](Finish& f) {
        if (f.good.back["store"].contains(key)) {
            f.store[key] = f.good.back["store"][key].get<double>() + base;
        } else {
            f.store[key] = value;
        }
    };
}
// The record test against a stored record whose integer reading is
// `limit` (none: not a number, so never a record); `line` is the record
// line's text when there is no record.
Adjust record(json value, std::optional<int> limit, std::string line) {
    return [value, limit, line](Finish& f) {
        if (limit && *limit > f.good.time) return; // a record, as on the good store
        f.store[keys::kRecordTime] = value;
        f.store.erase(keys::kRecordPoints);
        f.result["record"] = false;
        f.result["text"] =
            "Time: " + std::to_string(f.good.time) + "\nRecord: " + line + "\nPoints: " + std::to_string(f.good.points);
    };
}

struct KeyCase {
    std::string key;
    int category;          // whose puzzle the road plays
    std::string label;     // the menu label that shows the key, if one does
    std::vector<Row> rows; // one per Kind; a solved list has none for ManyWords
};

std::vector<Row> totalRows() {
    const std::string k = keys::kTotalPoints;
    return {
        {7, "7", plus(k, 7)},       {json::array({"7"}), "7", plus(k, 7)},
        {0, "0", asOnAGoodStore()}, {1e308, "1", plus(k, 1)}, // its text "1e+308" reads as 1
        {-5, "-5", plus(k, -5)},    {12.7, "12", plus(k, 12)},
        {0, "0", asOnAGoodStore()}, {json::array({1, 2, 3}), "1", plus(k, 1)},
        {0, "0", asOnAGoodStore()}, {0, "0", asOnAGoodStore()},
        {0, "0", asOnAGoodStore()}, {0, "0", asOnAGoodStore()},
    };
}

std::vector<Row> categoryPointsRows(const std::string& k) {
    // Only a missing value is repaired; a solve adds to a number and puts
    // its points in place of anything else.
    return {
        {7, "", plus(k, 7)},
        {json::array({"7"}), "", asOnAGoodStore()},
        {"abc", "", asOnAGoodStore()},
        {1e308, "", untouched(k, 1e308)},
        {-5, "", plus(k, -5)},
        {12.7, "", plus(k, 12.7)},
        {json::array(), "", asOnAGoodStore()},
        {json::array({1, 2, 3}), "", asOnAGoodStore()},
        {tenThousandWords(), "", asOnAGoodStore()},
        {0, "", asOnAGoodStore()},
        {true, "", asOnAGoodStore()},
        {json::object({{"a", 1}}), "", asOnAGoodStore()},
    };
}

std::vector<Row> solvedListRows(const std::string& k) {
    // Anything but a list of texts counts as no progress and is replaced by
    // the solved word; a list of texts keeps its texts.
    const auto withWord = [k](json before) {
        return [k, before](Finish& f) {
            json list = before;
            for (const auto& w : f.good.back["store"][k]) list.push_back(w);
            f.store[k] = list;
        };
    };
    return {
        {7, "0 / 50", asOnAGoodStore()},
        {json::array({"7"}), "1 / 50", withWord(json::array({"7"}))},
        {"abc", "0 / 50", asOnAGoodStore()},
        {1e308, "0 / 50", asOnAGoodStore()},
        {-5, "0 / 50", asOnAGoodStore()},
        {12.7, "0 / 50", asOnAGoodStore()},
        {json::array(), "0 / 50", asOnAGoodStore()},
        {json::array({1, 2, 3}), "0 / 50", asOnAGoodStore()},
        {nullptr, "", nullptr}, // a complete list: see CompleteLists below
        {json::array(), "0 / 50", asOnAGoodStore()},
        {true, "0 / 50", asOnAGoodStore()},
        {json::object({{"a", 1}}), "0 / 50", asOnAGoodStore()},
    };
}

std::vector<Row> soundRows() {
    const std::string k = keys::kSound;
    std::vector<Row> rows;
    for (int kind = 0; kind < kKinds; ++kind) {
        const json v = valueOf(static_cast<Kind>(kind));
        if (kind == Null) {
            rows.push_back({"an", "", asOnAGoodStore()});
        } else {
            rows.push_back({v, "", untouched(k, v)});
        }
    }
    return rows;
}

std::vector<Row> recordRows() {
    const std::string k = keys::kRecordTime;
    const json words = tenThousandWords();
    return {
        {7, "", record(7, 7, "7")},
        {json::array({"7"}), "", record(json::array({"7"}), 7, "7")},
        {"abc", "", record("abc", std::nullopt, "abc")},
        {1e308, "", record(1e308, 1, "1e+308")},
        {-5, "", record(-5, -5, "-5")},
        {12.7, "", record(12.7, 12, "12.7")},
        {json::array(), "", record(json::array(), std::nullopt, "")},
        {json::array({1, 2, 3}), "", record(json::array({1, 2, 3}), 1, "1,2,3")},
        {words, "", record(words, std::nullopt, joined(words))},
        {nullptr, "", asOnAGoodStore()}, // null is no record at all: the first solve sets one
        {true, "", record(true, std::nullopt, "true")},
        {json::object({{"a", 1}}), "", record(json::object({{"a", 1}}), std::nullopt, "{\"a\":1}")},
    };
}

// Keys that the menu leaves alone and the road writes over, whatever they
// held: the best points of a record, the result-buttons flag, and the
// menu's own "active".
std::vector<Row> overwrittenRows(bool menuWritesIt) {
    std::vector<Row> rows;
    for (int kind = 0; kind < kKinds; ++kind) {
        const json v = valueOf(static_cast<Kind>(kind));
        rows.push_back({menuWritesIt ? json("yes") : v, "", asOnAGoodStore()});
    }
    return rows;
}

// Counters: a number is counted on from, anything else counts as 0.
std::vector<Row> counterRows(const std::string& k) {
    std::vector<Row> rows;
    for (int kind = 0; kind < kKinds; ++kind) {
        const json v = valueOf(static_cast<Kind>(kind));
        const double base = v.is_number() ? v.get<double>() : 0;
        rows.push_back({v, "", counter(k, v, base)});
    }
    return rows;
}

std::vector<KeyCase> keyCases() {
    std::vector<KeyCase> cases;
    cases.push_back({keys::kSound, 1, "", soundRows()});
    for (const Category& c : categories())
        cases.push_back({c.solvedKey, c.number, c.progressLabel, solvedListRows(c.solvedKey)});
    cases.push_back({keys::kTotalPoints, 1, "lblPunkte", totalRows()});
    for (const Category& c : categories())
        cases.push_back({c.pointsKey, c.number, "", categoryPointsRows(c.pointsKey)});
    cases.push_back({keys::kRecordTime, 1, "", recordRows()});
    cases.push_back({keys::kRecordPoints, 1, "", overwrittenRows(false)});
    cases.push_back({keys::kResultButtonsShown, 1, "", overwrittenRows(false)});
    for (const char* k : {keys::kSolvedCount, keys::kFastCount, keys::kSlowCount, keys::kPressCount}) {
        cases.push_back({k, 1, "", counterRows(k)});
    }
    cases.push_back({keys::kActive, 1, "", overwrittenRows(true)});
    return cases;
}

// The word each category's puzzle is made to pick when the case is not
// about its solved list: for a category after the fourth, the first of its
// shortest words.
std::string shortWord(const Category& c) {
    static const char* words[] = {"kuh", "ski", "brot", "ulm"};
    if (static_cast<std::size_t>(c.number) <= std::size(words)) return words[c.number - 1];
    std::string_view shortest = c.words()[1];
    for (std::string_view w : c.words()) {
        if (w.size() < shortest.size()) shortest = w;
    }
    return std::string(shortest);
}

bool isSolvedListKey(const std::string& key) {
    for (const Category& c : categories()) {
        if (key == c.solvedKey) return true;
    }
    return false;
}

class WrongKinds : public ::testing::TestWithParam<std::string> {};

TEST_P(WrongKinds, MenuAndPuzzleReadTheValueAndTouchNoOtherKey) {
    const std::string key = GetParam();
    KeyCase keyCase;
    for (KeyCase& k : keyCases()) {
        if (k.key == key) keyCase = k;
    }
    ASSERT_EQ(keyCase.rows.size(), static_cast<std::size_t>(kKinds));
    const Category& c = category(keyCase.category);

    // A solved list's own case lets the puzzle pick from the whole
    // catalogue, with a seed that gives the hand a short word; the others
    // leave the category one short word.
    StoreLines prepared;
    std::uint64_t seed = 1;
    if (isSolvedListKey(key)) {
        seed = seedForShortFirstWord(c);
    } else {
        prepared.push_back({c.solvedKey, allWordsBut(c, shortWord(c))});
    }
    for (const Entry entry : {Entry::ThroughTheMenu, Entry::Directly}) {
        const bool throughMenu = entry == Entry::ThroughTheMenu;
        SCOPED_TRACE(throughMenu ? "through the menu" : "opened directly");
        const Road good = walkRoad(c, prepared, seed, entry);
        ASSERT_EQ(good.exitStatus, 0) << good.errors;
        ASSERT_TRUE(good.solved) << "the hand could not spell " << good.puzzle.value("word", "");

        for (int kind = 0; kind < kKinds; ++kind) {
            const Row& row = keyCase.rows[static_cast<std::size_t>(kind)];
            if (!row.finish) continue;
            SCOPED_TRACE(key + " = " + nameOf(static_cast<Kind>(kind)));
            const json value = valueOf(static_cast<Kind>(kind));
            StoreLines lines = prepared;
            lines.push_back({key, value});
            const Road road = walkRoad(c, lines, seed, entry);
            ASSERT_EQ(road.exitStatus, 0) << road.errors;

            // The menu: the key as its readings give, every other key and
            // label as on the good store.
            if (throughMenu) {
                json menuStore = good.menu["store"];
                menuStore[key] = row.afterMenu;
                EXPECT_EQ(road.menu["store"], menuStore);
                json labels = good.menu["labels"];
                if (!keyCase.label.empty()) labels[keyCase.label] = row.label;
                EXPECT_EQ(road.menu["labels"], labels);
            }

            // The puzzle starts with the same word and tiles; its music
            // plays only for the sound "an", as the puzzle finds it.
            EXPECT_EQ(road.puzzle["view"], c.puzzleView);
            EXPECT_EQ(road.puzzle["word"], good.puzzle["word"]);
            EXPECT_EQ(road.puzzle["tiles"], good.puzzle["tiles"]);
            const json soundFound =
                throughMenu ? road.menu["store"][keys::kSound] : (key == keys::kSound ? value : json("an"));
            EXPECT_EQ(road.puzzle["sound"]["music"], soundFound == "an");

            // Solved, with the store and result as the readings give. What
            // the menu repairs, the puzzle reads to the same effect.
            ASSERT_TRUE(road.solved);
            EXPECT_EQ(road.time, good.time);
            json store = good.back["store"];
            json result = good.result["result"];
            Finish finish{good, store, result};
            row.finish(finish);
            EXPECT_EQ(road.result["result"], result);
            EXPECT_EQ(road.back["store"], store);
            EXPECT_EQ(road.back["view"], "MarvoltHomeView");

            // The menu after the solve shows the total and progress as stored.
            json backLabels = good.back["labels"];
            if (store[keys::kTotalPoints].is_number()) {
                backLabels["lblPunkte"] = std::to_string(std::llround(store[keys::kTotalPoints].get<double>()));
            }
            if (store[c.solvedKey].is_array()) {
                backLabels[c.progressLabel] = std::to_string(store[c.solvedKey].size()) + " / 50";
            }
            EXPECT_EQ(road.back["labels"], backLabels);
        }
    }
}

std::vector<std::string> allKeys() {
    std::vector<std::string> names;
    for (const KeyCase& k : keyCases()) names.push_back(k.key);
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryKey, WrongKinds, ::testing::ValuesIn(allKeys()),
                         [](const ::testing::TestParamInfo<std::string>& paramInfo) { return paramInfo.param; });

} // namespace
} // namespace plonkaro::reliability
