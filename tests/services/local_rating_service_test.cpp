/*
 * Drives LocalRatingService against a store file and a stage: launches are counted in the store,
 * the seventh opens the dialog, and the answer decides when later launches ask again. restart()
 * plays the end of one program run and the start of the next, so what a new service knows of
 * earlier runs comes from the store file. runUntilPrompt() and promptNow() build on it to reach an
 * open dialog. Tests then tap points on the stage and compare the service's own record, the
 * signals caught by EventLog and the stage's layers.
 */
#include "platform/runtime/RecordingSystem.h"
#include "TouchRecorder.h"
#include "support/Taps.h"
#include "support/TempFolder.h"
#include "platform/display/Label.h"
#include "platform/services/LocalRatingService.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

namespace plonkaro {
namespace {

using plonkaro::RecordingSystem;
using test_support::tapAt;
using test_support::tapOn;
using test_support::TouchRecorder;

constexpr const char* kStoreUrl = "https://example.org/store/plonkaro";
constexpr const char* kTable = "rating";
// In stage pixels, close to the top left corner, where the tap has to meet the veil and miss the
// panel.
constexpr Vec2 kOutsidePanel{6, 6};

// Records the events of every signal, checking each arrives on its own.
class EventLog : public Receiver {
public:
    explicit EventLog(RatingService& service) {
        service.dialogDisplayed.bind(this, &EventLog::displayed);
        service.dialogCancelled.bind(this, &EventLog::cancelled);
        service.rateSelected.bind(this, &EventLog::rate);
        service.laterSelected.bind(this, &EventLog::later);
        service.declineSelected.bind(this, &EventLog::decline);
    }
    std::vector<std::string> types;

private:
    // Compares the type an event carries with the signal that brought it, so an event sent through
    // the wrong signal fails even if the list of types looks right.
    void note(const char* signal, const RatingEvent& e) {
        EXPECT_EQ(e.type, signal);
        types.push_back(e.type);
    }
    void displayed(RatingEvent& e) { note("dialogDisplayed", e); }
    void cancelled(RatingEvent& e) { note("dialogCancelled", e); }
    void rate(RatingEvent& e) { note("rateSelected", e); }
    void later(RatingEvent& e) { note("laterSelected", e); }
    void decline(RatingEvent& e) { note("declineSelected", e); }
};

// Members are destroyed in reverse order: the service goes before the store, system, stage and
// text engine it was built on, and the temporary folder goes last, after the store whose file lies
// in it. Keep that order when adding members.
class RatingServiceTest : public ::testing::Test {
protected:
    test_support::TempFolder dir;
    TextEngine text;
    Stage stage{1280, 720};
    RecordingSystem system;
    std::unique_ptr<Store> store = openSqliteStore(dir.path() / "player.db");
    std::unique_ptr<LocalRatingService> service;

    // A new program run: the service and the store are made anew on the
    // same file, and the service is set up as the application does.
    LocalRatingService& restart(bool failing = false) {
        // The service works on a table of the store, so it has to go first. The old store is then
        // released before the same file is opened again.
        service.reset();
        store.reset();
        store = openSqliteStore(dir.path() / "player.db");
        service = std::make_unique<LocalRatingService>(store->table(kTable), stage, system, text, kStoreUrl, failing);
        configure(*service);
        return *service;
    }

    static void configure(LocalRatingService& s) {
        s.start();
        // The run counts expected in the tests rest on this 7. restart() applies these settings
        // each time, so a test that wants another value has to set it after restart().
        s.setSignificantEventsUntilPrompt(7);
        s.setApplicationId("air.com.qxr.Plonkaro");
        s.setDebugMode(false);
        s.setAutoPrompt(true);
        s.setDialogTitle("Bewertung");
        s.setDialogMessage("Bitte bewerten Sie die App und untersützen somit die Entwicklung.");
        s.setButtonLabels("Ja", "Nein", "Jetzt nicht");
    }

    // Runs the program `count` times, each run reporting its launch; returns
    // after the first run that shows the dialog, or after all of them.
    std::optional<int> runUntilPrompt(int count) {
        for (int run = 1; run <= count; ++run) {
            // Runs are numbered from 1 in each call, whatever the store has counted before: after
            // seven launches and "later", a result of 7 is the fourteenth launch. The service of
            // the last run stays alive, with its dialog open if it asked, so the caller can tap
            // it.
            restart().appLaunched();
            if (service->dialogShown()) return run;
        }
        return std::nullopt;
    }

