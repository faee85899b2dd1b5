// The autoplayer behind the runner's `solve`: it must solve every word of
// every category with the finger alone, on the stage sizes the game ships
// for, and give up cleanly when its time is up.

#include "AutoPlaySlots.h"
#include "AutoPlayer.h"
#include "app/Program.h"
#include "support/Controls.h"
#include "support/Taps.h"
#include "support/TestProgram.h"
#include "platform/store/Readings.h"
#include "platform/store/Store.h"
#include "views/Category.h"
#include "views/PuzzleView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

using test_support::TestProgram;

// Counted on the program's scheduler clock, not the wall clock: 120000 ms is two minutes of game
// time for each word. It is both the limit handed to solve() and the bound its measured time is
// checked against.
constexpr double kSolveLimitMs = 120000;

struct StageSize {
    int width;
    int height;
};

// Also serves as the name of a parameterised test, where GoogleTest accepts only letters, digits
// and underscores: 1280 by 720 gives "1280x720".
std::string sizeName(StageSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in StageSize's namespace;
// without it a failing parameter is printed as raw bytes.
void PrintTo(StageSize size, std::ostream* out) { *out << sizeName(size); }

// A puzzle of one catalogue word: every other word of its category is in
// the store's solved list, so the picker has only this one left.
class WordPuzzle {
public:
    // The word must be one of the category's own, or the list written here would cover the whole
    // category and leave nothing to pick.
    WordPuzzle(const Category& category, std::string_view word, StageSize size)
        : category_(category), program_(size.width, size.height) {
        std::vector<std::string> others;
        for (std::string_view w : category.words()) {
            // A word listed twice in the category is written to the solved list once.
            if (w != word && std::find(others.begin(), others.end(), w) == others.end()) others.emplace_back(w);
        }
        // Has to come before open(): the view picks its word from what the store holds at that
        // point.
        program_->store().write(category.solvedKey, others);
        program_.open(category.puzzleView);
    }

    Program& program() { return *program_; }
    // Looked up afresh on each call, and valid only while a PuzzleView is the active view.
    PuzzleView& view() { return *dynamic_cast<PuzzleView*>(program_->navigator().activeView()); }
    // A list that can't be read counts as empty, so a missing record shows up as a word not found
    // rather than as an exception.
    std::vector<std::string> solvedWords() {
        return readTextList(program_->store().read(category_.solvedKey)).value_or(std::vector<std::string>{});
    }
    double now() { return program_->scheduler().now(); }

private:
    // Held by reference: the category must outlive the puzzle.
    const Category& category_;
    TestProgram program_;
};

struct CatalogueWord {
    const Category* category;
    std::string word;
};

// Words repeated within one category are dropped, since they would set up the same puzzle twice.
// The same word in two categories stays as two entries, because each has its own view and solved
// list.
std::vector<CatalogueWord> catalogue() {
    std::vector<CatalogueWord> words;
    for (const Category& category : categories()) {
        for (std::string_view w : category.words()) {
            const bool seen = std::any_of(words.begin(), words.end(), [&](const CatalogueWord& c) {
                return c.category == &category && c.word == w;
            });
            if (!seen) words.push_back({&category, std::string(w)});
        }
    }
    return words;
}

// One test per stage size, not per word, so that the times of all words can be summed up together
// at the end.
class EveryCatalogueWord : public ::testing::TestWithParam<StageSize> {};

TEST_P(EveryCatalogueWord, IsSolvedWithTheFingerAlone) {
    const StageSize size = GetParam();
    struct Solve {
        std::string word;
        double clockMs;
    };
    std::vector<Solve> solves;
    for (const CatalogueWord& entry : catalogue()) {
        // A new program for each word, so no solved list, clock or finger position carries over
        // from the word before.
        WordPuzzle puzzle(*entry.category, entry.word, size);
        ASSERT_EQ(puzzle.view().snapshot().word, entry.word) << "the store did not leave the picker this word";
        const double start = puzzle.now();
        AutoPlayer player(puzzle.program());
        const bool solved = player.solve(kSolveLimitMs);
        const double took = puzzle.now() - start;
        // An unsolved word is reported and skipped, so one run names every word that fails; its
        // time stays out of the summary.
        if (!solved) {
            ADD_FAILURE() << "'" << entry.word << "' (" << entry.category->puzzleView << ") not solved at "
                          << sizeName(size) << " within " << kSolveLimitMs << " ms; the tiles read '"
                          << puzzle.view().snapshot().reading << "'";
            continue;
        }
        // The puzzle itself ended: its result is shown and the word is
        // recorded as solved.
        EXPECT_TRUE(puzzle.view().snapshot().result.has_value()) << entry.word;
        const std::vector<std::string> recorded = puzzle.solvedWords();
        EXPECT_NE(std::find(recorded.begin(), recorded.end(), entry.word), recorded.end()) << entry.word;
        EXPECT_LE(took, kSolveLimitMs) << entry.word;
        solves.push_back({entry.word, took});
    }
    // The median and the largest time below index into the list, so it must not be empty.
    ASSERT_FALSE(solves.empty());
    std::sort(solves.begin(), solves.end(), [](const Solve& a, const Solve& b) { return a.clockMs < b.clockMs; });
    std::ostringstream summary;
    // The list is sorted by time, so the middle entry is the median and the last the largest. With
    // an even count it is the upper of the middle two: of 4 times, index 2, the third smallest.
    summary << sizeName(size) << ": " << solves.size() << " words solved, clock time per word: median "
            << solves[solves.size() / 2].clockMs / 1000 << " s, largest " << solves.back().clockMs / 1000 << " s ('"
            << solves.back().word << "')";
    std::cout << summary.str() << "\n";
    RecordProperty("clock", summary.str());
}

// The size the game starts with runs with every test run; the others are
// for a run by hand (--gtest_also_run_disabled_tests).
INSTANTIATE_TEST_SUITE_P(Default, EveryCatalogueWord, ::testing::Values(StageSize{1280, 720}),
                         [](const auto& paramInfo) { return sizeName(paramInfo.param); });
INSTANTIATE_TEST_SUITE_P(DISABLED_OtherSizes, EveryCatalogueWord,
                         ::testing::Values(StageSize{1024, 768}, StageSize{1920, 1080}),
                         [](const auto& paramInfo) { return sizeName(paramInfo.param); });

// Five seconds are too few for this ten-letter word. The clock must stop exactly at the limit,
// neither earlier nor a frame later, and the same player must then finish the half-done puzzle
// with a fresh limit.
TEST(AutoPlayer, GivesUpWithTheFingerLiftedWhenTimeRunsOutAndCanCarryOnLater) {
    WordPuzzle puzzle(category(1), "schimpanse", {1280, 720});
    const double start = puzzle.now();
    AutoPlayer player(puzzle.program());
    EXPECT_FALSE(player.solve(5000));
    EXPECT_DOUBLE_EQ(puzzle.now(), start + 5000);
    EXPECT_FALSE(puzzle.program().stage().pointerIsDown());
    EXPECT_FALSE(puzzle.view().snapshot().result.has_value());

    EXPECT_TRUE(player.solve(kSolveLimitMs));
    EXPECT_TRUE(puzzle.view().snapshot().result.has_value());
}

TEST(AutoPlayer, TakesOverFromAFingerLeftHoldingATile) {
    WordPuzzle puzzle(category(2), "basketball", {1280, 720});
    puzzle.program().scheduler().advance(4000);
    // Read after the clock has moved on, so the press lands where the tile is now.
    const Vec2 tile = puzzle.view().snapshot().tiles.at(0).centre;
    // No pointerUp follows: the finger is still down, with the tile in hand, when the player
    // starts. The frames between the steps let the program act on each one.
    puzzle.program().pointerDown(tile);
    puzzle.program().scheduler().advanceFrames(2);
    puzzle.program().pointerMove({tile.x + 300, 150});
    puzzle.program().scheduler().advanceFrames(20);
    ASSERT_TRUE(puzzle.view().snapshot().held);

    EXPECT_TRUE(AutoPlayer(puzzle.program()).solve(kSolveLimitMs));
}

TEST(AutoPlayer, ClosesAnOpenMenuAndSolves) {
    WordPuzzle puzzle(category(3), "kartoffel", {1280, 720});
    const Node* button = test_support::namedControl(puzzle.view(), "calloutB");
    ASSERT_NE(button, nullptr);
    test_support::tapOn(puzzle.program(), *button);
    puzzle.program().scheduler().advanceFrames(1);
    // Makes sure the tap really opened the menu; otherwise the solve below would prove nothing
    // about closing it.
    ASSERT_TRUE(puzzle.view().snapshot().callout);

    EXPECT_TRUE(AutoPlayer(puzzle.program()).solve(kSolveLimitMs));
}

TEST(AutoPlayer, HasNothingToSolveWithoutAPuzzle) {
    TestProgram program;
    ASSERT_EQ(dynamic_cast<PuzzleView*>(program->navigator().activeView()), nullptr);
    const double start = program->scheduler().now();
    EXPECT_FALSE(AutoPlayer(*program).solve(kSolveLimitMs));
    // It must refuse at once, without letting any clock time pass.
    EXPECT_EQ(program->scheduler().now(), start);
}

// The places the tiles are set out in: inside the box, in word order from
// left to right, with room between neighbours on the floor, and every
// raised tile resting on the two floor tiles beside it.
TEST(SlotLayout, SetsOutEveryWordLengthInsideTheBoxInWordOrder) {
    for (const StageSize size : {StageSize{1280, 720}, StageSize{1024, 768}, StageSize{1920, 1080}}) {
        const PlayfieldGeometry field = PlayfieldGeometry::forStage(size.width, size.height);
        const float side = field.tileSide;
        // Ten letters is the length of "schimpanse" and "basketball".
        for (std::size_t letters = 3; letters <= 10; ++letters) {
            SCOPED_TRACE(sizeName(size) + ", " + std::to_string(letters) + " letters");
            const SlotLayout layout = SlotLayout::forWord(field, letters);
            ASSERT_EQ(layout.slots.size(), letters);
            // Points into layout.slots, which doesn't change while the loop runs, and starts over
            // as null for each word length.
            const SlotLayout::Slot* previousOnFloor = nullptr;
            for (std::size_t j = 0; j < letters; ++j) {
                const SlotLayout::Slot& slot = layout.slots[j];
                // A slot's x is the centre of its tile, so the edges lie half a side to either
                // hand.
                EXPECT_GE(slot.x - side / 2, field.left);
                EXPECT_LE(slot.x + side / 2, field.right);
                if (j > 0) {
                    EXPECT_GT(slot.x, layout.slots[j - 1].x);
                }
                if (slot.raised()) {
                    ASSERT_TRUE(slot.rightSupport);
                    // The supports are indices into layout.slots. With a side of 100, floor tiles
                    // centred at 0 and 133 and a raised one at 66.5, the overlap on the left is 50
                    // - 16.5 = 33.5, above the 25 asked for; on the right it is 116.5 - 83, the
                    // same.
                    const float left = layout.slots[*slot.leftSupport].x;
                    const float right = layout.slots[*slot.rightSupport].x;
                    EXPECT_FALSE(layout.slots[*slot.leftSupport].raised());
                    EXPECT_FALSE(layout.slots[*slot.rightSupport].raised());
                    EXPECT_LT(left, slot.x);
                    EXPECT_GT(right, slot.x);
                    // It overlaps both supports by a fair part of a side.
                    EXPECT_GT(left + side / 2 - (slot.x - side / 2), 0.25f * side);
                    EXPECT_GT(slot.x + side / 2 - (right - side / 2), 0.25f * side);
                    // A raised tile never becomes previousOnFloor, so the gap below is measured
                    // between floor tiles even when a raised one comes between them in the word.
                    continue;
                }
                // A third of a side between floor tiles, give or take rounding.
                if (previousOnFloor) {
                    // Measured from centre to centre: one side plus a third is about 1.33 sides,
                    // and 1.29 leaves the slack. For a side of 100 that is 129 against 133.
                    EXPECT_GE(slot.x - previousOnFloor->x, 1.29f * side);
                }
                previousOnFloor = &slot;
            }
        }
    }
}

} // namespace
} // namespace plonkaro
