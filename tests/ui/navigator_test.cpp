/*
 * Runs a Navigator on a Stage and a Scheduler and checks its stack, its slides and the order of
 * view events. Views from the fixture's factory write their events to one shared Journal, which
 * the tests compare with the expected lines. setFirstView acts at once, while pushes and pops wait
 * for navigator.flush, which the fixture hangs on the scheduler's after-event hook. Tests make
 * requests, let a flush happen and advance the clock to a point in the slide or past its end.
 */
#include "platform/ui/Navigator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

// alive goes up in the TestView constructor and down in its destructor, so it tells how many views
// exist now, while lines also keeps what destroyed views wrote.
struct Journal {
    std::vector<std::string> lines;
    int alive = 0;
    int framesSeen = 0;
};

class TestView : public View {
public:
    TestView(std::string viewName, Journal& journal) : View(400, 300), name_(std::move(viewName)), journal_(journal) {
        ++journal_.alive;
        note("construct");
        preinitialize.bind(this, &TestView::onPreinit);
        addedToStage.bind(this, &TestView::onAdded);
        viewActivate.bind(this, &TestView::onActivate);
        viewDeactivate.bind(this, &TestView::onDeactivate);
        backKeyPressed.bind(this, &TestView::onBack);
    }
    ~TestView() override {
        --journal_.alive;
        note("destroy");
    }
    std::string className() const override { return name_; }
    void onPreinit() { note("preinit"); }
    void onAdded() { note("added"); }
    void onActivate() { note("activate"); }
    void onDeactivate() { note("deactivate"); }
    // The event comes by reference, so preventDefault reaches the sender. cancelBack is read on
    // each press, which lets a test refuse one press and allow the next.
    void onBack(BackKeyEvent& e) {
        note("back");
        if (cancelBack) e.preventDefault();
    }
    bool cancelBack = false;

protected:
    void note(const std::string& what) { journal_.lines.push_back(name_ + " " + what); }
    std::string name_;
    Journal& journal_;
};

// A view with a timer of its own and a frame handler, both started when
// it is made, each noting what it does.
class BusyView : public TestView {
public:
    // The base constructor runs before timer_ exists, so "Busy construct" is noted first. The
    // class itself never stops the timer or unbinds the frame handler.
    BusyView(Scheduler& scheduler, Journal& journal) : TestView("Busy", journal), timer_(scheduler, 200, 1) {
        ownTimer(timer_);
        timer_.tick.bind(this, &BusyView::onTick);
        timer_.start();
        scheduler.frame.bind(this, &BusyView::onFrame);
    }
    void onTick() { journal_.lines.push_back("Busy tick"); }
    void onFrame() { ++journal_.framesSeen; }

private:
    Timer timer_;
};

struct Fixture : ::testing::Test {
    // The first function says which class names exist, the second makes the view. The second would
    // build a TestView for any other name, so only the first can turn "Nope" away.
    Fixture()
        : stage(400, 300),
          navigator(stage, scheduler,
                    {[](const std::string& n) { return n == "A" || n == "B" || n == "Busy"; },
                     [this](const std::string& n) -> std::shared_ptr<View> {
                         if (n == "Busy") return std::make_shared<BusyView>(scheduler, journal);
                         return std::make_shared<TestView>(n, journal);
                     }}) {
        scheduler.setAfterEvent([this] { navigator.flush(); });
    }
    // Members are destroyed in reverse order, the navigator first and the journal last. Views
    // write to the journal from their destructors, so it has to outlive them.
    Journal journal;
    Scheduler scheduler;
    Stage stage;
    Navigator navigator;
};

TEST_F(Fixture, FirstViewIsShownAtOnceWithItsEventsInOrder) {
    navigator.setFirstView("A");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"A construct", "A preinit", "A added", "A activate"}));
    EXPECT_EQ(navigator.stack(), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(navigator.transitionRunning());
}

