#include "platform/display/Stage.h"
#include "platform/runtime/Scheduler.h"
#include "platform/ui/Scroller.h"
#include "platform/ui/Spacer.h"
#include "TapLog.h"
#include "support/Taps.h"

#include <gtest/gtest.h>

namespace plonkaro {
namespace {

using fixtures::box;
using fixtures::TapLog;

// A 400 px wide scroller over a row of three boxes (the last one ends at
// x = 540) and a spacer that ends at x = 650, so the row scrolls by 250.
// Beneath the scroller, in a gap of the row, lies a picture of the view.
class ScrollerTest : public ::testing::Test {
protected:
    ScrollerTest() {
        stage.viewLayer().addChild(picture);
        stage.viewLayer().addChild(scroller);
        for (auto& b : boxes) {
            row->addChild(b);
            log.listen(*b);
        }
        log.listen(*picture);
        spacer->setPosition(640, 0);
        row->addChild(spacer);
        scroller->setViewport(row);
    }

    void tap(Vec2 p) { test_support::tapAt(stage, p); }

    // Presses at from, moves by step each frame for the given number of
    // frames, waits holdMs with the finger still and lifts it.
    void swipe(Vec2 from, float step, int frames, double holdMs = 0) {
        stage.pointerDown(from);
        Vec2 p = from;
        for (int i = 0; i < frames; ++i) {
            scheduler.advance(Scheduler::kFrameMs);
            p.x += step;
            stage.pointerMove(p);
        }
        scheduler.advance(holdMs);
        stage.pointerUp(p);
    }

    // Lets frames pass until the content rests, for at most ten seconds.
    void settle() {
        for (int i = 0; i < 300 && scroller->coasting(); ++i) scheduler.advanceFrames(1);
    }

    Stage stage{400, 300};
    Scheduler scheduler;
    std::shared_ptr<Scroller> scroller = make<Scroller>(scheduler, 400.0f, 300.0f);
    std::shared_ptr<Container> row = make<Container>();
    std::shared_ptr<Sprite> boxes[3] = {box("first", {10, 100, 150, 100}), box("second", {200, 100, 150, 100}),
                                        box("third", {390, 100, 150, 100})};
    std::shared_ptr<Spacer> spacer = make<Spacer>(10.0f, 10.0f);
    std::shared_ptr<Sprite> picture = box("picture", {165, 120, 30, 60});
    TapLog log;
};

TEST_F(ScrollerTest, ScrollsFromZeroToTheSpacersRightEdge) {
    EXPECT_FLOAT_EQ(scroller->maxScrollPosition(), 250);

    const struct {
        float asked;
        float expected;
    } cases[] = {{-40, 0}, {0, 0}, {120, 120}, {250, 250}, {900, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        scroller->setScrollPosition(c.asked);
        EXPECT_FLOAT_EQ(scroller->scrollPosition(), c.expected);
        EXPECT_FLOAT_EQ(boxes[0]->stageBounds().x, 10 - c.expected);
    }

    // Without the spacer the row ends with the last box.
    row->removeChild(*spacer);
    EXPECT_FLOAT_EQ(scroller->maxScrollPosition(), 140);
    // Content that fits does not scroll at all.
    row->removeChild(*boxes[2]);
    EXPECT_FLOAT_EQ(scroller->maxScrollPosition(), 0);
    scroller->setScrollPosition(30);
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 0);
}

TEST_F(ScrollerTest, ContentLeftOfTheOriginAddsNoScrollRoom) {
    row->addChild(box("overhang", {-300, 0, 50, 50}));
    EXPECT_FLOAT_EQ(scroller->maxScrollPosition(), 250);
}

TEST_F(ScrollerTest, ADragBeyondTheThresholdScrollsAndTapsNothing) {
    // Pressed on the second box, which stays under the finger all the way.
    stage.pointerDown({275, 150});
    stage.pointerMove({255, 150});
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 20);
    stage.pointerMove({155, 150});
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 120);
    EXPECT_TRUE(scroller->dragging());
    // Back and forth: the content keeps following the finger.
    stage.pointerMove({215, 150});
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 60);
    scheduler.advance(500);
    stage.pointerUp({215, 150});

    EXPECT_TRUE(log.taps.empty());
    EXPECT_FALSE(scroller->dragging());
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 60);

    // The next plain tap goes through again.
    tap({215, 150});
    EXPECT_EQ(log.taps, std::vector<std::string>{"second"});
}

TEST_F(ScrollerTest, AFingerDraggedPastAnEndHoldsTheContentAtThatEnd) {
    stage.pointerDown({275, 150});
    stage.pointerMove({375, 150});
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 0);
    stage.pointerMove({-100, 150});
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 250);
    stage.pointerUp({-100, 150});
    settle();
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 250);
}

TEST_F(ScrollerTest, SmallJitterStillTaps) {
    // Only sideways movement counts towards a scroll, and only beyond the
    // threshold.
    const Vec2 jitters[] = {{3, 0}, {-Scroller::kDragThresholdPx, 0}, {6, -5}, {0, 40}};
    for (const Vec2 jitter : jitters) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{jitter.x, jitter.y}));
        log.clear();
        const Vec2 press{275, 150};
        const Vec2 moved{press.x + jitter.x, press.y + jitter.y};
        stage.pointerDown(press);
        stage.pointerMove(moved);
        stage.pointerMove(press);
        stage.pointerMove(moved);
        stage.pointerUp(moved);
        EXPECT_EQ(log.taps, std::vector<std::string>{"second"});
        EXPECT_FLOAT_EQ(scroller->scrollPosition(), 0);
    }
}

