/*
 * Checks that a Spacer counts towards its parent's bounds, also after a resize, yet lets presses
 * through to what lies below.
 */
#include "platform/display/Stage.h"
#include "platform/ui/Spacer.h"
#include "TapLog.h"

#include <gtest/gtest.h>

namespace plonkaro {
namespace {

using fixtures::box;
using fixtures::TapLog;

TEST(Spacer, WidensItsParentWithoutCatchingTheFinger) {
    Stage stage(400, 300);
    auto picture = box("picture", {0, 0, 400, 300});
    stage.viewLayer().addChild(picture);

    auto row = make<Container>();
    row->addChild(box("first", {0, 0, 100, 50}));
    auto spacer = make<Spacer>(10, 50);
    spacer->setPosition(250, 0);
    row->addChild(spacer);
    stage.viewLayer().addChild(row);

    ASSERT_TRUE(row->bounds());
    // 250 + 10; the box alone would end at 100.
    EXPECT_FLOAT_EQ(row->bounds()->right(), 260);

    spacer->setSize(40, 50);
    EXPECT_FLOAT_EQ(row->bounds()->right(), 290);

    // A press on the spacer reaches the picture beneath it.
    TapLog log;
    log.listen(*picture);
    // x = 260 lies inside the widened spacer (250 to 290) and clear of the box, so only the spacer
    // could block the press.
    stage.pointerDown({260, 20});
    stage.pointerUp({260, 20});
    EXPECT_EQ(log.taps, std::vector<std::string>{"picture"});
}

} // namespace
} // namespace plonkaro