    // Holds only on a store without earlier launches, so it comes before anything else that
    // launches.
    void promptNow() { ASSERT_EQ(runUntilPrompt(7), 7); }
};

TEST_F(RatingServiceTest, AsksAtTheSeventhLaunchCountedAcrossRuns) {
    ASSERT_EQ(runUntilPrompt(6), std::nullopt);
    EXPECT_EQ(service->launches(), 6);
    EXPECT_EQ(stage.popupLayer().numChildren(), 0u);

    restart();
    // Bound after restart(), which replaces the service, and before appLaunched(), during which
    // the signal fires.
    EventLog log(*service);
    service->appLaunched();

    ASSERT_TRUE(service->dialogShown());
    EXPECT_EQ(service->launches(), 7);
    EXPECT_EQ(service->eventsFired(), std::vector<std::string>{"dialogDisplayed"});
    EXPECT_EQ(log.types, std::vector<std::string>{"dialogDisplayed"});
    auto dialog = service->dialogNode("ratingDialog");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(stage.popupLayer().contains(*dialog));
    // Being the stage's modal node is what keeps taps from the layers below while the dialog is
    // open.
    EXPECT_EQ(stage.modal(), dialog);
}

TEST_F(RatingServiceTest, DialogShowsTheConfiguredTextsWithButtonsInOrder) {
    promptNow();
    const char* names[] = {"ratingYes", "ratingNo", "ratingLater"};
    const char* labels[] = {"Ja", "Nein", "Jetzt nicht"};
    // Below zero, so that a first button at the very left edge would pass. From then on each left
    // edge must lie beyond the right edge before it, which rules out overlap as well as a wrong
    // order.
    float previousRight = -1;
    for (int i = 0; i < 3; ++i) {
        auto button = service->dialogNode(names[i]);
        ASSERT_TRUE(button) << names[i];
        ASSERT_EQ(button->numChildren(), 1u);
        auto label = std::dynamic_pointer_cast<Label>(button->children().front());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), labels[i]);
        const Rect r = button->stageBounds();
        EXPECT_GT(r.x, previousRight) << names[i] << " is not right of the one before";
        previousRight = r.right();
    }
}

// One way to answer the dialog and what must follow from it. The node's name also becomes the name
// of the test case, so it must be unique in the list and made of letters and digits.
struct Choice {
    const char* node;
    std::optional<Vec2> tapAt; // where to tap, when not the node's centre
    const char* event;
    bool opensStorePage;
    // Empty when the dialog must not come back.
    std::optional<int> asksAgainAtRun; // counting the runs after the choice
};

void PrintTo(const Choice& c, std::ostream* os) { *os << c.node; }

class RatingChoice : public RatingServiceTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(RatingChoice, ClosesTheDialogFiresItsEventAndDecidesWhenToAskAgain) {
    const Choice& c = GetParam();
    promptNow();
    // Bound when the dialog is already open, so the log holds the answer alone, while the
    // service's own record begins with "dialogDisplayed".
    EventLog log(*service);
    auto node = service->dialogNode(c.node);
    ASSERT_TRUE(node);

    tapAt(stage, c.tapAt ? *c.tapAt : test_support::centreOf(*node));

    EXPECT_FALSE(service->dialogShown());
    EXPECT_EQ(stage.popupLayer().numChildren(), 0u);
    EXPECT_EQ(stage.modal(), nullptr);
    EXPECT_EQ(log.types, std::vector<std::string>{c.event});
    EXPECT_EQ(service->eventsFired(), (std::vector<std::string>{"dialogDisplayed", c.event}));
    EXPECT_EQ(system.openedUrls(), c.opensStorePage ? std::vector<std::string>{kStoreUrl} : std::vector<std::string>{});

    // A choice that never asks again holds however long the player keeps
    // playing; the others ask again exactly when due.
    EXPECT_EQ(runUntilPrompt(c.asksAgainAtRun.value_or(30)), c.asksAgainAtRun);
}

// "Later" begins a new wait of seven launches. A cancelled dialog returns at the very next launch,
// as the threshold stays reached. Yes and no carry no run number, so 30 further runs must pass
// without a prompt.
INSTANTIATE_TEST_SUITE_P(Choices, RatingChoice,
                         ::testing::Values(Choice{"ratingYes", std::nullopt, "rateSelected", true, std::nullopt},
                                           Choice{"ratingNo", std::nullopt, "declineSelected", false, std::nullopt},
                                           Choice{"ratingLater", std::nullopt, "laterSelected", false, 7},
                                           Choice{"ratingVeil", kOutsidePanel, "dialogCancelled", false, 1}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.node); });

