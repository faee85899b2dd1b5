// The runner's drag-tile puts a tile where the script says: the finger
// holds on until the tile's swing has died down over the point, so the tile
// is let go there and lands close below it.

#include "support/RunScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace plonkaro {
namespace {

using nlohmann::json;
using test_support::runScript;

const std::string kStart = "tap-on _tiereBox\nwait 5500\n";

// The box that the dump reports holds the tiles once they have fallen, and
// the lowest of them lies on its floor.
TEST(DragTile, TheDumpedBoxHoldsTheFallenTiles) {
    const auto look = runScript(kStart + "dump\n");
    ASSERT_EQ(look.exitStatus, 0) << look.stderrText;
    const json& box = look.dumps.at(0).at("playfield");
    const double side = box.at("side");
    double lowestBottom = 0;
    for (const json& tile : look.dumps.at(0).at("tiles")) {
        const double x = tile["x"], y = tile["y"];
        EXPECT_GT(x - side / 2, box["left"].get<double>() - 1);
        EXPECT_LT(x + side / 2, box["right"].get<double>() + 1);
        EXPECT_GT(y - side / 2, box["ceiling"].get<double>());
        EXPECT_LT(y + side / 2, box["floor"].get<double>() + 1);
        lowestBottom = std::max(lowestBottom, y + side / 2);
    }
    EXPECT_NEAR(lowestBottom, box["floor"].get<double>(), 0.05 * side);
}

TEST(DragTile, LetsGoOnlyOnceTheTileRestsOverItsTargetAndItLandsBelowIt) {
    // The word's tiles lie in a row at the left of the box; the rightmost
    // one has the open floor beside it.
    const auto look = runScript(kStart + "dump\n");
    ASSERT_EQ(look.exitStatus, 0) << look.stderrText;
    const json& tiles = look.dumps.at(0)["tiles"];
    const double side = look.dumps.at(0).at("playfield").at("side");
    std::size_t rightmost = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i]["x"] > tiles[rightmost]["x"]) rightmost = i;
    }
    const double row = tiles[rightmost]["y"];
    ASSERT_LT(tiles[rightmost]["x"].get<double>(), 700.0);

    struct Target {
        double x;
        double above; // tile sides above where the row's centres lie
    };
    // Let go a little above the floor, a tile lands below the point; from
    // higher up it may tumble on as it lands (a tile bounces), so there only
    // the release is checked.
    constexpr double kLittleAbove = 0.5;
    for (const Target target : {Target{720, 0.4}, Target{850, 0.5}, Target{980, 0.3}, Target{1100, 0.2},
                                Target{800, 1.5}, Target{1050, 2.0}}) {
        const double y = row - target.above * side;
        SCOPED_TRACE("to " + std::to_string(target.x) + ", " + std::to_string(y));
        const auto run = runScript(kStart + "drag-tile " + std::to_string(rightmost) + " " + std::to_string(target.x) +
                                   " " + std::to_string(y) + "\ndump\nwait 3000\ndump\n");
        ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
        const json& released = run.dumps.at(0)["tiles"][rightmost];
        const json& resting = run.dumps.at(1)["tiles"][rightmost];
        EXPECT_EQ(run.dumps.at(0)["finger"], "up");
        // Let go still, over the point.
        EXPECT_LT(std::hypot(released["x"].get<double>() - target.x, released["y"].get<double>() - y), 0.1 * side);
        if (target.above > kLittleAbove) continue;
        // Landed below it: it hung turned, so it may tip over a little.
        EXPECT_LT(std::fabs(resting["x"].get<double>() - target.x), 0.5 * side);
        EXPECT_FALSE(resting["awake"]);
    }
}

} // namespace
} // namespace plonkaro
