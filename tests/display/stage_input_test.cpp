/*
 * Checks how a tree of nodes finds the one under a point, and how a stage turns pointer positions
 * into press, release and tap events. The tests put filled boxes into the stage's layers, let an
 * EventLog listen to some of them, send pointer calls and compare the logged lines in their exact
 * order. Blocked input, a modal node or a node that claims the drag changes which events arrive.
 * Hit tests on the root look at the tree alone, while pointer calls go through these rules as
 * well.
 */
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plonkaro {
namespace {

std::shared_ptr<Sprite> box(std::string name, Rect r) {
    auto s = make<Sprite>();
    s->name = std::move(name);
    // The filled rectangle is what a point can hit. It lies in the sprite's own coordinates, so a
    // box at x = 100 still has its origin at 0.
    s->graphics().fillRect(r, {0xFF0000, 1});
    return s;
}

// Writes one line for each event a node gets, naming the node the event is meant for and the one
// whose listener runs. The two differ when an event has bubbled, as in "press button at group".
struct EventLog : Receiver {
    void press(PointerEvent& e) { lines.push_back("press " + e.target->name + " at " + e.currentTarget->name); }
    void release(PointerEvent& e) { lines.push_back("release " + e.target->name + " at " + e.currentTarget->name); }
    void tap(PointerEvent& e) { lines.push_back("tap " + e.target->name + " at " + e.currentTarget->name); }
    void listen(Node& n) {
        n.pressed.bind(this, &EventLog::press);
        n.released.bind(this, &EventLog::release);
        n.tapped.bind(this, &EventLog::tap);
    }
    std::vector<std::string> lines;
};

TEST(Node, HitTestFollowsTranslationScaleAndRotation) {
    Stage stage(800, 600);
    auto parent = make<Container>();
    parent->name = "parent";
    parent->setPosition(100, 100);
    parent->setScale(2);
    auto child = box("child", {0, 0, 10, 10});
    child->setPosition(5, 0);
    child->rotation = 90; // the square now spans x in [-10, 0] of its own origin
    parent->addChild(child);
    stage.viewLayer().addChild(parent);

    // The child's origin is at 100 + 2 * 5 = 110 on the stage. Turned, its square of 10 covers x
    // from 90 to 110 and y from 100 to 120 after scaling. So (105, 105) hits, while (115, 105)
    // misses, though it would hit an unturned square, which covers x from 110 to 130.
    EXPECT_EQ(stage.root().hitTest({100 + 2 * 5 - 5, 100 + 5}), child.get());
    EXPECT_EQ(stage.root().hitTest({100 + 2 * 5 + 5, 100 + 5}), nullptr);
    const Rect b = child->stageBounds();
    // Compared with a tolerance, as the rotation is computed in floating point.
    EXPECT_NEAR(b.x, 90, 1e-3);
    EXPECT_NEAR(b.w, 20, 1e-3);
    child->visible = false;
    // Inside the bounds checked above, so only the hidden state can explain the miss.
    EXPECT_EQ(stage.root().hitTest({95, 105}), nullptr);
}

TEST(Node, LaterChildrenAreOnTopAndSetChildIndexReorders) {
    Stage stage(100, 100);
    auto a = box("a", {0, 0, 50, 50});
    auto b = box("b", {0, 0, 50, 50});
    stage.viewLayer().addChild(a);
    stage.viewLayer().addChild(b);
    EXPECT_EQ(stage.root().hitTest({10, 10}), b.get());
    // Index 0 is the bottom, so this puts b beneath a.
    stage.viewLayer().setChildIndex(*b, 0);
    EXPECT_EQ(stage.root().hitTest({10, 10}), a.get());
    a->mouseEnabled = false;
    // A node with the mouse disabled does not block the point; it falls through to the node below.
    EXPECT_EQ(stage.root().hitTest({10, 10}), b.get());
}

TEST(Node, ARemovedNodeSurvivesWhileSomeoneKeepsIt) {
    auto parent = make<Container>();
    auto child = box("c", {0, 0, 1, 1});
    parent->addChild(child);
    parent->removeChildren();
    EXPECT_EQ(child->parent(), nullptr);
    parent->addChild(child);
    auto other = make<Container>();
    other->addChild(child); // moves
    EXPECT_EQ(parent->numChildren(), 0u);
    EXPECT_EQ(child->parent(), other.get());
    // Drops the only reference to this container. The child lives on through its own pointer and
    // must not keep a link to a parent that is gone.
    other.reset();
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(Stage, PressReleaseAndTapBubbleFromTargetToAncestors) {
    Stage stage(200, 200);
    auto group = make<Container>();
    group->name = "group";
    auto button = box("button", {0, 0, 50, 50});
    group->addChild(button);
    stage.viewLayer().addChild(group);
    EventLog log;
    log.listen(*button);
    log.listen(*group);

    stage.pointerDown({10, 10});
    // Not the point of the press but still on the same box, which is enough for a tap.
    stage.pointerUp({12, 12});
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"press button at button", "press button at group", "release button at button",
                                        "release button at group", "tap button at button", "tap button at group"}));
}

