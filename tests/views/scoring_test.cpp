/*
 * Checks how a solve is scored and stored and how a category is reset, against a real SQLite file
 * in a temporary folder. The fixture opens the store and logs each write through an observer, so a
 * test can compare both the final values and the order in which they were written. Tests call
 * solve() one or more times on the same store, and clear the log first where only the next solve
 * matters. The points table needs no store and calls the formula directly.
 */
#include "views/StoreKeys.h"
#include "platform/store/Readings.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "views/CategoryReset.h"
#include "views/Scoring.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace plonkaro {
namespace {

// A store in a fresh folder that remembers every write in order.
struct ScratchStore : ::testing::Test {
    ScratchStore() : store(openSqliteBackend(dir / "store.sqlite")) {
        // The constructor body runs after all members exist, so writes is ready although it is
        // declared after store.
        store.setWriteObserver([this](std::string_view key, const Json& value) { writes.emplace_back(key, value); });
    }
    SolveOutcome solve(int t, double u, const Category& c = category(1)) {
        return recordSolve(store, c, solved, "hund", t, u);
    }
    // Declared before store on purpose: the folder must exist when the file is opened, and store
    // is destroyed before the folder.
    test_support::TempFolder dir{"scoring"};
    Store store;
    std::vector<std::string> solved;
    std::vector<std::pair<std::string, Json>> writes;
};

TEST_F(ScratchStore, TheFirstSolveOfAllIsARecordWrittenInItsOrder) {
    // 25000 / 20 gives A, and 0.5 * 100 gives B. The key "Points" holds the record time (20), not
    // the score.
    const SolveOutcome o = solve(20, 0.5); // A = 1250, B = 50
    EXPECT_TRUE(o.record);
    EXPECT_EQ(o.points, 1300);
    EXPECT_EQ(o.text, "Time: 20\nRecord: 20\nPoints: 1300");
    const std::vector<std::pair<std::string, Json>> expected{
        {"animals", Json::array({"hund"})},
        {"winner", 1},
        {"punkteFuerLevel35", 1300},
        {"allePunkte", 1300},
        {"punkteLvl1", 1300},
        {"Points", 20},
    };
    EXPECT_EQ(writes, expected);
}

TEST_F(ScratchStore, AnEqualTimeIsNoRecordAndShowsTheStoredOne) {
    solve(20, 0);
    writes.clear();
    // The total grows to 1250 + 1250 = 2500 and the solve count to 2. The two record keys must be
    // absent from the log, since 20 does not beat 20.
    const SolveOutcome o = solve(20, 0, category(2));
    EXPECT_FALSE(o.record);
    EXPECT_EQ(o.text, "Time: 20\nRecord: 20\nPoints: 1250");
    // The sport list as stored (none yet) gets the word, whatever list the
    // caller held.
    const std::vector<std::pair<std::string, Json>> expected{
        {"sport", Json::array({"hund"})}, {"winner", 2}, {"allePunkte", 2500}, {"punkteLvl2", 1250}};
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(store.read(keys::kPointsAnimals), Json(1250));
}

TEST_F(ScratchStore, ASlowerSolveInAnotherCategoryShowsTheSharedRecord) {
    solve(12, 0);
    const SolveOutcome o = solve(30, 0, category(4));
    EXPECT_EQ(o.text, "Time: 30\nRecord: 12\nPoints: 833");
    // The best points of a record stay when a later record has fewer.
    solve(11, 0);
    // 25000 / 11 rounds to 2273, above the 2083 of the 12 solve, so the stored best rises.
    EXPECT_EQ(store.read(keys::kRecordPoints), Json(2273));
}

TEST_F(ScratchStore, FastAndSlowCountersAtTheirEdges) {
    struct Case {
        int t;
        bool fast, slow;
    } cases[] = {{14, true, false}, {15, false, false}, {100, false, false}, {101, false, true}};
    for (const Case& c : cases) {
        // The counters live on in the store from case to case, so only a cleared log shows what
        // this one solve wrote.
        writes.clear();
        solve(c.t, 0);
        auto wrote = [&](const char* key) {
            return std::any_of(writes.begin(), writes.end(), [&](const auto& w) { return w.first == key; });
        };
        EXPECT_EQ(wrote(keys::kFastCount), c.fast) << c.t;
        EXPECT_EQ(wrote(keys::kSlowCount), c.slow) << c.t;
    }
    EXPECT_EQ(store.read(keys::kFastCount), Json(1));
    EXPECT_EQ(store.read(keys::kSlowCount), Json(1));
    EXPECT_EQ(store.read(keys::kSolvedCount), Json(4));
}

TEST(Points, StarsAtTheEdgesOfTheTable) {
    struct Case {
        int t;
        double u; // B = u * 100 rounded half up
        long long points;
        int stars;
    } cases[] = {
        {11, 0.0, 2273, 3},  {12, 0.994, 2182, 2}, {16, 0.0, 1563, 2},  {17, 0.29, 1500, 1},  {17, 0.30, 1501, 2},
        {24, 0.0, 1042, 1},  {25, 0.0, 1000, 0},   {25, 0.01, 1001, 1}, {26, 0.38, 1000, 0},  {26, 0.39, 1001, 1},
        {27, 0.74, 1000, 0}, {27, 0.75, 1001, 1},  {28, 0.999, 993, 0}, {1, 0.005, 25001, 3},
    };
    for (const Case& c : cases) {
        SolveOutcome o;
        // With t = 17, A is 1471: u = 0.29 gives 1500 and one star, 0.30 gives 1501 and two. Only
        // points is set, so stars() must work from that alone.
        o.points = puzzlePoints(c.t, c.u);
        EXPECT_EQ(o.points, c.points) << c.t << " " << c.u;
        EXPECT_EQ(o.stars(), c.stars) << c.t << " " << c.u;
    }
}

TEST_F(ScratchStore, AResetTakesThePointsOffOnceAndNeverLosesTheTotal) {
    store.write(keys::kTotalPoints, 500);
    store.write(keys::kPointsSport, 300);
    store.write(keys::kSolvedSport, Json::array({"golf"}));
    resetCategory(store, category(2));
    EXPECT_EQ(store.read(keys::kTotalPoints), Json(200));
    EXPECT_EQ(store.read(keys::kPointsSport), Json(0));
    // A reset list is stored as JSON null, which differs from a key that was never written
    // (nullopt, as for the animals below).
    EXPECT_EQ(store.read(keys::kSolvedSport), Json(nullptr));
    resetCategory(store, category(2)); // the same points are not taken twice
    EXPECT_EQ(store.read(keys::kTotalPoints), Json(200));

    store.write(keys::kTotalPoints, "abc");
    store.write(keys::kPointsSport, 50);
    resetCategory(store, category(2));
    // Text in the total counts as 0, so 0 - 50 leaves -50; a total may go below zero.
    EXPECT_EQ(store.read(keys::kTotalPoints), Json(-50));
    store.write(keys::kTotalPoints, 70);
    store.write(keys::kPointsSport, Json::array());
    resetCategory(store, category(2));
    // Points that are not a number count as 0, and the total stays at 70.
    EXPECT_EQ(store.read(keys::kTotalPoints), Json(70));
    EXPECT_EQ(store.read(keys::kSolvedAnimals), std::nullopt); // other categories untouched
}

} // namespace
} // namespace plonkaro
