#include "platform/ui/HGroup.h"
#include "TapLog.h"

#include <gtest/gtest.h>

namespace plonkaro {
namespace {

using fixtures::box;

class HGroupTest : public ::testing::Test {
protected:
    HGroupTest() {
        group->gap = 10;
        group->paddingLeft = 5;
        group->paddingTop = 4;
        group->paddingRight = 7;
        group->paddingBottom = 3;
        // Drawn 60 x 50: size comes from the child as drawn, scale included.
        scaled->setScale(0.5f);
        // Origin in the middle: placed by where it is drawn, not by its origin.
        centred->graphics().fillRect({-15, -15, 30, 30}, {0x00FF00, 1});
        centred->name = "centred";
    }

    void addAll() {
        group->add(small);
        group->add(scaled);
        group->add(centred);
    }

    std::shared_ptr<HGroup> group = make<HGroup>();
    std::shared_ptr<Sprite> small = box("small", {300, 300, 40, 20});
    std::shared_ptr<Sprite> scaled = box("scaled", {0, 0, 120, 100});
    std::shared_ptr<Sprite> centred = make<Sprite>();
};

void expectDrawnAt(const Node& node, float x, float y, float w, float h) {
    SCOPED_TRACE(node.name);
    const Rect r = node.displayedBounds();
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, h);
}

TEST_F(HGroupTest, LaysChildrenOutLeftToRightCentredInThePaddedRow) {
    addAll();
    // The row is 50 high (the scaled child); the others are centred in it.
    expectDrawnAt(*small, 5, 4 + 15, 40, 20);
    expectDrawnAt(*scaled, 5 + 40 + 10, 4, 60, 50);
    expectDrawnAt(*centred, 55 + 60 + 10, 4 + 10, 30, 30);

    ASSERT_TRUE(group->bounds());
    const Rect all = *group->bounds();
    EXPECT_FLOAT_EQ(all.x, 0);
    EXPECT_FLOAT_EQ(all.y, 0);
    EXPECT_FLOAT_EQ(all.w, 125 + 30 + 7);
    EXPECT_FLOAT_EQ(all.h, 4 + 50 + 3);
}

TEST_F(HGroupTest, AddingAChildLaysTheRowOutAgain) {
    group->add(small);
    expectDrawnAt(*small, 5, 4, 40, 20);
    group->add(scaled);
    // The taller newcomer moves the first child down to the new middle.
    expectDrawnAt(*small, 5, 19, 40, 20);
    expectDrawnAt(*scaled, 55, 4, 60, 50);
}

TEST_F(HGroupTest, LayoutFollowsAChildThatChangedSize) {
    addAll();
    small->graphics().clear();
    small->graphics().fillRect({0, 0, 80, 70}, {0x808080, 1});
    group->layout();
    expectDrawnAt(*small, 5, 4, 80, 70);
    expectDrawnAt(*scaled, 95, 14, 60, 50);
    expectDrawnAt(*centred, 165, 24, 30, 30);
}

TEST_F(HGroupTest, OnlyTheChildrenAreHit) {
    addAll();
    auto root = make<Container>();
    root->addChild(group);
    group->setPosition(100, 100);
    EXPECT_EQ(root->hitTest({100 + 20, 100 + 29}), small.get());
    EXPECT_EQ(root->hitTest({100 + 140, 100 + 29}), centred.get());
    // The gap between two children and the padding belong to no one.
    EXPECT_EQ(root->hitTest({100 + 50, 100 + 29}), nullptr);
    EXPECT_EQ(root->hitTest({100 + 2, 100 + 29}), nullptr);
}

} // namespace
} // namespace plonkaro
