/*
 * Drives the program through short scripts and checks the dumps they print: what runs after
 * launch, what losing focus does, what is left when the ad or rating service fails, and what still
 * works once the program has ended. Each runScript call is a run of its own; only the rating
 * dialog test carries state from one run to the next, by giving them all the same --store file.
 * The last tests turn to the script itself, where a bad line ends the run with status 2 and a
 * message that names the line.
 */
#include "support/RunScript.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace plonkaro {
namespace {

using test_support::runScript;

TEST(StartUp, KeepsAwakeShowsTheBannerAndReportsOneLaunch) {
    const auto run = runScript("dump\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const auto& d = run.dumps.at(0);
    EXPECT_TRUE(d["keepAwake"]);
    EXPECT_TRUE(d["ads"]["banner"]);
    EXPECT_EQ(d["ads"]["interstitialRequests"], 0);
    EXPECT_TRUE(d["rating"]["started"]);
    EXPECT_EQ(d["rating"]["launches"], 1);
    EXPECT_FALSE(d["rating"]["dialog"]);
    EXPECT_EQ(d["view"], "MarvoltHomeView");
    EXPECT_EQ(d["stack"], nlohmann::json::array({"MarvoltHomeView"}));
    // The script run was given no --seed, so 1 is the runner's default.
    EXPECT_EQ(d["seed"], 1);
}

// The second deactivate is not followed by an activate, yet the stack grows from 2 to 3 and the
// stop count from 1 to 2. Both effects therefore belong to losing focus, not to regaining it.
TEST(StartUp, LosingFocusPushesAFreshMenuAndStopsAllSound) {
    const auto run = runScript("deactivate\nwait 500\nactivate\ndump\ndeactivate\nwait 500\ndump\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.dumps[0]["stack"], nlohmann::json::array({"MarvoltHomeView", "MarvoltHomeView"}));
    EXPECT_EQ(run.dumps[0]["sound"]["stopAll"], 1);
    EXPECT_EQ(run.dumps[1]["stack"].size(), 3u);
    EXPECT_EQ(run.dumps[1]["sound"]["stopAll"], 2);
}

// The first dump shows that the rating service started although the ads failed. The second, taken
// after the focus is lost, shows that a menu was still pushed and the sound still stopped.
TEST(StartUp, AFailingAdServiceCostsOnlyTheBanner) {
    const auto run = runScript("dump\ndeactivate\nwait 500\ndump\n", {"--fail-ads"});
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_FALSE(run.dumps[0]["ads"]["banner"]);
    EXPECT_TRUE(run.dumps[0]["rating"]["started"]);
    EXPECT_EQ(run.dumps[1]["stack"].size(), 2u);
    EXPECT_EQ(run.dumps[1]["sound"]["stopAll"], 1);
}

TEST(StartUp, AFailingRatingServiceLeavesBannerAndFocusHandling) {
    const auto run = runScript("deactivate\nwait 500\ndump\n", {"--fail-rating"});
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_TRUE(run.dumps[0]["ads"]["banner"]);
    EXPECT_FALSE(run.dumps[0]["rating"]["started"]);
    EXPECT_EQ(run.dumps[0]["stack"].size(), 2u);
}

// The whole error output is compared with an empty string, so even a harmless warning about a
// failed service breaks this test. Both services failing together is tried as well as each one
// alone.
TEST(StartUp, AFailingServiceIsSilent) {
    const std::vector<std::vector<std::string>> failings{
        {"--fail-ads"}, {"--fail-rating"}, {"--fail-ads", "--fail-rating"}};
    for (const auto& failing : failings) {
        const auto run = runScript("wait 500\ndeactivate\nwait 500\ndump\n", failing);
        EXPECT_EQ(run.exitStatus, 0) << ::testing::PrintToString(failing);
        EXPECT_EQ(run.stderrText, "") << ::testing::PrintToString(failing);
    }
}

// The clock would stand beyond 5000 if the wait after back still counted. The limit of 200 leaves
// some room above the 100 waited before it.
TEST(StartUp, BackInTheMenuEndsTheProgramAndStopsItsClock) {
    const auto run = runScript("wait 100\nback\nwait 5000\ntap 10 10\ndump\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_TRUE(run.dumps[0]["quit"]);
    EXPECT_LT(run.dumps[0]["t"].get<double>(), 200);
}

// Once the program has asked to end, the lines that would act on it do
// nothing, those that check the program's state still check it, and dump
// and shot still work.
TEST(StartUp, AfterTheProgramEndedLinesAreCheckedAndOnlyDumpAndShotAct) {
    const test_support::TempFolder dir("ended");
    const std::string shot = (dir / "ended.png").string();
    const std::string ended = "back\n";
    const auto quiet =
        runScript(ended +
                  "dump\ntap-on _tiereBox\npress 600 300\nmove 700 300\nrelease\ntap 10 10\nwait 500\nframes 30\n"
                  "deactivate\nactivate\nopen Game\nset probe 99\nback\nshot " +
                  shot + "\ndump\n");
    ASSERT_EQ(quiet.exitStatus, 0) << quiet.stderrText;
    ASSERT_EQ(quiet.dumps.size(), 2u);
    EXPECT_TRUE(quiet.dumps[0]["quit"]);
    EXPECT_EQ(quiet.dumps[1]["stack"], nlohmann::json::array({"MarvoltHomeView"})) << "no view was opened";
    EXPECT_FALSE(quiet.dumps[1]["store"].contains("probe"));
    // The dumps are compared whole, their time included, so a wait or frames line that still moved
    // the clock would show here just as a changed store or view would.
    EXPECT_EQ(quiet.dumps[0], quiet.dumps[1]) << "nothing changed between the two dumps";
    EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << "shot still writes its picture";

    struct Case {
        const char* line;
        const char* message;
    } checked[] = {
        {"tap-on nothing", "line 2: no visible control 'nothing'"},
        {"drag-tile 0 100 100", "line 2: no puzzle is shown"},
        {"solve", "line 2: no puzzle is shown"},
    };
    // Ending the program does not turn these lines into silent successes: a control that is not
    // visible or a puzzle that is not shown still stops the script with status 2.
    for (const Case& c : checked) {
        const auto run = runScript(ended + c.line + "\n");
        EXPECT_EQ(run.exitStatus, 2) << c.line;
        EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << c.line << " -> " << run.stderrText;
    }
}

// The launch count lives in the store, so the runs must go one after another on one file. The
// folder is new, so the count starts at 1, stays without a dialog up to 6, and the run after the
// loop is the seventh.
TEST(StartUp, RatingDialogComesAtTheSeventhLaunchOnTheSameStore) {
    const test_support::TempFolder dir("rating");
    const std::vector<std::string> store{"--store", (dir / "store.sqlite").string()};
    for (int launch = 1; launch <= 6; ++launch) {
        const auto run = runScript("dump\n", store);
        ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
        EXPECT_EQ(run.dumps[0]["rating"]["launches"], launch);
        EXPECT_FALSE(run.dumps[0]["rating"]["dialog"]);
    }
    // One run has to show both states, because another run would count as an eighth launch: the
    // first dump has the dialog open, the second has it closed by the tap, with the two events in
    // the order they happened.
    const auto seventh = runScript("dump\ntap-on ratingLater\ndump\n", store);
    ASSERT_EQ(seventh.exitStatus, 0) << seventh.stderrText;
    EXPECT_TRUE(seventh.dumps[0]["rating"]["dialog"]);
    EXPECT_FALSE(seventh.dumps[1]["rating"]["dialog"]);
    EXPECT_EQ(seventh.dumps[1]["rating"]["events"], nlohmann::json::array({"dialogDisplayed", "laterSelected"}));
}

TEST(Script, BadLinesStopWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"dump\nfly 3\n", "line 2: unknown command"},
        {"wait soon\n", "line 1: bad duration"},
        {"tap 1\n", "line 1: 'tap' takes 2 arguments"},
        {"# a comment\n\ntap-on nothing\n", "line 3: no visible control"},
        {"open Nowhere\n", "line 1: no view class"},
        {"set sound {oops\n", "line 1: bad JSON"},
    };
    for (const Case& c : cases) {
        const auto run = runScript(c.script);
        EXPECT_EQ(run.exitStatus, 2) << c.script;
        EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << c.script << " -> " << run.stderrText;
    }
}

// The menu is opened after the values are set, and its labels must show them: the number 1234 as
// the text "1234", and the list of two animals as "2 / 50".
TEST(Script, SetWritesAStoreValueAsTheProgramWould) {
    const auto run =
        runScript("set allePunkte 1234\nset animals [\"hund\", \"katze\"]\nopen MarvoltHomeView\nwait 500\ndump\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const auto& d = run.dumps[0];
    EXPECT_EQ(d["store"]["allePunkte"], 1234);
    EXPECT_EQ(d["labels"]["lblPunkte"], "1234");
    EXPECT_EQ(d["labels"]["lblFortschrittLvl1"], "2 / 50");
}

} // namespace
} // namespace plonkaro
