// The program killed at random moments of a long session: the store opens
// afterwards, holds every word whose result was shown, and its total still
// adds up. The session is recorded once with a live runner and replayed as
// a script; its dumps, read up to the kill, tell what had been shown.

#include "Catalogue.h"
#include "RecordedPlay.h"
#include "RunnerProcess.h"
#include "StoreInvariants.h"
#include "views/StoreKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <random>

namespace plonkaro::reliability {
namespace {

using nlohmann::json;

bool holds(const json& list, const json& word) {
    return list.is_array() && std::find(list.begin(), list.end(), word) != list.end();
}

// A list before a menu has repaired a reset reads as empty.
json asList(const json& v) { return v.is_null() ? json::array() : v; }

double numberOr0(const json& store, const char* key) {
    return store.contains(key) && store[key].is_number() ? store[key].get<double>() : 0;
}

TEST(Crash, AKillAtAnyMomentLosesNothingThatWasShown) {
    TempFolder folder("reliability");
    const RecordedPlay play = recordLongPlay(folder / "start.sqlite", folder / "recorded.sqlite", 5);
    std::size_t results = 0, resets = 0;
    for (const json& d : play.dumps) results += d.value("result", json()).is_object() ? 1 : 0;
    for (std::size_t i = 1; i < play.dumps.size(); ++i) {
        for (const Category& c : categories()) {
            resets +=
                play.dumps[i]["store"][c.solvedKey].is_null() && !play.dumps[i - 1]["store"][c.solvedKey].is_null();
        }
    }
    ASSERT_GT(results, 0u);
    ASSERT_GT(resets, 0u);
    std::cout << "session: " << play.dumps.size() << " dumps, " << results << " results, " << resets << " resets, "
              << play.seconds << " s\n";
    const auto scriptFile = folder / "session.txt";
    {
        std::ofstream out(scriptFile);
        for (const std::string& line : play.script) out << line << '\n';
    }

    std::mt19937_64 random(20240611);
    for (int kill = 0; kill < 50; ++kill) {
        const double moment = std::uniform_real_distribution<double>(0, play.seconds)(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(moment) + " s");
        const auto store = folder / ("kill" + std::to_string(kill) + ".sqlite");
        std::filesystem::copy_file(folder / "start.sqlite", store);

        std::vector<std::string> args{"--store", store.string()};
        args.insert(args.end(), play.arguments.begin(), play.arguments.end());
        args.push_back(scriptFile.string());
        RunnerProcess runner(args, std::chrono::seconds(300));
        const auto start = RunnerProcess::Clock::now();
        runner.readUntil(
            start + std::chrono::duration_cast<RunnerProcess::Clock::duration>(std::chrono::duration<double>(moment)));
        runner.kill();
        std::vector<json> seen;
        std::size_t shownResults = 0;
        for (const std::string& line : runner.remainingLines()) {
            json d = json::parse(line, nullptr, false);
            if (d.is_discarded()) break; // the line the kill cut short
            seen.push_back(d);
        }
        ASSERT_LE(seen.size(), play.dumps.size());
        for (const json& d : seen) shownResults += d.value("result", json()).is_object() ? 1 : 0;
        std::cout << "kill " << kill << " at " << moment << " s: " << seen.size() << " dumps, " << shownResults
                  << " results shown\n";
        for (std::size_t i = 0; i < seen.size(); ++i)
            ASSERT_EQ(seen[i]["t"], play.dumps[i]["t"]) << "the replay went another way";

        // A new store on the file, as the next launch opens it.
        json after = readStoreFile(store);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
        }
        const auto broken = brokenInvariants(after);
        EXPECT_TRUE(broken.empty()) << (broken.empty() ? "" : broken.front());

        // Every word shown as solved is in its list, unless the recording
        // shows it gone by the next dump after the kill (a reset).
        const std::size_t next = seen.size();
        for (std::size_t j = 0; j < seen.size(); ++j) {
            if (!seen[j]["result"].is_object()) continue;
            const Category* c = categoryOfView(seen[j]["view"]);
            ASSERT_NE(c, nullptr);
            const json& word = seen[j]["word"];
            bool goneLater = false;
            for (std::size_t i = j + 1; i <= next && i < play.dumps.size(); ++i) {
                goneLater = goneLater || !holds(play.dumps[i]["store"][c->solvedKey], word);
            }
            if (!goneLater) {
                EXPECT_TRUE(holds(after[c->solvedKey], word)) << word << " was shown solved";
            }
        }

        // The store stands where the last dump seen left it, or where the
        // next one would have found it: nothing lost, nothing invented.
        if (seen.empty()) continue;
        const json& last = seen.back()["store"];
        const json& coming = next < play.dumps.size() ? play.dumps[next]["store"] : last;
        const auto either = [&](const json& value, const json& a, const json& b) { return value == a || value == b; };
        EXPECT_TRUE(either(after[keys::kTotalPoints], last[keys::kTotalPoints], coming[keys::kTotalPoints]))
            << after[keys::kTotalPoints];
        for (const Category& c : categories()) {
            EXPECT_TRUE(either(asList(after[c.solvedKey]), asList(last[c.solvedKey]), asList(coming[c.solvedKey])))
                << c.solvedKey;
        }
        for (const char* counter : {keys::kSolvedCount, keys::kPressCount}) {
            EXPECT_GE(numberOr0(after, counter), numberOr0(last, counter)) << counter;
            EXPECT_LE(numberOr0(after, counter), numberOr0(coming, counter)) << counter;
        }
    }
}

} // namespace
} // namespace plonkaro::reliability
