/*
 * Plays one round through a live runner and keeps the dump taken at each stage. The prepared
 * values are stored before a view is opened, so that view already meets them. The hand then spells
 * the word, and only a solved puzzle goes on to the numbers and the way back; otherwise those
 * fields keep their defaults. The seed search takes the same menu route, so its seed suits a walk
 * through the menu on a fresh store.
 */
#include "Scenario.h"

#include "SpellingHand.h"
#include "support/RowSwipe.h"

#include <sstream>
#include <stdexcept>

namespace plonkaro::reliability {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The caller's menu is the dump from before the swipe, which also tells the swipe where the box
// lies.
void openMenuAndCategory(RunnerProcess& runner, const Category& category, nlohmann::json* menu) {
    runner.send("open MarvoltHomeView");
    runner.send("wait 600");
    const nlohmann::json shown = runner.dump();
    if (menu) *menu = shown;
    for (const std::string& line : test_support::swipeIntoView(shown, category.boxField, kWidth)) runner.send(line);
    runner.send("tap-on " + std::string(category.boxField));
    runner.send("wait 1600");
}

} // namespace

std::string setLine(const std::string& key, const nlohmann::json& value) { return "set " + key + " " + value.dump(); }

// Searches for the label anywhere in the text and parses the number behind it: "Time" in "Time:
// 25" gives 25. A missing label and a label without a number both give nullopt.
std::optional<long long> resultNumber(const std::string& text, const std::string& line) {
    const std::string head = line + ": ";
    const auto at = text.find(head);
    if (at == std::string::npos) return std::nullopt;
    std::istringstream in(text.substr(at + head.size()));
    long long value = 0;
    if (!(in >> value)) return std::nullopt;
    return value;
}

Road walkRoad(const Category& category, const StoreLines& prepared, std::uint64_t seed, Entry entry) {
    Road road;
    RunnerProcess runner({"--seed", std::to_string(seed)}, std::chrono::seconds(600));
    for (const auto& [key, value] : prepared) runner.send(setLine(key, value));
    if (entry == Entry::ThroughTheMenu) {
        openMenuAndCategory(runner, category, &road.menu);
    } else {
        runner.send(std::string("open ") + category.puzzleView);
        runner.send("wait 600");
    }
    road.puzzle = runner.dump();
    if (road.puzzle["view"] == category.puzzleView && road.puzzle["notice"] == false) {
        if (entry == Entry::Directly) runner.send("drag-tile 0 400 300");
        SpellingHand hand(runner, kWidth, kHeight);
        road.solved = hand.spell();
    }
    road.result = runner.dump();
    if (road.solved) {
        const std::string text = road.result["result"]["text"];
        // -1 marks a line that could not be read, so it cannot pass for a real 0.
        road.time = static_cast<int>(resultNumber(text, "Time").value_or(-1));
        road.points = resultNumber(text, "Points").value_or(-1);
        runner.send("wait 3100");
        runner.send(entry == Entry::ThroughTheMenu ? "tap-on _backwards" : "back");
        runner.send("wait 1000");
        road.back = runner.dump();
    }
    // The error text is read after the exit, so it includes what the runner wrote while ending.
    road.exitStatus = runner.finish();
    road.errors = runner.errorText();
    return road;
}

std::uint64_t seedForShortFirstWord(const Category& category) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        RunnerProcess runner({"--seed", std::to_string(seed)}, std::chrono::seconds(120));
        openMenuAndCategory(runner, category, nullptr);
        const nlohmann::json d = runner.dump();
        runner.finish();
        if (d.contains("word") && d["word"].get<std::string>().size() <= 4) return seed;
    }
    throw std::runtime_error("no seed gives a short first word in " + std::string(category.solvedKey));
}

} // namespace plonkaro::reliability
