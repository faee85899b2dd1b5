/*
 * Checks the category table from two sides. The first four rows are compared field by field with
 * literal values, while the other tests walk categories() to its end, so a row added later is held
 * to the same rules with no change here. These rules are distinct names and catalogues, pictures
 * that exist for both states of a box, and a lookup by number that agrees with the order of the
 * list. The tests share no state and may run in any order.
 */
#include "views/Category.h"

#include "art/PictureLibrary.h"
#include "views/StoreKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace plonkaro {
namespace {

// Filled by position below, so the order of the fields matters: two swapped text fields would
// still compile and then be compared with the wrong member of Category.
struct Row {
    const char* view;
    const char* solvedKey;
    const char* pointsKey;
    const char* box;
    const char* boxPicture;
    const char* solvedBoxPicture;
    const char* progress;
    std::uint32_t color;
    const char* tap;
    const char* loading;
    const char* forward;
    bool noticeToFront;
    bool puzzleNoticeScaled;
};

// The game's four categories as it has always had them: their names are how
// the game is described and what stored progress is kept under.
TEST(Categories, TheFirstFourAreTheGamesOwn) {
    const Row rows[] = {
        {"Game", "animals", "punkteLvl1", "_tiereBox", "tiereBox", "tiereBoxGeloest", "lblFortschrittLvl1", 0xCC9900,
         "button1_clickHandler", "loadLevels", "loadLevels2", false, true},
        {"Game2Sport", "sport", "punkteLvl2", "_sportBox", "sportBox", "sportBoxGeloest", "lblFortschrittLvl2",
         0x3366CC, "button2_clickHandler", "loadLevels3", "loadLevels4", true, false},
        {"Game3Nahrung", "nahrung", "punkteLvl3", "_nahrungBox", "nahrungBox", "nahrungBoxGeloest",
         "lblFortschrittLvl3", 0x339900, "button5_clickHandler", "loadLevels5", "loadLevels6", true, false},
        {"Game4Staedte", "staedte", "punkteLvl4", "_staedteBox", "staedteBox", "staedteBoxGeloest",
         "lblFortschrittLvl4", 0xCE0000, "button6_clickHandler", "loadLevels7", "loadLevels8", true, false},
    };
    // An assertion that ends the test here, since category(n) throws for a number past the last
    // row. More than four rows are fine.
    ASSERT_GE(categories().size(), std::size(rows));
    for (int n = 1; n <= static_cast<int>(std::size(rows)); ++n) {
        const Row& r = rows[n - 1];
        const Category& c = category(n);
        SCOPED_TRACE(r.view);
        EXPECT_EQ(c.number, n);
        // Compares the characters; EXPECT_EQ on two const char* would compare addresses.
        EXPECT_STREQ(c.puzzleView, r.view);
        EXPECT_STREQ(c.solvedKey, r.solvedKey);
        EXPECT_STREQ(c.pointsKey, r.pointsKey);
        EXPECT_STREQ(c.boxField, r.box);
        EXPECT_STREQ(c.boxPicture, r.boxPicture);
        EXPECT_STREQ(c.solvedBoxPicture, r.solvedBoxPicture);
        EXPECT_STREQ(c.progressLabel, r.progress);
        EXPECT_EQ(c.color, r.color);
        EXPECT_STREQ(c.tapHandler, r.tap);
        EXPECT_STREQ(c.loadingHandler, r.loading);
        EXPECT_STREQ(c.forwardHandler, r.forward);
        EXPECT_EQ(c.noticeToFront, r.noticeToFront);
        EXPECT_EQ(c.puzzleNoticeScaled, r.puzzleNoticeScaled);
    }
    // Compared by address: category() has to hand out the very catalogue object, not one with
    // equal words.
    EXPECT_EQ(&category(1).words(), &animalWords());
    EXPECT_EQ(&category(2).words(), &sportWords());
    EXPECT_EQ(&category(3).words(), &foodWords());
    EXPECT_EQ(&category(4).words(), &cityWords());
}

// A row copied from another and not wholly changed would share a store key,
// a control or a view with it: progress of two categories in one list, or a
// tap that opens the other category.
TEST(Categories, NoTwoCategoriesShareANameAndNoneTakesASharedKey) {
    // Seeded with the names already taken, so a category that uses one fails at its first insert,
    // just as a repeat between two categories does.
    std::set<std::string> names{keys::kSound,        keys::kTotalPoints,        keys::kRecordTime,
                                keys::kRecordPoints, keys::kResultButtonsShown, keys::kSolvedCount,
                                keys::kFastCount,    keys::kSlowCount,          keys::kPressCount,
                                keys::kActive,       "MarvoltHomeView"};
    std::set<const WordCatalogue*> catalogues;
    for (const Category& c : categories()) {
        SCOPED_TRACE(c.puzzleView);
        // All ten names go into one set, so a clash between different kinds counts too, such as a
        // solvedKey that equals another row's boxPicture.
        for (const char* name : {c.puzzleView, c.solvedKey, c.pointsKey, c.boxField, c.boxPicture, c.solvedBoxPicture,
                                 c.progressLabel, c.tapHandler, c.loadingHandler, c.forwardHandler}) {
            EXPECT_TRUE(names.insert(name).second) << '"' << name << "\" is used twice";
        }
        EXPECT_TRUE(catalogues.insert(&c.words()).second) << "its words are another category's";
    }
}

TEST(Categories, EveryBoxHasItsPlainAndItsSolvedPicture) {
    const PictureLibrary pictures;
    for (const Category& c : categories()) {
        EXPECT_TRUE(pictures.contains(c.boxPicture)) << c.boxPicture;
        EXPECT_TRUE(pictures.contains(c.solvedBoxPicture)) << c.solvedBoxPicture;
    }
}

TEST(Categories, NumbersRunFromOneToTheLastRow) {
    // Index 0 pairs with category(1), and equal addresses show that the lookup returns the list's
    // own element.
    for (std::size_t i = 0; i < categories().size(); ++i) {
        EXPECT_EQ(&category(static_cast<int>(i + 1)), &categories()[i]);
    }
    // Both neighbours of the valid range must throw: with four rows, 0 and 5.
    EXPECT_THROW(category(0), std::out_of_range);
    EXPECT_THROW(category(static_cast<int>(categories().size()) + 1), std::out_of_range);
}

} // namespace
} // namespace plonkaro
