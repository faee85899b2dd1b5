// Solved lists far past complete, resets that meet totals and points of a
// wrong kind, and the sound switch meeting a sound value it does not know.

#include "Catalogue.h"
#include "Scenario.h"
#include "support/RowSwipe.h"
#include "views/StoreKeys.h"

#include <gtest/gtest.h>

namespace plonkaro::reliability {
namespace {

using nlohmann::json;

json repeatedWords(const Category& c, std::size_t count) {
    json list = json::array();
    for (std::size_t i = 0; i < count; ++i) list.push_back(std::string(c.words()[1 + i % 50]));
    return list;
}

// A runner on a fresh store with these values set, as a live process.
struct Session {
    explicit Session(const StoreLines& lines) : runner({}, std::chrono::seconds(300)) {
        for (const auto& [key, value] : lines) runner.send(setLine(key, value));
    }
    json step(const std::string& line, double waitMs = 0) {
        runner.send(line);
        if (waitMs > 0) runner.send("wait " + std::to_string(waitMs));
        return runner.dump();
    }
    int finish() { return runner.finish(); }
    RunnerProcess runner;
};

TEST(CompleteLists, TenThousandWordsShowTheNoticeAndTheResetStartsAfresh) {
    for (const Category& c : categories()) {
        SCOPED_TRACE(c.solvedKey);
        Session s({{c.solvedKey, repeatedWords(c, 10000)}, {keys::kTotalPoints, 500}, {c.pointsKey, 300}});
        const json menu = s.step("open MarvoltHomeView", 600);
        EXPECT_EQ(menu["labels"][c.progressLabel], "10000 / 50");

        // Close first: the menu is back as it was.
        for (const std::string& line : test_support::swipeIntoView(menu, c.boxField)) s.runner.send(line);
        json d = s.step(std::string("tap-on ") + c.boxField, 1600);
        EXPECT_EQ(d["view"], "MarvoltHomeView");
        EXPECT_TRUE(d["notice"]);
        d = s.step("tap-on img3", 100);
        EXPECT_FALSE(d["notice"]);
        EXPECT_EQ(d["store"], menu["store"]);

        // Forward resets the category and starts its puzzle.
        s.step(std::string("tap-on ") + c.boxField, 100);
        d = s.step("tap-on img4");
        EXPECT_EQ(d["store"][keys::kTotalPoints], 200);
        EXPECT_EQ(d["store"][c.pointsKey], 0);
        EXPECT_EQ(d["store"][c.solvedKey], nullptr);
        d = s.step("wait 1600");
        EXPECT_EQ(d["view"], c.puzzleView);
        EXPECT_FALSE(d["notice"]);
        EXPECT_TRUE(inCatalogue(c, d["word"].get<std::string>())) << d["word"];
        EXPECT_FALSE(d["tiles"].empty());
        EXPECT_EQ(s.finish(), 0) << s.runner.errorText();
    }
}

TEST(CompleteLists, APuzzleOpenedOnTenThousandWordsShowsItsNoticeAndResets) {
    for (const Category& c : categories()) {
        SCOPED_TRACE(c.solvedKey);
        Session s({{c.solvedKey, repeatedWords(c, 10000)}, {keys::kTotalPoints, 500}, {c.pointsKey, 300}});
        json d = s.step(std::string("open ") + c.puzzleView, 600);
        EXPECT_TRUE(d["notice"]);
        EXPECT_TRUE(d["tiles"].empty());
        // A press still counts: the press handler is registered before the word is picked.
        d = s.step("tap 600 400", 200);
        EXPECT_EQ(d["store"][keys::kPressCount], 1);
        d = s.step("tap-on img4", 600);
        EXPECT_EQ(d["view"], "MarvoltHomeView");
        EXPECT_EQ(d["store"][keys::kTotalPoints], 200);
        EXPECT_EQ(d["store"][c.pointsKey], 0);
        // The new menu found the list null and wrote an empty one.
        EXPECT_EQ(d["store"][c.solvedKey], json::array());
        EXPECT_EQ(d["labels"][c.progressLabel], "0 / 50");
        EXPECT_EQ(s.finish(), 0) << s.runner.errorText();
    }
}

// A reset from the menu's notice takes the integer reading of the points
// key off the integer reading of the total; the menu has repaired a total
// or points value that is not set before the tap.
TEST(CompleteLists, AResetReadsTotalAndPointsOfAWrongKind) {
    struct Case {
        const char* what;
        json total;
        json points;
        double totalAfter;
    };
    const json words = repeatedWords(category(2), 10000);
    const Case cases[] = {
        {"points 7", 500, 7, 493},
        {"points [\"7\"]", 500, json::array({"7"}), 493},
        {"points \"abc\"", 500, "abc", 500},
        {"points 1e308", 500, 1e308, 499},
        {"points -5", 500, -5, 505},
        {"points 12.7", 500, 12.7, 488},
        {"points []", 500, json::array(), 500},
        {"points [1,2,3]", 500, json::array({1, 2, 3}), 499},
        {"points of 10000 words", 500, words, 500},
        {"points null", 500, nullptr, 500},
        {"points true", 500, true, 500},
        {"points {\"a\":1}", 500, json::object({{"a", 1}}), 500},
        {"total 7", 7, 300, -293},
        {"total [\"7\"]", json::array({"7"}), 300, -293},
        {"total \"abc\"", "abc", 300, -300},
        {"total 1e308", 1e308, 300, -299},
        {"total -5", -5, 300, -305},
        {"total 12.7", 12.7, 300, -288},
        {"total []", json::array(), 300, -300},
        {"total [1,2,3]", json::array({1, 2, 3}), 300, -299},
        {"total of 10000 words", words, 300, -300},
        {"total null", nullptr, 300, -300},
        {"total true", true, 300, -300},
        {"total {\"a\":1}", json::object({{"a", 1}}), 300, -300},
    };
    const Category& sport = category(2);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Session s({{sport.solvedKey, allWords(sport)}, {keys::kTotalPoints, k.total}, {sport.pointsKey, k.points}});
        s.step("open MarvoltHomeView", 600);
        s.step(std::string("tap-on ") + sport.boxField, 100);
        const json d = s.step("tap-on img4");
        EXPECT_EQ(d["store"][keys::kTotalPoints], k.totalAfter);
        EXPECT_EQ(d["store"][sport.pointsKey], 0);
        EXPECT_EQ(d["store"][sport.solvedKey], nullptr);
        // The other categories' keys are left alone.
        for (const Category& other : categories()) {
            if (other.number == sport.number) continue;
            EXPECT_EQ(d["store"][other.pointsKey], 0);
            EXPECT_EQ(d["store"][other.solvedKey], json::array());
        }
        EXPECT_EQ(s.finish(), 0) << s.runner.errorText();
    }
}

// Only "an" and "aus" are switched; the switch writes nothing for any
// other value and no music starts. The menu then repairs only a value
// that is not set.
TEST(SoundSwitch, LeavesAValueItDoesNotKnowAsItIs) {
    const json values[] = {7,
                           json::array({"an"}),
                           "abc",
                           1e308,
                           -5,
                           12.7,
                           json::array(),
                           json::array({1, 2, 3}),
                           repeatedWords(category(1), 10000),
                           nullptr,
                           true,
                           json::object({{"a", 1}}),
                           ""};
    for (const json& value : values) {
        SCOPED_TRACE(value.dump().substr(0, 40));
        Session s({{keys::kSound, value}, {keys::kSolvedAnimals, allWordsBut(category(1), "kuh")}});
        json d = s.step("open Game", 600);
        EXPECT_FALSE(d["sound"]["music"]);
        d = s.step("tap-on calloutB", 300);
        ASSERT_TRUE(d["callout"]);
        d = s.step("tap-on myCallout.img1", 300);
        EXPECT_EQ(d["store"][keys::kSound], value);
        EXPECT_FALSE(d["sound"]["music"]);
        s.step("tap-on calloutB", 300);
        d = s.step("tap-on myCallout.img2", 600);
        EXPECT_EQ(d["view"], "MarvoltHomeView");
        const bool repaired = value.is_null() || value == "";
        EXPECT_EQ(d["store"][keys::kSound], repaired ? json("an") : value);
        EXPECT_EQ(s.finish(), 0) << s.runner.errorText();
    }
}

} // namespace
} // namespace plonkaro::reliability
