#include "RecordedPlay.h"

#include "Catalogue.h"
#include "RunnerProcess.h"
#include "Scenario.h"
#include "support/RowSwipe.h"
#include "views/StoreKeys.h"

#include <iterator>
#include <stdexcept>

namespace plonkaro::reliability {

namespace {

// The words left unsolved at the start, per category: two, one, three and
// two, so that completion notices come early and often; a category after
// the fourth takes the counts again from the first.
nlohmann::json startingList(const Category& c) {
    static const std::size_t unsolved[] = {2, 1, 3, 2};
    nlohmann::json list = nlohmann::json::array();
    const std::size_t keep = 50 - unsolved[static_cast<std::size_t>(c.number - 1) % std::size(unsolved)];
    for (std::size_t i = 1; i <= keep; ++i) list.push_back(std::string(c.words()[i]));
    return list;
}

class Recorder {
public:
    Recorder(RunnerProcess& runner, RecordedPlay& play) : runner_(runner), play_(play) {}

    nlohmann::json dump() {
        nlohmann::json d = runner_.dump();
        play_.dumps.push_back(d);
        return d;
    }
    void send(const std::string& line) { runner_.send(line); }

    void expectView(const nlohmann::json& d, const std::string& view) {
        if (d["view"] != view) throw std::runtime_error("the recording expected " + view + ", got " + d["view"].dump());
    }

    // From the menu into the category: through its completion notice,
    // which resets it, when the category is complete.
    void enterCategory(const Category& c) {
        for (const std::string& line : test_support::swipeIntoView(dump(), c.boxField)) send(line);
        send(std::string("tap-on ") + c.boxField);
        nlohmann::json d = dump();
        if (d["notice"] == true) {
            send("tap-on img4");
            dump();
        }
        send("wait 1600");
        expectView(dump(), c.puzzleView);
    }

    void switchSound() {
        send("tap-on calloutB");
        send("wait 300");
        send("tap-on myCallout.img1");
        send("wait 300");
        dump();
    }

    // Plays the puzzle on screen and shows the result's buttons; a
    // finished category shows its notice instead, whose forward button
    // resets it and leads to the menu. Returns whether a result is shown.
    bool playPuzzle() {
        nlohmann::json d = dump();
        if (d["notice"] == true) {
            send("tap-on img4");
            send("wait 600");
            expectView(dump(), "MarvoltHomeView");
            return false;
        }
        send("solve");
        dump();
        send("wait 3100");
        return true;
    }

private:
    RunnerProcess& runner_;
    RecordedPlay& play_;
};

} // namespace

RecordedPlay recordLongPlay(const std::filesystem::path& startingStore, const std::filesystem::path& workStore,
                            int rounds) {
    {
        RunnerProcess setup({"--store", startingStore.string()}, std::chrono::seconds(120));
        double total = 0;
        // Per category, again from the first after the fourth.
        static const double points[] = {1000, 2000, 0, 500};
        for (const Category& c : categories()) {
            const double p = points[static_cast<std::size_t>(c.number - 1) % std::size(points)];
            setup.send(setLine(c.solvedKey, startingList(c)));
            setup.send(setLine(c.pointsKey, p));
            total += p;
        }
        setup.send(setLine(keys::kTotalPoints, total));
        if (setup.finish() != 0) throw std::runtime_error("the starting store was not written: " + setup.errorText());
    }
    std::filesystem::copy_file(startingStore, workStore, std::filesystem::copy_options::overwrite_existing);

    RecordedPlay play;
    play.arguments = {"--seed", "5"};
    std::vector<std::string> args{"--store", workStore.string()};
    args.insert(args.end(), play.arguments.begin(), play.arguments.end());
    const auto start = RunnerProcess::Clock::now();
    RunnerProcess runner(args, std::chrono::seconds(600));
    Recorder r(runner, play);
    r.dump();
    for (int round = 0; round < rounds; ++round) {
        for (const Category& c : categories()) {
            r.enterCategory(c);
            if ((round + c.number) % 3 == 0) r.switchSound();
            if (!r.playPuzzle()) continue;
            if ((round + c.number) % 2 == 1) {
                // On to the next word of the category, then back.
                r.send("tap-on _tryagain");
                r.send("wait 600");
                if (!r.playPuzzle()) continue;
            }
            r.send("tap-on _backwards");
            r.send("wait 600");
            r.expectView(r.dump(), "MarvoltHomeView");
        }
    }
    const int status = runner.finish();
    play.seconds = std::chrono::duration<double>(RunnerProcess::Clock::now() - start).count();
    if (status != 0) throw std::runtime_error("the recorded session failed: " + runner.errorText());
    for (const std::string& line : runner.transcript()) play.script.push_back(line);
    return play;
}

} // namespace plonkaro::reliability