TEST_F(Fixture, RequestsWaitForTheHandlersAndTheSlideThenActivate) {
    navigator.setFirstView("A");
    journal.lines.clear();
    navigator.pushView("B");
    EXPECT_EQ(navigator.stack().size(), 1u); // nothing happens inside the handler
    navigator.flush();
    EXPECT_EQ(navigator.stack(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(navigator.transitionRunning());
    EXPECT_TRUE(stage.inputBlocked());
    // B is built before A is told to deactivate; "B activate" is missing because it comes only
    // when the slide ends.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"B construct", "B preinit", "A deactivate", "B added"}));
    // At 150 ms the slide is still under way; the next 200 make 350 in all, by which it must be
    // over.
    scheduler.advance(150);
    EXPECT_GT(navigator.activeView()->x, 0); // sliding in from the right
    scheduler.advance(200);
    EXPECT_FALSE(navigator.transitionRunning());
    EXPECT_FALSE(stage.inputBlocked());
    EXPECT_EQ(navigator.activeView()->x, 0);
    // With a single view alive, A's destroy line must stand before this one.
    EXPECT_EQ(journal.lines.back(), "B activate");
    EXPECT_EQ(journal.alive, 1); // the covered view is gone
}

// The stack goes from A, B by way of A to A, A. The two entries share a name but are separate
// places, and just the top one has a live view.
TEST_F(Fixture, PopThenPushInOneHandlerMakesOnlyTheFinalView) {
    navigator.setFirstView("A");
    navigator.pushView("B");
    scheduler.advance(400);
    journal.lines.clear();
    navigator.popView();
    navigator.pushView("A");
    scheduler.eventDone();
    scheduler.advance(400);
    EXPECT_EQ(navigator.stack(), (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(journal.alive, 1);
    EXPECT_EQ(journal.lines.front(), "A construct");
}

TEST_F(Fixture, ACoveredViewIsMadeAnewWhenItComesBack) {
    navigator.setFirstView("A");
    auto* first = navigator.activeView();
    navigator.pushView("B");
    scheduler.advance(400);
    navigator.popView();
    scheduler.eventDone();
    scheduler.advance(400);
    EXPECT_EQ(navigator.activeView()->className(), "A");
    // The journal is not cleared here, so the count takes in the construct from setFirstView and
    // the one after the pop.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "A construct"), 2);
    (void)first;
}

TEST_F(Fixture, BackKeyGoesToTheTopViewFirstAndMayBeCancelled) {
    navigator.setFirstView("A");
    navigator.pushView("B");
    scheduler.advance(400);
    static_cast<TestView*>(navigator.activeView())->cancelBack = true;
    navigator.backKey();
    scheduler.eventDone();
    EXPECT_EQ(navigator.stack().size(), 2u);
    static_cast<TestView*>(navigator.activeView())->cancelBack = false;
    navigator.backKey();
    scheduler.eventDone();
    scheduler.advance(400);
    EXPECT_EQ(navigator.stack(), (std::vector<std::string>{"A"}));
    navigator.backKey(); // the last view stays
    scheduler.eventDone();
    EXPECT_EQ(navigator.stack(), (std::vector<std::string>{"A"}));
}

TEST_F(Fixture, RequestsDuringASlideAreCarriedOutWhenItEnds) {
    navigator.setFirstView("A");
    navigator.pushView("B");
    scheduler.eventDone();
    // 100 ms is inside the slide, so the flush after the next push must leave the stack at two
    // entries.
    scheduler.advance(100);
    navigator.pushView("A");
    scheduler.eventDone();
    EXPECT_EQ(navigator.stack().size(), 2u);
    scheduler.advance(1000);
    EXPECT_EQ(navigator.stack(), (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(journal.alive, 1);
}

TEST_F(Fixture, AViewReplacedWhileItSlidesInIsNeverActivated) {
    navigator.setFirstView("A");
    navigator.pushView("B");
    scheduler.eventDone();
    scheduler.advance(100);
    navigator.popView();
    navigator.pushView("A");
    scheduler.eventDone();
    scheduler.advance(1000);
    EXPECT_EQ(navigator.stack(), (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "B activate"), 0);
    // B is deactivated although it was never activated: the two events need not come in pairs.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "B deactivate"), 1);
    EXPECT_EQ(journal.lines.back(), "A activate");
    EXPECT_EQ(journal.alive, 1);
}

TEST_F(Fixture, ACoveredViewHearsNoFramesAndItsTimersStopAtOnce) {
    navigator.setFirstView("Busy");
    // Half of the timer's 200 ms pass, so frames have been heard but the tick is still due when A
    // covers the view.
    scheduler.advance(100);
    const int framesBefore = journal.framesSeen;
    EXPECT_GT(framesBefore, 0);
    navigator.pushView("A");
    scheduler.eventDone();
    // The slide outlasts the busy view's timer, which would have ticked
    // while the view slid out.
    scheduler.advance(1000);
    // An equal count means the handler was cut off before the slide's first frame, not at its end.
    EXPECT_EQ(journal.framesSeen, framesBefore);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "Busy tick"), 0);
    EXPECT_EQ(navigator.activeView()->className(), "A");
}

TEST_F(Fixture, UnknownClassesArePushedNowhere) {
    navigator.setFirstView("A");
    navigator.pushView("Nope");
    scheduler.eventDone();
    EXPECT_EQ(navigator.stack().size(), 1u);
    EXPECT_FALSE(navigator.transitionRunning());
}

} // namespace
} // namespace plonkaro
