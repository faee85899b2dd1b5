#pragma once

#include "RunnerProcess.h"

#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace plonkaro::reliability {

struct MonkeyPlan {
    int width = 1280;
    int height = 720;
    std::uint64_t seed = 1;
    long events = 1000; // lines of script sent, over all launches
};

// What one launch of the program did under the monkey.
struct Launch {
    int exitStatus = -1;
    std::string errors;
    nlohmann::json store;               // the store file's content after the launch
    std::vector<std::string> arguments; // the runner's command line
    std::vector<std::string> script;    // every line sent, to replay a failure
};

// A seeded random player: taps anywhere, drags, lone presses, moves and
// releases, the back key, focus lost and regained, waits from 0 to 5000
// ms, opening any view class, tapping a control that the last dump showed,
// dragging a tile, and now and then spelling a short word properly so that
// solves, completed lists and resets happen too. When the program ends (the
// back key in the menu), it is launched again on the same store, as a
// player would.
class Monkey {
public:
    enum class Action {
        Tap,
        TapOn,
        Drag,
        Press,
        Move,
        Release,
        Back,
        Deactivate,
        Activate,
        FocusCycle,
        Wait,
        Open,
        DragTile,
        Spell
    };

    Monkey(const MonkeyPlan& plan, const std::filesystem::path& storeFile);

    // Plays until the plan's events are spent, or until `afterLaunch`,
    // called when each launch has ended, returns false.
    template <typename Check>
    void play(Check&& afterLaunch) {
        while (sent_ < plan_.events && afterLaunch(playOneLaunch())) {}
    }

    // The view classes that the dumps have shown on top.
    const std::set<std::string>& viewsSeen() const { return viewsSeen_; }

    long sent() const { return sent_; }
    long solves() const { return solves_; }
    long launches() const { return launches_; }

private:
    Launch playOneLaunch();
    void act(RunnerProcess& runner);
    void act(RunnerProcess& runner, Action action);
    nlohmann::json look(RunnerProcess& runner);
    std::string anyPoint();
    int waitLength();
    int uniform(int low, int high);

    MonkeyPlan plan_;
    std::filesystem::path storeFile_;
    std::mt19937_64 random_;
    long sent_ = 0;
    long solves_ = 0;
    long launches_ = 0;
    bool quit_ = false;
    std::set<std::string> viewsSeen_;
    std::size_t opened_ = 0; // how many views the monkey has opened
};

// The store every monkey starts on: one category a word short of
// complete, one complete, one fresh and one a word short again, with
// points that add up.
std::vector<std::string> monkeyStartingStore();

} // namespace plonkaro::reliability