TEST_F(RatingServiceTest, LaterTwiceAsksAgainAfterSevenMoreEachTime) {
    promptNow();
    tapOn(stage, *service->dialogNode("ratingLater"));
    ASSERT_EQ(runUntilPrompt(7), 7);
    tapOn(stage, *service->dialogNode("ratingLater"));
    EXPECT_EQ(runUntilPrompt(7), 7);
    // The total goes on through each "later": three rounds of seven launches. Only the count since
    // the last "later" starts over.
    EXPECT_EQ(service->launches(), 21);
}

TEST_F(RatingServiceTest, WhileOpenTheFingerReachesOnlyTheDialog) {
    auto view = make<Sprite>();
    view->graphics().fillRect({0, 0, 1280, 720}, {0xFFFFFF, 1});
    stage.viewLayer().addChild(view);
    auto banner = make<Sprite>();
    // Covers y from 670 to 720, so the cancelling tap at y 700 would land on it if the dialog let
    // it through.
    banner->graphics().fillRect({0, 670, 1280, 50}, {0x111111, 1});
    stage.bannerLayer().addChild(banner);
    TouchRecorder onView(*view);
    TouchRecorder onBanner(*banner);
    promptNow();
    // Held as a script holds it, so closing cannot rely on the node dying.
    const auto dialog = service->dialogNode("ratingDialog");

    // The panel itself, away from its buttons, is no answer.
    const Rect panel = service->dialogNode("ratingPanel")->stageBounds();
    // Half way across and 8 pixels below the panel's top edge, a place that must stay free of
    // buttons if the layout changes.
    tapAt(stage, {panel.x + panel.w / 2, panel.y + 8});
    EXPECT_TRUE(service->dialogShown());
    EXPECT_EQ(service->eventsFired(), std::vector<std::string>{"dialogDisplayed"});

    // Outside the panel, even on the banner's strip, the tap cancels.
    tapAt(stage, {640, 700});
    EXPECT_FALSE(service->dialogShown());
    EXPECT_FALSE(onView.pressed);
    EXPECT_FALSE(onBanner.pressed);

    // Once closed, the stage is the player's again.
    EXPECT_FALSE(stage.root().contains(*dialog));
    // On the view and above the banner's strip. A full tap must arrive, which shows that closing
    // gave up the modal hold as well as the picture.
    tapAt(stage, {640, 300});
    EXPECT_TRUE(onView.tapped);
}

TEST_F(RatingServiceTest, AnOpenDialogIsNotStackedByFurtherLaunches) {
    promptNow();
    service->appLaunched();
    service->appLaunched();
    EXPECT_EQ(stage.popupLayer().numChildren(), 1u);
    EXPECT_EQ(service->eventsFired(), std::vector<std::string>{"dialogDisplayed"});
    // Launches count even while the dialog is open: seven to open it and two more.
    EXPECT_EQ(service->launches(), 9);
}

TEST_F(RatingServiceTest, WithoutAutomaticPromptingItOnlyCounts) {
    for (int run = 0; run < 10; ++run) {
        // Has to follow restart(), which switches prompting on. Ten runs go past the threshold of
        // 7, so only this setting holds the dialog back.
        restart().setAutoPrompt(false);
        service->appLaunched();
        EXPECT_FALSE(service->dialogShown());
    }
    EXPECT_EQ(service->launches(), 10);
    EXPECT_TRUE(service->eventsFired().empty());
}

TEST_F(RatingServiceTest, DebugModeAsksAtEveryLaunchEvenAfterADecline) {
    promptNow();
    tapOn(stage, *service->dialogNode("ratingNo"));
    // The refusal is in the store and outlasts the restart, so without debug mode this launch
    // would stay silent. The setting comes after restart(), which turns it off.
    restart().setDebugMode(true);
    service->appLaunched();
    EXPECT_TRUE(service->dialogShown());
}

TEST_F(RatingServiceTest, TheThresholdIsTheConfiguredOne) {
    // Three launches reported within one run count the same as three runs.
    restart().setSignificantEventsUntilPrompt(3);
    service->appLaunched();
    service->appLaunched();
    EXPECT_FALSE(service->dialogShown());
    service->appLaunched();
    EXPECT_TRUE(service->dialogShown());
}

TEST_F(RatingServiceTest, ALaunchBeforeStartIsRefused) {
    // Built directly, because restart() would already have called start().
    LocalRatingService fresh(store->table(kTable), stage, system, text, kStoreUrl, false);
    EXPECT_THROW(fresh.appLaunched(), std::logic_error);
    EXPECT_EQ(fresh.launches(), 0);
}