TEST_F(ScrollerTest, ThresholdAndFollowingAreMeasuredThroughTheTransform) {
    // At twice the size, a finger that moves 12 stage px moves 6 units of
    // the content: that is a scroll, though 6 is under the threshold.
    auto zoom = make<Container>();
    zoom->setScale(2);
    stage.viewLayer().addChild(zoom);
    zoom->addChild(scroller);
    const Vec2 onSecond{2 * 275, 2 * 150};

    stage.pointerDown(onSecond);
    stage.pointerMove({onSecond.x - 6, onSecond.y});
    stage.pointerUp({onSecond.x - 6, onSecond.y});
    EXPECT_EQ(log.taps, std::vector<std::string>{"second"});
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 0);

    log.clear();
    stage.pointerDown(onSecond);
    stage.pointerMove({onSecond.x - 12, onSecond.y});
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 6);
    stage.pointerMove({onSecond.x - 100, onSecond.y});
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 50);
    scheduler.advance(500);
    stage.pointerUp({onSecond.x - 100, onSecond.y});
    EXPECT_TRUE(log.taps.empty());
}

TEST_F(ScrollerTest, ThrownContentCoastsAndComesToRestWithinBounds) {
    swipe({275, 150}, -10, 3);
    const float released = scroller->scrollPosition();
    EXPECT_FLOAT_EQ(released, 30);
    ASSERT_TRUE(scroller->coasting());

    scheduler.advanceFrames(1);
    const float afterOneFrame = scroller->scrollPosition();
    EXPECT_GT(afterOneFrame, released);
    scheduler.advanceFrames(1);
    const float afterTwoFrames = scroller->scrollPosition();
    // It slows down: the second frame covers less ground than the first.
    EXPECT_GT(afterTwoFrames, afterOneFrame);
    EXPECT_LT(afterTwoFrames - afterOneFrame, afterOneFrame - released);

    settle();
    EXPECT_FALSE(scroller->coasting());
    const float rest = scroller->scrollPosition();
    EXPECT_GT(rest, afterTwoFrames);
    // A gentle throw runs out of speed before the end.
    EXPECT_LT(rest, scroller->maxScrollPosition());
    // At rest it leaves the frame event alone and stays where it is.
    EXPECT_TRUE(scheduler.frame.empty());
    scheduler.advance(2000);
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), rest);
}

TEST_F(ScrollerTest, AHardThrowStopsAtTheEnd) {
    const struct {
        const char* name;
        float start;
        float step;
        float end;
    } cases[] = {{"towards the end", 0, -60, 250}, {"back to the start", 250, 60, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scroller->setScrollPosition(c.start);
        swipe({275, 150}, c.step, 2);
        settle();
        EXPECT_FALSE(scroller->coasting());
        EXPECT_FLOAT_EQ(scroller->scrollPosition(), c.end);
        EXPECT_TRUE(scheduler.frame.empty());
    }
}

TEST_F(ScrollerTest, AFingerThatStopsBeforeLiftingThrowsNothing) {
    swipe({275, 150}, -15, 4, 200);
    EXPECT_FALSE(scroller->coasting());
    scheduler.advance(1000);
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 60);
}

TEST_F(ScrollerTest, APressOnCoastingContentStopsIt) {
    swipe({275, 150}, -15, 4);
    scheduler.advanceFrames(2);
    ASSERT_TRUE(scroller->coasting());
    const float caught = scroller->scrollPosition();
    // On a box, as the content stands now (a gap is not the content's).
    const Rect third = boxes[2]->stageBounds();
    const Vec2 onThird{third.x + 20, third.y + 20};
    ASSERT_LT(onThird.x, 400);
    stage.pointerDown(onThird);
    scheduler.advance(1000);
    EXPECT_FALSE(scroller->coasting());
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), caught);
    stage.pointerUp(onThird);
}

TEST_F(ScrollerTest, EmptyAreasLetTheFingerThroughToThePictureBelow) {
    // In the gap between the first two boxes, and on the spacer's area.
    tap({180, 150});
    EXPECT_EQ(log.taps, std::vector<std::string>{"picture"});

    // A swipe that starts in the gap is not the scroller's.
    log.clear();
    stage.pointerDown({180, 150});
    stage.pointerMove({120, 150});
    stage.pointerUp({120, 150});
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 0);

    // Where the content is, the content catches the finger.
    tap({80, 150});
    EXPECT_EQ(log.taps, std::vector<std::string>{"first"});

    // Scrolled, the picture shows through the gap that now lies above it.
    log.clear();
    scroller->setScrollPosition(190);
    EXPECT_EQ(stage.root().hitTest({180, 150}), picture.get());
    scroller->setScrollPosition(100);
    EXPECT_EQ(stage.root().hitTest({180, 150}), boxes[1].get());
}

TEST_F(ScrollerTest, ANewViewportStartsAtZero) {
    scroller->setScrollPosition(200);
    auto other = make<Container>();
    other->addChild(box("wide", {0, 0, 1000, 50}));
    scroller->setViewport(other);
    EXPECT_EQ(row->parent(), nullptr);
    EXPECT_EQ(other->parent(), scroller.get());
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 0);
    EXPECT_FLOAT_EQ(scroller->maxScrollPosition(), 600);
}

} // namespace
} // namespace plonkaro
