#include "support/PuzzleFixture.h"

#include "platform/store/Readings.h"

#include <algorithm>

namespace plonkaro {
namespace {

using test_support::layWordOnFloor;
using test_support::TestProgram;

PuzzleView& openPuzzle(TestProgram& program, const Category& c) {
    program.open(c.puzzleView);
    auto* puzzle = dynamic_cast<PuzzleView*>(program->navigator().activeView());
    if (!puzzle) throw std::runtime_error("no puzzle on top");
    return *puzzle;
}

// The points a result shows on its "Points: " line.
double shownPoints(const PuzzleView& puzzle) {
    const std::string text = puzzle.snapshot().result->text;
    return std::stod(text.substr(text.rfind("Points: ") + 8));
}

// Two copies of the game on one store, each in a puzzle of the same
// category: each solve appends its word to the list as stored at the
// solve, so neither word is lost, and the points of both are counted.
TEST(TwoCopies, EachSolveKeepsTheWordTheOtherSolvedMeanwhile) {
    const Category& animals = category(1);
    TestProgram first;
    Json solved = Json::array();
    for (std::size_t i = 3; i <= 50; ++i) solved.push_back(std::string(animals.words()[i]));
    first->store().write(animals.solvedKey, solved);
    const std::string left[] = {std::string(animals.words()[1]), std::string(animals.words()[2])};

    PuzzleView& firstPuzzle = openPuzzle(first, animals);
    std::unique_ptr<TestProgram> second;
    for (std::uint64_t seed = 1; seed < 50; ++seed) {
        second = TestProgram::onStore(first.storeFile(), seed);
        if (openPuzzle(*second, animals).snapshot().word != firstPuzzle.snapshot().word) break;
    }
    PuzzleView& secondPuzzle = openPuzzle(*second, animals);
    ASSERT_NE(firstPuzzle.snapshot().word, secondPuzzle.snapshot().word);

    layWordOnFloor(firstPuzzle);
    first.wait(2500);
    ASSERT_TRUE(firstPuzzle.snapshot().result);
    layWordOnFloor(secondPuzzle);
    second->wait(2500);
    ASSERT_TRUE(secondPuzzle.snapshot().result);

    const auto list = readTextList(first->store().read(animals.solvedKey));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 50u);
    for (const std::string& word : left) {
        EXPECT_EQ(std::count(list->begin(), list->end(), word), 1) << word;
    }
    const double bothPoints = shownPoints(firstPuzzle) + shownPoints(secondPuzzle);
    EXPECT_EQ(readInt(first->store().read(keys::kTotalPoints)), bothPoints);
    EXPECT_EQ(readInt(first->store().read(animals.pointsKey)), bothPoints);
    EXPECT_EQ(readPlain(first->store().read(keys::kSolvedCount)), 2.0);
}

} // namespace
} // namespace plonkaro
