/*
 * Drives the headless runner through one scripted round per category and compares the JSON dumps
 * it prints. The script opens the category from the menu, solves two words and goes back, dumping
 * after each solve and once more in the menu. The points read from the two result texts must add
 * up to the totals that the menu shows and the store holds.
 */
#include "support/RunScript.h"

#include <gtest/gtest.h>

#include <string>

namespace plonkaro {
namespace {

using nlohmann::json;
using test_support::runScript;

// Reads the number after the last "Points: ", a label of 8 characters that must be in the text.
// stoll stops at the first character that is no digit, so "Points: 120 !" gives 120.
long long pointsOf(const json& dump) {
    const std::string text = dump["result"]["text"];
    return std::stoll(text.substr(text.rfind("Points: ") + 8));
}

struct Road {
    const char* box;
    const char* solvedKey;
    const char* pointsKey;
    const char* label;
};

// Fresh install, a category from the menu, solve, next, solve, back.
TEST(Road, TwoSolvedWordsFromTheMenuAndBack) {
    const Road roads[] = {
        {"_tiereBox", "animals", "punkteLvl1", "lblFortschrittLvl1"},
        {"_sportBox", "sport", "punkteLvl2", "lblFortschrittLvl2"},
        {"_nahrungBox", "nahrung", "punkteLvl3", "lblFortschrittLvl3"},
        {"_staedteBox", "staedte", "punkteLvl4", "lblFortschrittLvl4"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.box);
        const std::string script = std::string("tap-on ") + road.box +
                                   "\nwait 1500\nsolve\ndump\nwait 3100\ntap-on _tryagain\nwait 500\nsolve\ndump\n"
                                   "wait 3100\ntap-on _backwards\nwait 500\ndump\n";
        const auto run = runScript(script, {"--seed", "3"});
        ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
        ASSERT_EQ(run.dumps.size(), 3u);
        const json& first = run.dumps[0];
        const json& second = run.dumps[1];
        const json& menu = run.dumps[2];
        EXPECT_TRUE(first["result"]["record"]);
        EXPECT_EQ(menu["view"], "MarvoltHomeView");
        EXPECT_EQ(menu["labels"][road.label], "2 / 50");
        const long long total = pointsOf(first) + pointsOf(second);
        EXPECT_EQ(menu["labels"]["lblPunkte"], std::to_string(total));
        // One category was played, so the overall total and that category's own points are the
        // same number.
        EXPECT_EQ(menu["store"]["allePunkte"], total);
        EXPECT_EQ(menu["store"][road.pointsKey], total);
        EXPECT_EQ(menu["store"][road.solvedKey].size(), 2u);
        EXPECT_EQ(menu["store"]["winner"], 2);
        EXPECT_EQ(menu["ads"]["interstitialRequests"], 1);
        // Only this category's keys were written.
        for (const Road& other : roads) {
            // Comparing addresses works because both loops walk the same array.
            if (&other == &road) continue;
            EXPECT_EQ(menu["store"][other.solvedKey], json::array());
            EXPECT_EQ(menu["store"][other.pointsKey], 0);
        }
    }
}

} // namespace
} // namespace plonkaro
