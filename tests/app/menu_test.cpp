#include "support/Controls.h"
#include "support/Taps.h"
#include "support/TestProgram.h"

#include "views/StoreKeys.h"
#include "platform/store/Readings.h"
#include "platform/store/Store.h"
#include "views/Category.h"
#include "views/MarvoltHomeView.h"
#include "views/PuzzleView.h"
#include "views/TileFaces.h"
#include "views/userData.h"

#include <gtest/gtest.h>

namespace plonkaro {
namespace {

using test_support::TestProgram;

class Menu : public ::testing::Test {
protected:
    MarvoltHomeView& home() {
        auto* view = dynamic_cast<MarvoltHomeView*>(p->navigator().activeView());
        if (!view) throw std::runtime_error("no menu on top");
        return *view;
    }
    Node* control(const std::string& name) { return test_support::namedControl(home(), name); }
    bool shown(const std::string& name) {
        Node* n = control(name);
        return n && n->parent() && n->visibleOnStage();
    }
    std::string label(const std::string& name) {
        for (const auto& [n, l] : home().labels()) {
            if (n == name) return l->text();
        }
        return "<none>";
    }
    void tap(const std::string& name) { test_support::tapOn(p.program(), *control(name)); }
    // A tap on the upper part of a box, above its progress text, which lies
    // across the box's middle and would catch a tap at its centre.
    void tapAboveTheText(const std::string& name) {
        const Rect r = control(name)->stageBounds();
        const Vec2 c{r.x + r.w / 2, r.y + r.h / 4};
        p->pointerDown(c);
        p->pointerUp(c);
    }
    void reopenMenu() { p.open("MarvoltHomeView"); }
    // Scrolls the row, as a swipe would, until the control's centre is on
    // the stage: boxes after the fourth lie beyond its right edge.
    void bringIntoView(const std::string& name) {
        Scroller& row = *home().scroller();
        const Rect r = control(name)->stageBounds();
        const float centre = r.x + r.w / 2;
        if (centre < 0 || centre > row.visibleWidth()) {
            row.setScrollPosition(row.scrollPosition() + centre - row.visibleWidth() / 2);
        }
    }
    Json allWords(const Category& c, std::size_t count) {
        Json list = Json::array();
        for (std::size_t i = 1; i <= count; ++i) list.push_back(std::string(c.words()[i]));
        return list;
    }
    TestProgram p;
};

TEST_F(Menu, AFreshInstallHoldsExactlyTheDefaults) {
    Json expected = {{"allePunkte", 0}, {"active", "yes"}, {"sound", "an"}};
    // Each category's points and solved list (the category table's own
    // test pins the first four keys, "punkteLvl1" and "animals" ...).
    for (const Category& c : categories()) {
        expected[c.pointsKey] = 0;
        expected[c.solvedKey] = Json::array();
    }
    EXPECT_EQ(p->store().all(), expected);
    EXPECT_EQ(label("lblPunkte"), "0");
    for (const Category& c : categories()) EXPECT_EQ(label(c.progressLabel), "0 / 50") << c.progressLabel;
}

// What every category's box and progress text do, category by category:
// the row lies in the table's order, a tap on the box launches the
// category's own puzzle, and for a finished category, drawn in its solved
// picture, a tap on its progress text shows the notice whose forward
// resets it and no other.
TEST_F(Menu, EveryCategoryLaunchesItsOwnPuzzleAndResetsOnlyItself) {
    float previousX = -1;
    for (const Category& c : categories()) {
        SCOPED_TRACE(c.puzzleView);
        const Node* box = control(c.boxField);
        ASSERT_NE(box, nullptr);
        EXPECT_GT(box->stageBounds().x, previousX) << "the row follows the table";
        previousX = box->stageBounds().x;
    }
    for (const Category& c : categories()) {
        SCOPED_TRACE(c.puzzleView);
        p.open("MarvoltHomeView");
        bringIntoView(c.boxField);
        tapAboveTheText(c.boxField);
        EXPECT_TRUE(home().loadingShown());
        p.wait(1500);
        EXPECT_EQ(p->navigator().stack().back(), c.puzzleView);
    }

    for (const Category& c : categories()) {
        SCOPED_TRACE(c.puzzleView);
        p->store().write(keys::kTotalPoints, 1000);
        for (const Category& other : categories()) {
            p->store().write(other.solvedKey, allWords(other, 50));
            p->store().write(other.pointsKey, 100);
        }
        p.open("MarvoltHomeView");
        const auto* solvedBox = dynamic_cast<const Image*>(control(c.boxField));
        ASSERT_NE(solvedBox, nullptr);
        EXPECT_EQ(solvedBox->picture()->name, c.solvedBoxPicture);
        EXPECT_EQ(label(c.progressLabel), "50 / 50");
        bringIntoView(c.progressLabel);
        tap(c.progressLabel);
        ASSERT_TRUE(home().noticeShown());
        tap("img4");
        EXPECT_EQ(p->store().read(c.solvedKey), Json(nullptr));
        EXPECT_EQ(p->store().read(keys::kTotalPoints), Json(900));
        for (const Category& other : categories()) {
            if (&other == &c) continue;
            EXPECT_EQ(p->store().read(other.solvedKey)->size(), 50u) << other.solvedKey;
        }
        p.wait(1500);
        EXPECT_EQ(p->navigator().stack().back(), c.puzzleView);
    }
}

TEST_F(Menu, StoredValuesAreShownAndRepairedAsTheyRead) {
    // A negative total is a readable number and is shown as it is, unlike the "abc" further down,
    // which becomes 0 both on the label and in the store.
    p->store().write(keys::kTotalPoints, -100);
    p->store().write(keys::kSound, "aus");
    p->store().write(keys::kSolvedSport, nullptr);
    p->store().write(keys::kSolvedAnimals, allWords(category(1), 12));
    p->store().write(keys::kSolvedCities, 7); // not a list: no progress
    reopenMenu();
    EXPECT_EQ(label("lblPunkte"), "-100");
    EXPECT_EQ(label("lblFortschrittLvl1"), "12 / 50");
    EXPECT_EQ(label("lblFortschrittLvl2"), "0 / 50");
    EXPECT_EQ(label("lblFortschrittLvl4"), "0 / 50");
    EXPECT_EQ(p->store().read(keys::kSound), Json("aus"));
    EXPECT_EQ(p->store().read(keys::kSolvedSport), Json::array());

    p->store().write(keys::kTotalPoints, "abc");
    reopenMenu();
    EXPECT_EQ(label("lblPunkte"), "0");
    EXPECT_EQ(p->store().read(keys::kTotalPoints), Json(0));
}

TEST_F(Menu, FortyNineWordsLaunchFiftyShowTheNotice) {
    p->store().write(keys::kSolvedAnimals, allWords(category(1), 49));
    reopenMenu();
    tap("_tiereBox");
    EXPECT_TRUE(home().loadingShown());
    EXPECT_FALSE(shown("_tiereBox"));
    EXPECT_FALSE(shown("myImage4"));
    EXPECT_TRUE(shown("lblPunkte")); // the total stays during the loading second
    EXPECT_TRUE(shown("punkteScore"));
    // The menu is still on top 900 ms after the tap and the puzzle is there at 1400 ms, so the
    // launch has to fall between the two.
    p.wait(900);
    EXPECT_EQ(p->navigator().stack().back(), "MarvoltHomeView");
    p.wait(500);
    EXPECT_EQ(p->navigator().stack().back(), "Game");

    p->store().write(keys::kSolvedSport, allWords(category(2), 50));
    reopenMenu();
    tap("_sportBox");
    EXPECT_TRUE(home().noticeShown());
    EXPECT_FALSE(home().loadingShown());
    EXPECT_FALSE(shown("lblPunkte"));
}

TEST_F(Menu, AReopenedNoticeIsDenserAndAProgressTextActsAsItsBox) {
    p->store().write(keys::kSolvedFood, allWords(category(3), 50));
    reopenMenu();
    tap("lblFortschrittLvl3");
    ASSERT_TRUE(home().noticeShown());
    tap("img3");
    EXPECT_FALSE(home().noticeShown());
    EXPECT_TRUE(shown("lblPunkte"));
    tap("_nahrungBox");
    EXPECT_TRUE(home().noticeShown());
    // The count stands at 2 although the notice was closed between the two openings.
    EXPECT_EQ(home().veilLayers(), 2);
}

TEST_F(Menu, ForwardResetsOnlyTheCategoryWhoseNoticeIsOpen) {
    p->store().write(keys::kSolvedAnimals, allWords(category(1), 50));
    p->store().write(keys::kSolvedCities, allWords(category(4), 50));
    p->store().write(keys::kTotalPoints, 900);
    p->store().write(keys::kPointsAnimals, 300);
    p->store().write(keys::kPointsCities, 400);
    reopenMenu();
    // The animals notice is opened and closed first, so that a reset aimed at an earlier notice
    // would show up in the animals' list and points.
    tap("_tiereBox");
    tap("img3");
    tap("_staedteBox");
    tap("img4");
    EXPECT_TRUE(home().loadingShown());
    EXPECT_FALSE(shown("lblPunkte")); // hidden since the notice
    // The reset stores null, not an empty list; a menu opened later turns null into an empty list,
    // as the sport value shows in the repair test above.
    EXPECT_EQ(p->store().read(keys::kSolvedCities), Json(nullptr));
    // The total loses just the points of the reset category: 900 - 400 = 500.
    EXPECT_EQ(p->store().read(keys::kTotalPoints), Json(500));
    EXPECT_EQ(p->store().read(keys::kPointsCities), Json(0));
    EXPECT_EQ(p->store().read(keys::kSolvedAnimals)->size(), 50u);
    EXPECT_EQ(p->store().read(keys::kPointsAnimals), Json(300));
    p.wait(1500);
    EXPECT_EQ(p->navigator().stack().back(), "Game4Staedte");
}

// The row ends 110 units past its last box, the cities box of the game's
// four categories.
TEST_F(Menu, TheRowScrollsTo110UnitsPastTheLastBoxAndADragLaunchesNothing) {
    const float s = home().scaleFactor();
    const Rect last = control(categories().back().boxField)->stageBounds();
    const Scroller& row = *home().scroller();
    EXPECT_NEAR(row.maxScrollPosition(), last.x + last.w + 110 * s - 1280, 0.5);

    const Vec2 start = test_support::centreOf(*control("_sportBox"));
    // A swipe longer than the row can move, however long the row is.
    const float swipe = row.maxScrollPosition() + 100;
    p->pointerDown(start);
    for (int i = 1; i <= 10; ++i) {
        p->pointerMove({start.x - swipe * static_cast<float>(i) / 10, start.y});
        p->scheduler().advanceFrames(1);
    }
    p->pointerUp({start.x - swipe, start.y});
    p.wait(2000);
    EXPECT_FALSE(home().loadingShown());
    EXPECT_NEAR(row.scrollPosition(), row.maxScrollPosition(), 0.5); // it stops at the end
}

TEST_F(Menu, TheLoadingSecondPaintsTheLetterFacesThePuzzleUses) {
    tap("_tiereBox");
    p.wait(1500);
    auto* puzzle = dynamic_cast<PuzzleView*>(p->navigator().activeView());
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(p->viewContext().tileFaces.painted(), 26u); // the puzzle painted none of its own
    const auto* tile = static_cast<const userData*>(puzzle->snapshot().tiles.at(0).sprite);
    EXPECT_EQ(tile->texture->width(), TileFaces::sideFor(static_cast<float>(puzzle->snapshot().geometry.scale)));
}

TEST_F(Menu, BackEndsTheProgramAndTheBadgeOpensTheSocialPage) {
    tap("myImage4");
    ASSERT_EQ(p.system().openedUrls().size(), 1u);
    p->backKey();
    EXPECT_TRUE(p.system().quitRequested());
}

} // namespace
} // namespace plonkaro
