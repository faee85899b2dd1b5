/*
 * Tests Callout, a pop-up panel anchored to a node, on an 800 x 600 stage: opening, closing,
 * content, placement, arrow, modality and destruction. Two records carry the evidence. MenuCallout
 * and Owner write what they do to a shared log, while TapLog notes the taps that reach the
 * background or the button, so an empty tap list means that the callout kept the finger.
 */
#include "platform/display/Stage.h"
#include "platform/ui/Callout.h"
#include "platform/ui/HGroup.h"
#include "TapLog.h"
#include "support/Taps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

using fixtures::box;

// A callout with two 60 x 60 pictures in a row, like an in-game menu: a tap
// on the first one closes the callout through the callout's own handler.
// Everything it does goes to a shared log.
class MenuCallout : public Callout {
public:
    // Keeps a reference to the log, which must therefore outlive the callout.
    MenuCallout(Stage& stage, std::vector<std::string>& log) : Callout(stage), log_(log) {}

    std::shared_ptr<Sprite> icon;
    std::shared_ptr<Sprite> back;

protected:
    // icon and back are null until this runs, so a test can bind to them only after the first
    // opening. By then the callout's own handler is already in place.
    std::shared_ptr<Node> createContent() override {
        log_.push_back("createContent");
        auto row = make<HGroup>();
        icon = box("icon", {0, 0, 60, 60});
        back = box("back", {0, 0, 60, 60});
        row->add(icon);
        row->add(back);
        icon->tapped.bind(this, &MenuCallout::onIconTapped);
        // Binding this late still works because initialize fires after the content has been made.
        initialize.bind(this, &MenuCallout::onInitialize);
        return row;
    }

private:
    // Asks content() at the moment of the signal, so the log shows whether the content was already
    // in place.
    void onInitialize() { log_.push_back(content() ? "initialize with content" : "initialize without content"); }
    void onIconTapped(PointerEvent&) {
        // Logged ahead of close(), so this entry precedes whatever closing sets off.
        log_.push_back("callout closes itself");
        close();
    }

    std::vector<std::string>& log_;
};

// Someone else's handler on the callout's content, bound after opening.
class Owner : public Receiver {
public:
    Owner(MenuCallout& callout, std::vector<std::string>& log) : callout_(callout), log_(log) {}
    void onIconTapped(PointerEvent&) {
        // Logs the state it finds, not just that it was called: "closed" proves that the callout's
        // own handler had already run.
        log_.push_back(callout_.isOpen() ? "owner sees it open" : "owner sees it closed");
    }

private:
    MenuCallout& callout_;
    std::vector<std::string>& log_;
};

// An 800 x 600 stage whose view is a full-stage background with an 80 x 80
// button in the middle.
class CalloutTest : public ::testing::Test {
protected:
    CalloutTest() {
        // The background goes in first, so the button lies over it and takes the taps in the
        // middle.
        stage.viewLayer().addChild(background);
        stage.viewLayer().addChild(button);
        taps.listen(*background);
        taps.listen(*button);
    }

    void tap(Vec2 p) { test_support::tapAt(stage, p); }

    Node& layer() { return stage.popupLayer(); }

    // The order of these members matters: callout is built from stage and log, and as a later
    // member it is destroyed before them.
    Stage stage{800, 600};
    std::shared_ptr<Sprite> background = box("background", {0, 0, 800, 600});
    std::shared_ptr<Sprite> button = box("button", {360, 260, 80, 80});
    std::vector<std::string> log;
    MenuCallout callout{stage, log};
    fixtures::TapLog taps;
};

TEST_F(CalloutTest, OpeningAndClosingTwiceDoNothingMore) {
    // Closing a closed callout leaves the stage alone, even someone else's modal node.
    auto dialog = make<Container>();
    stage.setModal(dialog);
    callout.close();
    EXPECT_EQ(stage.modal(), dialog);
    // Takes the stranger's modal node away, so that the null check after the second opening speaks
    // of the callout alone.
    stage.clearModal();
    EXPECT_FALSE(callout.isOpen());
    EXPECT_EQ(layer().numChildren(), 0u);

    callout.open(*button, false);
    ASSERT_TRUE(callout.isOpen());
    ASSERT_EQ(layer().numChildren(), 1u);
    EXPECT_EQ(layer().children()[0].get(), &callout.popup());
    // Kept for comparison: had the second opening taken effect, the panel would have moved towards
    // the corner box at 0, 0.
    const Rect placed = callout.panelBounds();

    // A second opening, elsewhere and modal, changes nothing.
    auto corner = box("corner", {0, 0, 40, 40});
    stage.viewLayer().addChild(corner);
    callout.open(*corner, true);
    EXPECT_EQ(layer().numChildren(), 1u);
    EXPECT_FLOAT_EQ(callout.panelBounds().x, placed.x);
    EXPECT_FLOAT_EQ(callout.panelBounds().y, placed.y);
    EXPECT_EQ(stage.modal(), nullptr);

    callout.close();
    EXPECT_FALSE(callout.isOpen());
    EXPECT_EQ(layer().numChildren(), 0u);
    callout.close();
    EXPECT_EQ(layer().numChildren(), 0u);

    callout.open(*button, false);
    EXPECT_TRUE(callout.isOpen());
    EXPECT_EQ(layer().numChildren(), 1u);
}

