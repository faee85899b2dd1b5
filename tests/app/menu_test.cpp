/*
 * Runs the start menu inside a whole program and checks what it shows, stores and launches. Most
 * tests write values into the store, open the menu again so that it reads them, then tap controls
 * by name and look at labels, at the loading and notice overlays and at the navigator's stack. The
 * write has to come before reopenMenu(), as the checks on the labels rely on the menu reading the
 * store when it opens. A launch takes simulated time, so a test waits before it looks for the
 * puzzle.
 */
#include "support/TestProgram.h"

#include "views/StoreKeys.h"
#include "platform/store/Readings.h"
#include "platform/store/Store.h"
#include "views/MarvoltHomeView.h"
#include "views/PuzzleView.h"
#include "views/TileFaces.h"
#include "views/userData.h"

#include <gtest/gtest.h>

namespace plonkaro {
namespace {

using test_support::TestProgram;

// GoogleTest builds a new fixture for each test, so each one starts with its own TestProgram.
class Menu : public ::testing::Test {
protected:
    // Looked up on each call rather than kept, because reopenMenu() and a launch change the active
    // view. Throws once a puzzle is on top, so the helpers built on it need the menu to be active.
    MarvoltHomeView& home() {
        auto* view = dynamic_cast<MarvoltHomeView*>(p->navigator().activeView());
        if (!view) throw std::runtime_error("no menu on top");
        return *view;
    }
    Node* control(const std::string& name) {
        for (const NamedControl& c : home().controls()) {
            if (c.name == name) return c.node;
        }
        return nullptr;
    }
    // True needs three things: the menu lists the control, it hangs in a parent, and it is visible
    // on the stage. An unknown name gives false, just as a hidden control does.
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
    // Presses and releases at the middle of the control's current stage bounds, with no frame in
    // between. The name must be one that control() finds.
    void tap(const std::string& name) {
        const Rect r = control(name)->stageBounds();
        const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        p->pointerDown(c);
        p->pointerUp(c);
    }
    void reopenMenu() { p.open("MarvoltHomeView"); }
    // The word table is read from index 1, so a count of 49 gives entries 1 to 49 and entry 0 is
    // left out.
    Json allWords(const Category& c, std::size_t count) {
        Json list = Json::array();
        for (std::size_t i = 1; i <= count; ++i) list.push_back(std::string(c.words()[i]));
        return list;
    }
    TestProgram p;
};

TEST_F(Menu, AFreshInstallHoldsExactlyTheDefaults) {
    const Json expected = {
        {"allePunkte", 0},        {"punkteLvl1", 0},          {"punkteLvl2", 0},         {"punkteLvl3", 0},
        {"punkteLvl4", 0},        {"active", "yes"},          {"sound", "an"},           {"animals", Json::array()},
        {"sport", Json::array()}, {"nahrung", Json::array()}, {"staedte", Json::array()}};
    // Compares the whole store, so an extra key fails as well as a missing one.
    EXPECT_EQ(p->store().all(), expected);
    EXPECT_EQ(label("lblPunkte"), "0");
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(label(category(n).progressLabel), "0 / 50");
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

TEST_F(Menu, TheRowScrollsTo110UnitsPastTheCitiesBoxAndADragLaunchesNothing) {
    const float s = home().scaleFactor();
    const Rect cities = control("_staedteBox")->stageBounds();
    const Scroller& row = *home().scroller();
    // At the furthest scroll, the point 110 scaled units right of the cities box meets the right
    // edge of the 1280 wide stage. The box is measured before any scrolling, while its bounds
    // still give its starting place.
    EXPECT_NEAR(row.maxScrollPosition(), cities.x + cities.w + 110 * s - 1280, 0.5);

    const Rect box = control("_sportBox")->stageBounds();
    const Vec2 start{box.x + box.w / 2, box.y + box.h / 2};
    p->pointerDown(start);
    // Ten moves of 30 pixels, one a frame, carry the finger 300 pixels left from the middle of the
    // sport box. The wait after the release is longer than the loading second, so a launch started
    // by mistake would have shown.
    for (int i = 1; i <= 10; ++i) {
        p->pointerMove({start.x - 30.0f * i, start.y});
        p->scheduler().advanceFrames(1);
    }
    p->pointerUp({start.x - 300, start.y});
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
    const auto* tile = static_cast<const userData*>(puzzle->tileSprite(0));
    // The painted faces fit only if they have the side that the puzzle's own scale asks for.
    EXPECT_EQ(tile->texture->width(), TileFaces::sideFor(static_cast<float>(puzzle->_scaleFactor)));
}

TEST_F(Menu, BackEndsTheProgramAndTheBadgeOpensTheSocialPage) {
    tap("myImage4");
    ASSERT_EQ(p.system().openedUrls().size(), 1u);
    p->backKey();
    EXPECT_TRUE(p.system().quitRequested());
}

} // namespace
} // namespace plonkaro