TEST_F(RatingServiceTest, DestroyingTheServiceTakesAnOpenDialogAway) {
    promptNow();
    // The stage lives on, so the destructor itself has to remove the dialog and end its modal
    // hold, or the stage would go on refusing taps to the views.
    service.reset();
    EXPECT_EQ(stage.popupLayer().numChildren(), 0u);
    EXPECT_EQ(stage.modal(), nullptr);
}

TEST_F(RatingServiceTest, FailingServiceThrowsEverywhereAndChangesNothing) {
    promptNow();
    tapOn(stage, *service->dialogNode("ratingLater")); // a state worth keeping: 7 launches, none since "later"
    // Gone before the failing service is made, so that one alone works on the table and the stage.
    service.reset();

    LocalRatingService failing(store->table(kTable), stage, system, text, kStoreUrl, true);
    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"start", [&] { failing.start(); }},
        {"setSignificantEventsUntilPrompt", [&] { failing.setSignificantEventsUntilPrompt(1); }},
        {"setApplicationId", [&] { failing.setApplicationId("x"); }},
        {"setDebugMode", [&] { failing.setDebugMode(true); }},
        {"setAutoPrompt", [&] { failing.setAutoPrompt(false); }},
        {"setDialogTitle", [&] { failing.setDialogTitle("x"); }},
        {"setDialogMessage", [&] { failing.setDialogMessage("x"); }},
        {"setButtonLabels", [&] { failing.setButtonLabels("a", "b", "c"); }},
        {"appLaunched", [&] { failing.appLaunched(); }},
    };
    // Each round makes every call, since a throw from one must not keep the next from throwing
    // too.
    for (int round = 0; round < 8; ++round) { // enough launches to prompt, were it working
        for (const auto& [name, call] : calls) EXPECT_THROW(call(), std::runtime_error) << name;
    }

    EXPECT_FALSE(failing.started());
    EXPECT_TRUE(failing.applicationId().empty());
    // No setter got through, so this is the value the service starts with; the attempted 1 would
    // show here.
    EXPECT_EQ(failing.significantEventsUntilPrompt(), 7);
    EXPECT_FALSE(failing.dialogShown());
    EXPECT_TRUE(failing.eventsFired().empty());
    EXPECT_EQ(stage.popupLayer().numChildren(), 0u);
    // Both counts come from the table as the working service left it. A launch recorded before the
    // throw would make them 8 and 1.
    EXPECT_EQ(failing.launches(), 7);
    EXPECT_EQ(failing.launchesSinceLater(), 0);
}

// A stored value that is not a proper count, and the number it must be read as.
struct DamagedCount {
    const char* what;
    Json stored;
    int reading;
};

void PrintTo(const DamagedCount& c, std::ostream* os) { *os << c.what; }

class DamagedTable : public RatingServiceTest, public ::testing::WithParamInterface<DamagedCount> {};

TEST_P(DamagedTable, ACountThatIsNoCountReadsSensiblyAndNeverThrows) {
    const DamagedCount& c = GetParam();
    // Written through the store still open, before restart() opens the file anew, so the new
    // service meets the damage as it would at a program start.
    store->table(kTable).write("launchesSinceLater", c.stored);
    store->table(kTable).write("launches", c.stored);

    restart();
    EXPECT_EQ(service->launchesSinceLater(), c.reading);
    ASSERT_NO_THROW(service->appLaunched());

    // The count stops at INT_MAX, as adding one more would overflow the int. Otherwise the launch
    // adds one to the reading: 6.9 reads as 6 and becomes 7, which opens the dialog, while -3
    // reads as 0 and becomes 1, which does not.
    const int expected = c.reading == INT_MAX ? INT_MAX : c.reading + 1;
    EXPECT_EQ(service->launches(), expected);
    EXPECT_EQ(service->launchesSinceLater(), expected);
    EXPECT_EQ(service->dialogShown(), expected >= 7);
}

INSTANTIATE_TEST_SUITE_P(Values, DamagedTable,
                         ::testing::Values(DamagedCount{"text", "abc", 0}, DamagedCount{"false", false, 0},
                                           DamagedCount{"null", nullptr, 0},
                                           DamagedCount{"list", Json::array({1, 2}), 0},
                                           DamagedCount{"object", Json::object({{"n", 9}}), 0},
                                           DamagedCount{"negative", -3, 0}, DamagedCount{"notFinite", std::nan(""), 0},
                                           DamagedCount{"fraction", 6.9, 6}, DamagedCount{"huge", 1e300, INT_MAX}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.what); });

} // namespace
} // namespace plonkaro