TEST_F(CalloutTest, ContentIsMadeOnceAtTheFirstOpeningThenInitialized) {
    EXPECT_EQ(callout.content(), nullptr);
    EXPECT_TRUE(log.empty());

    callout.open(*button, false);
    EXPECT_EQ(log, (std::vector<std::string>{"createContent", "initialize with content"}));
    ASSERT_NE(callout.content(), nullptr);
    EXPECT_TRUE(callout.popup().contains(*callout.content()));

    Node* first = callout.content();
    callout.close();
    callout.open(*button, false);
    // The log is checked as well as the address, since a new node could be given the address of a
    // freed one.
    EXPECT_EQ(log.size(), 2u) << "content made or initialized again";
    EXPECT_EQ(callout.content(), first);
}

TEST_F(CalloutTest, ItsOwnContentHandlersRunBeforeThoseBoundLater) {
    callout.open(*button, false);
    Owner owner(callout, log);
    callout.icon->tapped.bind(&owner, &Owner::onIconTapped);
    // Drops the two entries of the first opening, leaving those of the tap.
    log.clear();

    test_support::tapOn(stage, *callout.icon);
    EXPECT_EQ(log, (std::vector<std::string>{"callout closes itself", "owner sees it closed"}));
    EXPECT_EQ(layer().numChildren(), 0u);
    EXPECT_TRUE(taps.taps.empty()) << "the tap went through the callout";
}

