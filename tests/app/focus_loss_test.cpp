// A loss of focus at any moment while a puzzle opens: from the tap that
// starts it (a category box in the menu, or the result's next button) to
// three seconds after, one frame at a time. Whenever it comes, the player
// who returns finds a fresh menu, hears nothing, and the puzzle that was
// left has written nothing.

#include "support/Controls.h"
#include "support/PuzzleFixture.h"
#include "support/Taps.h"

#include "platform/audio/RecordingAudio.h"
#include "views/MarvoltHomeView.h"

#include <gtest/gtest.h>

#include <sstream>

namespace plonkaro {
namespace {

using test_support::tapOn;
using test_support::TestProgram;
using test_support::visibleControl;

struct Opening {
    int category;
    bool viaNextButton; // else a tap on the category's box in the menu
};

std::string describe(const Opening& o) {
    return std::string(category(o.category).puzzleView) + (o.viaNextButton ? " via next" : " via its box");
}

constexpr int kFramesSwept = 3 * Scheduler::kFramesPerSecond;
// Past the loading second, the slide and the puzzle's own start.
constexpr double kSettleMs = 2000;

// A finished puzzle of the category whose result buttons are shown; two
// words are left unsolved, so that next opens a puzzle with a word.
bool showResultButtons(TestProgram& p, const Category& c) {
    Json solved = Json::array();
    for (std::size_t i = 3; i <= 50; ++i) solved.push_back(std::string(c.words()[i]));
    p->store().write(c.solvedKey, solved);
    p.open(c.puzzleView);
    auto* puzzle = dynamic_cast<PuzzleView*>(p->navigator().activeView());
    if (!puzzle) return false;
    test_support::layWordOnFloor(*puzzle);
    p.wait(5200);
    return puzzle->snapshot().resultButtons;
}

// What went wrong when the focus was lost `frames` frames after the tap;
// empty when nothing did.
std::string lossAfter(const Opening& opening, int frames) {
    const Category& c = category(opening.category);
    TestProgram p;
    std::ostringstream faults;
    if (opening.viaNextButton && !showResultButtons(p, c)) return "no result buttons to tap";
    const Node* control =
        visibleControl(*p->navigator().activeView(), opening.viaNextButton ? "_tryagain" : c.boxField);
    if (!control) return "nothing to tap";
    tapOn(*p, *control);
    const Json before = p->store().all();
    const double tappedAt = p->scheduler().now();

    p->scheduler().advanceFrames(frames);
    p->deactivate();
    p.wait(500);
    p->activate();
    p.wait(std::max(0.0, tappedAt + 3000 + kSettleMs - p->scheduler().now()));

    auto* home = dynamic_cast<MarvoltHomeView*>(p->navigator().activeView());
    if (!home) {
        faults << "the top view is " << p->navigator().activeView()->className() << "; ";
    } else if (home->loadingShown()) {
        faults << "the menu is not a fresh one; ";
    }
    if (p->navigator().transitionRunning()) faults << "a slide still runs; ";
    for (const std::string& sound : p->audio().playingNow()) faults << sound << " plays; ";
    if (p->store().all() != before) faults << "the store changed: " << p->store().all().dump() << "; ";
    return faults.str();
}

class FocusLossWhileAPuzzleOpens : public ::testing::TestWithParam<Opening> {};

TEST_P(FocusLossWhileAPuzzleOpens, LeavesAFreshSilentMenuAndNothingWritten) {
    for (int frames = 0; frames <= kFramesSwept; ++frames) {
        const std::string faults = lossAfter(GetParam(), frames);
        EXPECT_EQ(faults, "") << describe(GetParam()) << ", focus lost " << frames << " frames after the tap";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCategory, FocusLossWhileAPuzzleOpens,
                         ::testing::Values(Opening{1, false}, Opening{2, false}, Opening{3, false}, Opening{4, false},
                                           Opening{1, true}, Opening{2, true}, Opening{3, true}, Opening{4, true}),
                         [](const ::testing::TestParamInfo<Opening>& paramInfo) {
                             return std::string(category(paramInfo.param.category).puzzleView) +
                                    (paramInfo.param.viaNextButton ? "ViaNext" : "ViaBox");
                         });

} // namespace
} // namespace plonkaro