TEST(Stage, ReleaseElsewhereIsNoTapAndBlockedInputIsDropped) {
    Stage stage(200, 200);
    auto a = box("a", {0, 0, 50, 50});
    auto b = box("b", {100, 0, 50, 50});
    stage.viewLayer().addChild(a);
    stage.viewLayer().addChild(b);
    EventLog log;
    log.listen(*a);
    log.listen(*b);
    stage.pointerDown({10, 10});
    // Both ends of the gesture get a release, the node under the pointer first, and neither gets a
    // tap.
    stage.pointerUp({110, 10});
    // b is under the finger; a, where the press began, learns of it too.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"press a at a", "release b at b", "release a at a"}));

    log.lines.clear();
    stage.setInputBlocked(true);
    stage.pointerDown({10, 10});
    stage.pointerUp({10, 10});
    EXPECT_TRUE(log.lines.empty());
}

struct Claimer : Container {
    // Measured from where the press began, and only sideways: 4 is not enough, exactly 8 is not
    // either, 20 is.
    bool claimsDrag(Vec2 from, Vec2 now) override { return std::abs(now.x - from.x) > 8; }
    void dragMoved(Vec2) override { ++moves; }
    void dragEnded(Vec2) override { ended = true; }
    int moves = 0;
    bool ended = false;
};

TEST(Stage, ANodeThatClaimsTheDragCancelsTheTap) {
    Stage stage(200, 200);
    auto scroller = make<Claimer>();
    auto item = box("item", {0, 0, 100, 100});
    scroller->addChild(item);
    stage.viewLayer().addChild(scroller);
    EventLog log;
    log.listen(*item);

    stage.pointerDown({10, 10});
    stage.pointerMove({14, 10}); // a little jitter still taps
    stage.pointerUp({14, 10});
    EXPECT_EQ(log.lines.back(), "tap item at item");

    log.lines.clear();
    stage.pointerDown({10, 10});
    stage.pointerMove({30, 10});
    stage.pointerMove({40, 10});
    stage.pointerUp({40, 10});
    // The move that wins the claim is already passed on, and so is the next one. The count was not
    // reset after the first gesture, so 2 also shows that the jitter never reached the scroller.
    EXPECT_EQ(scroller->moves, 2);
    EXPECT_TRUE(scroller->ended);
    // The item still gets its release to match the press; only the tap is withheld.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"press item at item", "release item at item"}));
}

TEST(Stage, AModalNodeTakesAllInput) {
    Stage stage(200, 200);
    auto below = box("below", {0, 0, 200, 200});
    auto dialog = box("dialog", {50, 50, 20, 20});
    stage.viewLayer().addChild(below);
    stage.popupLayer().addChild(dialog);
    stage.setModal(dialog);
    // The modal node does not change the tree's own hit test; it is the stage that holds back the
    // pointer events below.
    EXPECT_EQ(stage.root().hitTest({10, 10}), below.get());
    EventLog log;
    log.listen(*below);
    // Outside the dialog, which covers 50 to 70 both ways, and on the box beneath it.
    stage.pointerDown({10, 10});
    stage.pointerUp({10, 10});
    EXPECT_TRUE(log.lines.empty());
    stage.clearModal();
    stage.pointerDown({10, 10});
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
} // namespace plonkaro