TEST_F(CalloutTest, SitsAboveTheAnchorAlignedAsAsked) {
    callout.verticalPosition = Callout::VerticalPosition::Before;
    const struct {
        const char* name;
        Callout::HorizontalPosition position;
        float anchorEdge; // of the panel, in stage pixels
        // Lambdas without captures convert to this pointer, so each case names the part of the
        // panel to compare: left edge, middle or right edge. The button spans x 360 to 440, hence
        // 360, 400 and 440.
        float (*edgeOf)(const Rect&);
    } cases[] = {
        {"start", Callout::HorizontalPosition::Start, 360, [](const Rect& r) { return r.x; }},
        {"middle", Callout::HorizontalPosition::Middle, 400, [](const Rect& r) { return r.x + r.w / 2; }},
        {"end", Callout::HorizontalPosition::End, 440, [](const Rect& r) { return r.right(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        callout.horizontalPosition = c.position;
        callout.open(*button, false);
        const Rect panel = callout.panelBounds();
        EXPECT_FLOAT_EQ(c.edgeOf(panel), c.anchorEdge);
        EXPECT_EQ(callout.actualVerticalPosition(), Callout::VerticalPosition::Before);
        // 260 is the button's top. The panel must end strictly above it, as the arrow takes up the
        // gap.
        EXPECT_LT(panel.bottom(), 260);
        // The arrow points down at the middle of the button's top edge.
        EXPECT_FLOAT_EQ(callout.arrowTip().x, 400);
        EXPECT_FLOAT_EQ(callout.arrowTip().y, 260);
        // The content lies on the panel.
        const Rect content = callout.content()->stageBounds();
        EXPECT_GE(content.x, panel.x);
        EXPECT_LE(content.right(), panel.right());
        EXPECT_GE(content.y, panel.y);
        EXPECT_LE(content.bottom(), panel.bottom());
        // Opening an open callout does nothing, so without this the next case would measure the
        // old placement.
        callout.close();
    }
}

TEST_F(CalloutTest, FlipsToTheOtherSideWhenThereIsNoRoom) {
    using V = Callout::VerticalPosition;
    const struct {
        const char* name;
        float anchorY;
        V asked;
        V expected;
    } cases[] = {
        {"no room above", 10, V::Before, V::After},
        {"room above", 260, V::Before, V::Before},
        {"no room below", 510, V::After, V::Before},
        {"room below", 260, V::After, V::After},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moved while the callout is closed. At y 10 there are 10 px above the button; at 510 it
        // ends at 590, which leaves 10 px below.
        button->y = c.anchorY;
        callout.verticalPosition = c.asked;
        callout.open(*button, false);
        EXPECT_EQ(callout.actualVerticalPosition(), c.expected);
        const Rect panel = callout.panelBounds();
        EXPECT_GE(panel.y, 0);
        EXPECT_LE(panel.bottom(), 600);
        // The arrow touches the button's near edge from the panel's side.
        if (c.expected == V::After) {
            // 80 is the button's height: at y 10 the tip lies at 90 and the panel starts below
            // that.
            EXPECT_FLOAT_EQ(callout.arrowTip().y, c.anchorY + 80);
            EXPECT_GT(panel.y, c.anchorY + 80);
        } else {
            EXPECT_FLOAT_EQ(callout.arrowTip().y, c.anchorY);
            EXPECT_LT(panel.bottom(), c.anchorY);
        }
        EXPECT_FLOAT_EQ(callout.arrowTip().x, 400);
        callout.close();
    }
}

TEST_F(CalloutTest, StaysOnTheStageNearItsEdges) {
    // The panel (146 px wide here) is pushed back onto the stage, and the
    // arrow still points at the button's middle.
    const struct {
        const char* name;
        float buttonX;
    } cases[] = {{"left edge", 0}, {"right edge", 700}};
    // Centred on the button, a 146 px panel would start at 40 - 73 = -33 in the first case and end
    // at 740 + 73 = 813 in the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        button->x = c.buttonX;
        callout.open(*button, false);
        const Rect panel = callout.panelBounds();
        EXPECT_GE(panel.x, 0);
        EXPECT_LE(panel.right(), 800);
        // Half the button's width is 40, so the tip belongs at 40 and at 740.
        EXPECT_FLOAT_EQ(callout.arrowTip().x, c.buttonX + 40);
        callout.close();
    }
}

TEST_F(CalloutTest, TheArrowKeepsClearOfTheRoundedCorners) {
    // A button right in the stage's corner: the arrow cannot reach its
    // middle, but it leaves the panel on its straight edge.
    button->x = 760;
    // The 80 px button now runs from 760 to 840, which puts its middle at 800, right on the
    // stage's edge.
    callout.open(*button, false);
    const Rect panel = callout.panelBounds();
    const float tipX = callout.arrowTip().x;
    // Half the arrow's base has to fit to the left of where the corner's curve begins, which sets
    // the furthest right the tip can go.
    EXPECT_LE(tipX, panel.right() - callout.cornerRadius - callout.arrowWidth / 2);
    // Though short of the middle, the tip is still over the button, whose left edge is at 760.
    EXPECT_GT(tipX, 760);
}

TEST_F(CalloutTest, ModalKeepsTheFingerOnTheCallout) {
    callout.open(*button, true);
    EXPECT_EQ(stage.modal().get(), &callout.popup());
    tap({400, 300});
    // The first tap was over the button, this one is over bare background; neither may arrive
    // while the callout is modal.
    tap({20, 20});
    EXPECT_TRUE(taps.taps.empty());

    callout.close();
    EXPECT_EQ(stage.modal(), nullptr);
    // The same point as before now reaches the button, so closing has given the stage back.
    tap({400, 300});
    EXPECT_EQ(taps.taps, std::vector<std::string>{"button"});
}

TEST_F(CalloutTest, NotModalLetsTheRestOfTheStageBeTapped) {
    callout.open(*button, false);
    EXPECT_EQ(stage.modal(), nullptr);
    tap({20, 20});
    EXPECT_EQ(taps.taps, std::vector<std::string>{"background"});

    // The panel itself, its frame too, is not see-through.
    taps.clear();
    // Taps 3 px inside the left edge at half height, on the frame and not on a picture.
    const Rect panel = callout.panelBounds();
    tap({panel.x + 3, panel.y + panel.h / 2});
    EXPECT_TRUE(taps.taps.empty());
}

TEST_F(CalloutTest, ADestroyedCalloutTakesItsPopUpAlong) {
    // Held by pointer so that it can be destroyed in mid-test. The fixture's own callout stays
    // closed, so the one child of the popup layer belongs to this menu.
    auto menu = std::make_unique<MenuCallout>(stage, log);
    menu->open(*button, true);
    ASSERT_EQ(layer().numChildren(), 1u);
    // A weak pointer does not keep the pop-up alive, so its expiry shows that no owner, the stage
    // included, still holds it.
    std::weak_ptr<Node> popup = menu->popup().weak_from_this();

    menu.reset();
    EXPECT_EQ(layer().numChildren(), 0u);
    EXPECT_EQ(stage.modal(), nullptr);
    EXPECT_TRUE(popup.expired());
    // Shows by touch, too, that no modal node is left behind to swallow taps.
    tap({400, 300});
    EXPECT_EQ(taps.taps, std::vector<std::string>{"button"});
}

} // namespace
} // namespace plonkaro
