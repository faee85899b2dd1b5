/*
 * Plays the same road through the program once for each category that a first dump lists. The
 * listing supplies the names: which box to tap, which label shows progress, which store keys
 * belong to the category. Each category then gets a run of its own, whose dumps hold the two
 * results and the menu afterwards, so the menu can be checked against the points just shown.
 */
#include "support/RowSwipe.h"
#include "support/RunScript.h"

#include <gtest/gtest.h>

#include <string>

namespace plonkaro {
namespace {

using nlohmann::json;
using test_support::runScript;
using test_support::swipeIntoView;

// Reads the number behind the last "Points: " in the result text, which must contain that label.
// The 8 is the label's length, and stoll stops at the first character that is no digit: "Points:
// 120" gives 120.
long long pointsOf(const json& dump) {
    const std::string text = dump["result"]["text"];
    return std::stoll(text.substr(text.rfind("Points: ") + 8));
}

// Fresh install, a category from the menu, solve, next, solve, back: for
// every category the program has.
TEST(Road, TwoSolvedWordsFromTheMenuAndBack) {
    const auto listing = runScript("dump\n");
    ASSERT_EQ(listing.exitStatus, 0) << listing.stderrText;
    const json categories = listing.dumps.at(0)["categories"];
    ASSERT_FALSE(categories.empty());
    for (const json& road : categories) {
        const std::string box = road["box"];
        SCOPED_TRACE(box);
        std::string script;
        for (const std::string& line : swipeIntoView(listing.dumps.at(0), box)) script += line + "\n";
        script += "tap-on " + box +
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
        EXPECT_EQ(menu["labels"][road["progress"].get<std::string>()], "2 / 50");
        // Nothing else has been played in this run, so the overall points and the category's own
        // points must both equal this sum: results of 120 and 95 must show as 215 in all three
        // places.
        const long long total = pointsOf(first) + pointsOf(second);
        EXPECT_EQ(menu["labels"]["lblPunkte"], std::to_string(total));
        EXPECT_EQ(menu["store"]["allePunkte"], total);
        EXPECT_EQ(menu["store"][road["points"].get<std::string>()], total);
        EXPECT_EQ(menu["store"][road["key"].get<std::string>()].size(), 2u);
        EXPECT_EQ(menu["store"]["winner"], 2);
        EXPECT_EQ(menu["ads"]["interstitialRequests"], 1);
        // Only this category's keys were written.
        for (const json& other : categories) {
            if (other == road) continue;
            // Operator[] on a const json needs the key to exist, so the store in the dump has to
            // list unplayed categories too, with an empty list and 0.
            EXPECT_EQ(menu["store"][other["key"].get<std::string>()], json::array());
            EXPECT_EQ(menu["store"][other["points"].get<std::string>()], 0);
        }
    }
}

} // namespace
} // namespace plonkaro
