#include "Monkey.h"

#include "Catalogue.h"
#include "Scenario.h"
#include "SpellingHand.h"
#include "StoreInvariants.h"
#include "views/StoreKeys.h"

#include <array>
#include <sstream>

namespace plonkaro::reliability {

namespace {

// The menu and every category's puzzle view.
std::vector<std::string> viewClasses() {
    std::vector<std::string> list{"MarvoltHomeView"};
    for (const Category& c : categories()) list.emplace_back(c.puzzleView);
    return list;
}

using Action = Monkey::Action;

// The chance of an action is its weight over the sum of the table. The weights add up to 107, so
// Wait comes 18 times in 107 draws on average and Deactivate once.
struct Weighted {
    Action action;
    int weight;
};

// Mostly what a restless player does; the lifecycle and the view classes
// less often, so that puzzles get played for a while between them.
constexpr std::array<Weighted, 14> kActions{{
    {Action::Tap, 18},
    {Action::TapOn, 22},
    {Action::Drag, 10},
    {Action::Press, 4},
    {Action::Move, 4},
    {Action::Release, 4},
    {Action::Back, 6},
    {Action::Deactivate, 1},
    {Action::Activate, 1},
    {Action::FocusCycle, 2},
    {Action::Wait, 18},
    {Action::Open, 8},
    {Action::DragTile, 6},
    {Action::Spell, 3},
}};

bool isPuzzle(const nlohmann::json& d) { return categoryOfView(d.value("view", "")) != nullptr; }

} // namespace

// The three categories' points, 1200, 3000 and 500, make up the total of 4700, so a change to one
// needs the total changed too. The third category gets no line at all.
std::vector<std::string> monkeyStartingStore() {
    return {
        setLine(category(1).solvedKey, allWordsBut(category(1), "kuh")),
        setLine(category(2).solvedKey, allWords(category(2))),
        setLine(category(4).solvedKey, allWordsBut(category(4), "ulm")),
        setLine(category(1).pointsKey, 1200),
        setLine(category(2).pointsKey, 3000),
        setLine(category(4).pointsKey, 500),
        setLine(keys::kTotalPoints, 4700),
        "open MarvoltHomeView",
    };
}

Monkey::Monkey(const MonkeyPlan& plan, const std::filesystem::path& storeFile)
    : plan_(plan), storeFile_(storeFile), random_(plan.seed) {}

// Both ends are included, and low must not exceed high. The standard leaves the method of the draw
// to the library, so a seed repeats its choices only with the same one.
int Monkey::uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

// Anywhere on the stage, and now and then a little off it.
std::string Monkey::anyPoint() {
    std::ostringstream p;
    p << uniform(-20, plan_.width + 20) << ' ' << uniform(-20, plan_.height + 20);
    return p.str();
}

// Every length from 0 to 5000 ms: no time at all, less than a frame, a
// few frames, up to a second, and long ones.
int Monkey::waitLength() {
    // Each band has one chance in five. A single draw from 0 to 5000 would give 33 ms or less
    // under once in a hundred times.
    switch (uniform(0, 4)) {
    case 0:
        return 0;
    case 1:
        return uniform(1, 33);
    case 2:
        return uniform(34, 300);
    case 3:
        return uniform(300, 1000);
    default:
        return uniform(1000, 5000);
    }
}

// Sets the quit flag when the program has ended, so an action that may end it should look
// afterwards. A dump does not count as an event, and a view that is not a string is not recorded.
nlohmann::json Monkey::look(RunnerProcess& runner) {
    nlohmann::json d = runner.dump();
    quit_ = d["quit"].get<bool>();
    if (d["view"].is_string()) viewsSeen_.insert(d["view"].get<std::string>());
    return d;
}

void Monkey::act(RunnerProcess& runner) {
    int total = 0;
    for (const Weighted& w : kActions) total += w.weight;
    // A pick of 45 passes Tap, leaving 27, then TapOn, leaving 5, which is below Drag's 10, so
    // Drag is chosen. The pick stays below the total, so the loop always finds an action.
    int pick = uniform(0, total - 1);
    Action action = Action::Wait;
    for (const Weighted& w : kActions) {
        if (pick < w.weight) {
            action = w.action;
            break;
        }
        pick -= w.weight;
    }
    act(runner, action);
}

void Monkey::act(RunnerProcess& runner, Action action) {
    switch (action) {
    case Action::Tap:
        runner.send("tap " + anyPoint());
        break;
    case Action::TapOn: {
        // A control the program shows right now, whose centre is on the stage.
        const nlohmann::json d = look(runner);
        std::vector<std::string> names;
        for (const auto& c : d["controls"]) {
            const double cx = c["x"].get<double>() + c["w"].get<double>() / 2;
            const double cy = c["y"].get<double>() + c["h"].get<double>() / 2;
            if (cx >= 0 && cy >= 0 && cx < plan_.width && cy < plan_.height) names.push_back(c["name"]);
        }
        if (names.empty()) {
            runner.send("tap " + anyPoint());
        } else {
            runner.send("tap-on " + names[static_cast<std::size_t>(uniform(0, static_cast<int>(names.size()) - 1))]);
        }
        break;
    }
    case Action::Drag: {
        runner.send("press " + anyPoint());
        for (int k = uniform(1, 12); k > 0; --k) {
            runner.send("move " + anyPoint());
            runner.send("frames " + std::to_string(uniform(0, 4)));
        }
        runner.send("release");
        break;
    }
    case Action::Press:
        runner.send("press " + anyPoint());
        break;
    case Action::Move:
        runner.send("move " + anyPoint());
        break;
    case Action::Release:
        runner.send("release");
        break;
    case Action::Back:
        runner.send("back");
        look(runner);
        break;
    case Action::Deactivate:
        runner.send("deactivate");
        break;
    case Action::Activate:
        runner.send("activate");
        break;
    case Action::FocusCycle:
        runner.send("deactivate");
        runner.send("wait " + std::to_string(waitLength()));
        runner.send("activate");
        break;
    case Action::Wait:
        runner.send("wait " + std::to_string(waitLength()));
        break;
    case Action::Open: {
        // The view classes in turn, so that every one is opened however
        // many there are: a random pick could miss one in a short run.
        static const std::vector<std::string> classes = viewClasses();
        runner.send("open " + classes[opened_++ % classes.size()]);
        look(runner);
        break;
    }
    case Action::DragTile: {
        const nlohmann::json d = look(runner);
        if (!isPuzzle(d) || d["tiles"].empty()) break;
        const int tile = uniform(0, static_cast<int>(d["tiles"].size()) - 1);
        runner.send("drag-tile " + std::to_string(tile) + " " + anyPoint());
        break;
    }
    case Action::Spell: {
        const nlohmann::json d = look(runner);
        if (!isPuzzle(d) || d["tiles"].empty() || d["tiles"].size() > 5 || d["callout"] == true) break;
        try {
            if (SpellingHand(runner, plan_.width, plan_.height).spell()) {
                ++solves_;
                // On to the result's buttons, now and then.
                if (uniform(0, 1) == 0) {
                    runner.send("wait 3100");
                    act(runner, Action::TapOn);
                }
            }
        } catch (const nlohmann::json::exception&) {
            // The puzzle went away under the hand; the monkey goes on.
        }
        look(runner);
        break;
    }
    }
}

Launch Monkey::playOneLaunch() {
    Launch launch;
    ++launches_;
    // Left over from the launch before, a true flag would end this one before its first action.
    quit_ = false;
    launch.arguments = {"--store", storeFile_.string(),
                        "--size",  std::to_string(plan_.width) + "x" + std::to_string(plan_.height),
                        "--seed",  std::to_string(random_() % 1000000)};
    // Generous: a hang, not a slow machine, is what this catches.
    const long left = plan_.events - sent_;
    // With 1000 events left, the limit is 300 + 100 = 400 seconds.
    RunnerProcess runner(launch.arguments, std::chrono::seconds(300 + left / 10));
    try {
        if (launches_ == 1) {
            for (const std::string& line : monkeyStartingStore()) runner.send(line);
        }
        // Taken after the starting store is sent, so those lines do not use up the plan's events.
        const long before = runner.eventsSent();
        while (!quit_ && sent_ + (runner.eventsSent() - before) < plan_.events) act(runner);
        sent_ += runner.eventsSent() - before;
        look(runner); // the program still answers at the end
        launch.exitStatus = runner.finish();
        launch.errors = runner.errorText();
    } catch (const std::exception& e) {
        // A hang, or a runner that died in the middle of a dump.
        runner.kill();
        // Spends the whole budget, so that play() starts no further launch after a failure.
        sent_ = plan_.events;
        // Kept apart from the -1 that finish() gives for a death by signal.
        launch.exitStatus = -2;
        launch.errors = std::string(e.what()) + "\n" + runner.errorText();
    }
    launch.script = runner.transcript();
    launch.store = readStoreFile(storeFile_);
    return launch;
}

} // namespace plonkaro::reliability
