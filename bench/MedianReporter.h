#pragma once

// Prints every run as the console reporter does, and keeps the median time
// and counters of each benchmark (its one run's when it ran without
// repetitions),
// so that a program can set its benchmarks against each other, or against
// a bar, once they have all run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace plonkaro::bench {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colours only for a terminal, not for a log.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                failed_.insert(name);
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single) {
                seconds_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                for (const auto& [counter, value] : run.counters) counters_[name + "." + counter] = value.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median real (or manual) time per iteration, in microseconds.
    std::optional<double> microseconds(const std::string& benchmark) const {
        if (failed_.count(benchmark)) return std::nullopt;
        const auto it = seconds_.find(benchmark);
        if (it == seconds_.end()) return std::nullopt;
        return it->second * 1e6;
    }

    // The median of one of a benchmark's counters.
    std::optional<double> counter(const std::string& benchmark, const std::string& name) const {
        if (failed_.count(benchmark)) return std::nullopt;
        const auto it = counters_.find(benchmark + "." + name);
        if (it == counters_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, double> counters_;
    std::set<std::string> failed_;
};

// One line a bar: "BAR <name>: <figures> -> met" (or "missed"), the form
// that ./bench gathers into its summary. A figure that is missing (its
// benchmark failed or was filtered out) is said so and counts as missed.
inline bool printBar(const char* name, bool met, const std::string& figures) {
    std::printf("BAR %s: %s -> %s\n", name, figures.c_str(), met ? "met" : "missed");
    return met;
}

// Runs the benchmarks that the command line names, keeping their medians
// in reporter; false when the command line holds an unknown argument.
inline bool runBenchmarks(int& argc, char** argv, MedianReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace plonkaro::bench
