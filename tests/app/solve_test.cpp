/*
 * Follows a puzzle from the spelled word to its result, and on to the menu, the next word or the
 * completion notice. The tests open a puzzle with a chosen word, lay the word with spellWord, move
 * time on with frames and wait, and read the outcome from the view's snapshot, the store, the ad
 * service and the audio log. A frame that finds the word at rest starts the success timer; two
 * seconds later the result is recorded, and its buttons come three seconds after that. Tests that
 * need these buttons therefore wait 5200 after spelling. The last two tests spell nothing: they
 * cover the notice's reset and the sound switch.
 */
#include "support/Controls.h"
#include "support/PuzzleFixture.h"

#include "platform/audio/RecordingAudio.h"
#include "platform/services/LocalAdService.h"
#include "platform/store/Readings.h"
#include "views/MyCallout.h"

namespace plonkaro {
namespace {

using test_support::PuzzleFixture;
using test_support::visibleControl;

class Solving : public PuzzleFixture {};

TEST_F(Solving, ASpelledWordAtRestIsScoredAfterTwoSecondsAndItsButtonsComeThreeLater) {
    openPuzzle(category(1), "hund");
    spellWord();
    frames(1);
    EXPECT_TRUE(view().snapshot().badge);
    EXPECT_TRUE(view().snapshot().successTimer);
    // Two waits bracket the two seconds: no result at 1900, a result at 2100.
    wait(1900);
    EXPECT_FALSE(view().snapshot().result);
    wait(200);
    ASSERT_TRUE(view().snapshot().result);
    EXPECT_TRUE(view().snapshot().result->record);
    // With the result the physics world and the frame loop are gone, so playfield bodies must not
    // be used from here on.
    EXPECT_FALSE(view().snapshot().worldAlive);
    EXPECT_FALSE(view().snapshot().frameLoop);
    EXPECT_EQ(p->store().read(keys::kSolvedAnimals)->back(), "hund");
    EXPECT_FALSE(view().snapshot().resultButtons);
    // The result came between 1900 and 2100, so its buttons are due by 5100 at the latest; this
    // wait ends at 5200.
    wait(3100);
    EXPECT_TRUE(view().snapshot().resultButtons);
    EXPECT_EQ(p->store().read(keys::kResultButtonsShown), Json(1));
}

TEST_F(Solving, ABrokenOrderOrAFingerDuringTheTwoSecondsStillSolves) {
    openPuzzle(category(1), "hund");
    spellWord();
    frames(1);
    // The order, the rest and the lifted finger count only for starting the timer. All three are
    // broken here while it runs, and the result must still come.
    swapTiles(0, 1);
    view().playfield().tileBody(0)->SetAwake(true);
    p->pointerDown({600, 80});
    wait(2100);
    ASSERT_TRUE(view().snapshot().result);
    // From now on presses are not counted.
    const auto presses = p->store().read(keys::kPressCount);
    p->pointerUp({600, 80});
    p->pointerDown({600, 80});
    EXPECT_EQ(p->store().read(keys::kPressCount), presses);
}

TEST_F(Solving, WithTheFingerDownOrATileAwakeTheTestNeverPasses) {
    openPuzzle(category(1), "hund");
    spellWord();
    p->pointerDown({600, 80});
    frames(3);
    EXPECT_FALSE(view().snapshot().successTimer);
    p->pointerUp({600, 80});
    // No frame runs between lifting the finger and this push. One frame with the word at rest and
    // no finger down would start the timer, as in the first test.
    view().playfield().tileBody(2)->SetAwake(true);
    view().playfield().tileBody(2)->SetLinearVelocity({0, -5});
    frames(1);
    EXPECT_FALSE(view().snapshot().badge);
    EXPECT_FALSE(view().snapshot().successTimer);
}

TEST_F(Solving, TheBackKeyOrALossOfFocusDuringTheTwoSecondsRecordsNothing) {
    for (const bool back : {true, false}) {
        openPuzzle(category(1), "hund");
        spellWord();
        frames(1);
        ASSERT_TRUE(view().snapshot().successTimer);
        if (back) {
            p->backKey();
        } else {
            p->deactivate();
        }
        // Longer than the two seconds, so a timer that outlived the view would have recorded the
        // word by now.
        wait(3000);
        EXPECT_EQ(p->navigator().activeView()->className(), "MarvoltHomeView");
        // Of the category's 50 words openPuzzle leaves only the chosen one unsolved, so 49 means
        // that "hund" was not added.
        EXPECT_EQ(p->store().read(keys::kSolvedAnimals)->size(), 49u) << back;
        EXPECT_EQ(p->store().read(keys::kSolvedCount), std::nullopt);
    }
}

TEST_F(Solving, OnlyTheResultsBackButtonAndTheMenusBackPictureRequestAnInterstitial) {
    // The count runs on through the whole test, so each step is checked against the total so far:
    // 1 after the result's back button, still 1 after the next three exits, 2 after the menu's
    // back picture.
    auto requests = [&] { return p->ads().interstitialRequests(); };
    // The result's back button.
    openPuzzle(category(1), "hund");
    spellWord();
    wait(5200);
    // The control is dereferenced at once, so the wait before it must be long enough for the
    // button to be on show.
    tapOn(*visibleControl(view(), "_backwards"));
    wait(500);
    EXPECT_EQ(p->navigator().activeView()->className(), "MarvoltHomeView");
    EXPECT_EQ(requests(), 1);
    // The result's next button.
    openPuzzle(category(1), "katze");
    spellWord();
    wait(5200);
    tapOn(*visibleControl(view(), "_tryagain"));
    wait(500);
    EXPECT_EQ(p->navigator().activeView()->className(), "Game");
    EXPECT_EQ(requests(), 1);
    // The back key and a loss of focus.
    p->backKey();
    wait(500);
    p.open("Game");
    p->deactivate();
    wait(500);
    EXPECT_EQ(requests(), 1);
    // The menu's back picture.
    p.open("Game");
    tapOn(*visibleControl(view(), "calloutB"));
    tapOn(*visibleControl(view(), "myCallout.img2"));
    wait(500);
    EXPECT_EQ(p->navigator().activeView()->className(), "MarvoltHomeView");
    EXPECT_EQ(requests(), 2);
}

TEST_F(Solving, AfterTheFiftiethWordNextLeadsToTheCompletionNotice) {
    openPuzzle(category(4), "rom");
    spellWord();
    wait(5200);
    tapOn(*visibleControl(view(), "_tryagain"));
    wait(500);
    EXPECT_EQ(view().className(), "Game4Staedte");
    EXPECT_TRUE(view().snapshot().notice);
    EXPECT_TRUE(view().snapshot().word.empty());
    EXPECT_FALSE(view().snapshot().frameLoop);
    EXPECT_TRUE(p->audio().isPlaying("music"));
    // Close writes nothing but the count of its own press; the menu that
    // follows writes only its defaults.
    std::vector<std::string> written;
    // Set only now, so that the writes made by solving the word stay out of the list.
    p->store().setWriteObserver([&](std::string_view key, const Json&) { written.emplace_back(key); });
    tapOn(*visibleControl(view(), "img3"));
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.front(), keys::kPressCount);
    for (const char* untouched : {keys::kSolvedCities, keys::kTotalPoints, keys::kPointsCities}) {
        EXPECT_EQ(std::count(written.begin(), written.end(), untouched), 0) << untouched;
    }
    wait(500);
    EXPECT_EQ(p->navigator().activeView()->className(), "MarvoltHomeView");
}

TEST_F(Solving, ForwardOnTheNoticeResetsThatCategoryOnly) {
    // The amounts differ so that a mix-up shows: taking off the food points leaves 900 - 400 =
    // 500, the sport points would leave 800.
    p->store().write(keys::kTotalPoints, 900);
    p->store().write(keys::kPointsFood, 400);
    p->store().write(keys::kPointsSport, 100);
    p->store().write(keys::kSolvedSport, Json::array({"golf"}));
    Json all = Json::array();
    // The words are read from index 1 to 50. With all of them solved, the view opens with the
    // notice instead of a word.
    for (std::size_t i = 1; i <= 50; ++i) all.push_back(std::string(category(3).words()[i]));
    p->store().write(keys::kSolvedFood, all);
    p.open("Game3Nahrung");
    ASSERT_TRUE(view().snapshot().notice);
    std::vector<std::pair<std::string, Json>> written;
    p->store().setWriteObserver([&](std::string_view key, const Json& v) { written.emplace_back(key, v); });
    tapOn(*visibleControl(view(), "img4"));
    const std::vector<std::pair<std::string, Json>> reset{
        {keys::kPressCount, 1}, {keys::kTotalPoints, 500}, {keys::kPointsFood, 0}, {keys::kSolvedFood, nullptr}};
    // Guards the slice of four below. Only the first four writes are compared, in order, since the
    // new menu's own writes follow them.
    ASSERT_GE(written.size(), reset.size());
    EXPECT_EQ(std::vector(written.begin(), written.begin() + 4), reset);
    EXPECT_EQ(p->store().read(keys::kPointsSport), Json(100));
    EXPECT_EQ(p->store().read(keys::kSolvedSport), Json::array({"golf"}));
    // The new menu, made as soon as the handlers returned, replaces the
    // null list by an empty one.
    EXPECT_EQ(p->store().read(keys::kSolvedFood), Json::array());
}

TEST_F(Solving, TheSoundSwitchWorksOncePerOpeningAndRestartsTheMusic) {
    p.open("Game");
    auto log = [&] { return p->audio().log(); };
    ASSERT_TRUE(p->audio().isPlaying("music"));
    const Node* menu = visibleControl(view(), "calloutB");
    tapOn(*menu);
    tapOn(*visibleControl(view(), "myCallout.img1"));
    EXPECT_EQ(p->store().read(keys::kSound), Json("aus"));
    // The switch also closes the callout, so the second round has to open it again through
    // calloutB before it can tap img1.
    EXPECT_FALSE(view().snapshot().callout);
    EXPECT_FALSE(p->audio().isPlaying("music"));
    wait(1000);
    tapOn(*menu);
    tapOn(*visibleControl(view(), "myCallout.img1"));
    EXPECT_EQ(p->store().read(keys::kSound), Json("an"));
    EXPECT_TRUE(p->audio().isPlaying("music"));
    // The lambda returns the log by value, so the entry is copied out of a temporary. It must show
    // a new start from 0, not a resumed position.
    const AudioLogEntry last = log().back();
    EXPECT_EQ(last.op, "play");
    EXPECT_EQ(last.startMs, 0);
    EXPECT_EQ(last.loops, 20);
}

} // namespace
} // namespace plonkaro
