// Times how long programs take to start, from the fork that starts them,
// with nothing instrumented inside them. The programs are started in turn,
// round after round, so that a slow spell of the machine falls on all of
// them alike.
//
//   launch_timer --exit   [--runs N] [--timeout MS] LABEL=PROGRAM [ARGS...] ...
//       until the program exits with status 0; and its peak resident
//       memory over its life
//   launch_timer --window [--runs N] [--timeout MS] [--settle MS] LABEL=PROGRAM [ARGS...] ...
//       until its first top-level window is mapped, and until the first
//       drawing into that window; then, after --settle ms more, its peak
//       resident memory, and whether it draws through Mesa's OpenGL
//
// With --fresh-data DIR every launch gets a new, empty data folder under
// DIR as its XDG_DATA_HOME, so that no launch finds what an earlier one
// stored (a game asks for a rating after some launches, for one).
//
// Each LABEL=PROGRAM ARGS is one argument, split at spaces. For each label
// the median, minimum and maximum over the runs are printed, and one
// "RESULT <label> <figure> <median>" line per figure for scripts.

#include "ChildProcess.h"
#include "WindowWatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace plonkaro::bench;
using Clock = std::chrono::steady_clock;

struct Program {
    std::string label;
    std::vector<std::string> argv;
    std::map<std::string, std::vector<double>> figures; // figure -> one value per run
    std::vector<std::string> failures;
    bool mesa = false;
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Program parseProgram(const std::string& arg) {
    const auto eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) throw std::invalid_argument("expected LABEL=PROGRAM, got " + arg);
    Program p;
    p.label = arg.substr(0, eq);
    std::istringstream words(arg.substr(eq + 1));
    std::string w;
    while (words >> w) p.argv.push_back(w);
    if (p.argv.empty()) throw std::invalid_argument("no program for " + p.label);
    return p;
}

void timeExit(Program& p, Clock::duration timeout) {
    ChildProcess child(p.argv);
    const auto code = child.waitForExit(child.started() + timeout);
    const auto elapsed = Clock::now() - child.started();
    if (!code) {
        p.failures.push_back("did not exit in time");
    } else if (*code != 0) {
        p.failures.push_back("exit status " + std::to_string(*code));
    } else {
        p.figures["exit_ms"].push_back(ms(elapsed));
        if (child.exitPeakKb() > 0) p.figures["peak_mb"].push_back(static_cast<double>(child.exitPeakKb()) / 1024);
    }
}

void timeWindow(Program& p, WindowWatch& watch, Clock::duration timeout, Clock::duration settle) {
    watch.reset();
    ChildProcess child(p.argv);
    const WindowWatch::Sighting seen = watch.await(child.started() + timeout);
    if (!seen.mapped || !seen.drawn) {
        p.failures.push_back(seen.mapped ? "mapped a window but drew nothing" : "mapped no window");
        return;
    }
    p.figures["map_ms"].push_back(ms(*seen.mapped - child.started()));
    p.figures["frame_ms"].push_back(ms(*seen.drawn - child.started()));
    std::this_thread::sleep_for(settle);
    const ChildProcess::Memory memory = child.memory();
    if (memory.peakKb > 0) p.figures["peak_mb"].push_back(static_cast<double>(memory.peakKb) / 1024);
    // Mesa's software OpenGL (llvmpipe) lives in its DRI or Gallium library.
    p.mesa = child.maps("_dri.so") || child.maps("libgallium");
    child.end();
}

void report(const Program& p, int runs, bool window) {
    std::printf("%s:", p.label.c_str());
    for (const auto& [figure, values] : p.figures) {
        if (values.empty()) continue;
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        std::printf("  %s median %.1f (min %.1f, max %.1f)", figure.c_str(), median(values), *lo, *hi);
    }
    std::printf("  over %d runs", runs);
    if (window) std::printf(", drawing with %s", p.mesa ? "Mesa OpenGL" : "no OpenGL library mapped");
    std::printf("\n");
    for (const std::string& f : p.failures) std::printf("  %s: a run failed: %s\n", p.label.c_str(), f.c_str());
    for (const auto& [figure, values] : p.figures) {
        if (!values.empty()) std::printf("RESULT %s %s %.3f\n", p.label.c_str(), figure.c_str(), median(values));
    }
}

int usage(const char* why) {
    std::fprintf(stderr,
                 "launch_timer: %s\n"
                 "usage: launch_timer --exit|--window [--runs N] [--timeout MS] [--settle MS] [--fresh-data DIR] "
                 "LABEL=PROGRAM...\n",
                 why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool window = false, exit = false;
    std::string freshData;
    int runs = 20;
    double timeoutMs = 10000, settleMs = 300;
    std::vector<Program> programs;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            auto value = [&]() -> double {
                if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
                return std::stod(argv[++i]);
            };
            if (a == "--window") {
                window = true;
            } else if (a == "--exit") {
                exit = true;
            } else if (a == "--runs") {
                runs = static_cast<int>(value());
            } else if (a == "--timeout") {
                timeoutMs = value();
            } else if (a == "--settle") {
                settleMs = value();
            } else if (a == "--fresh-data") {
                if (i + 1 >= argc) throw std::invalid_argument(a + " needs a folder");
                freshData = argv[++i];
            } else {
                programs.push_back(parseProgram(a));
            }
        }
    } catch (const std::exception& e) {
        return usage(e.what());
    }
    if (window == exit) return usage("say either --exit or --window");
    if (programs.empty() || runs < 1) return usage("nothing to run");

    const auto timeout =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(timeoutMs));
    const auto settle =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(settleMs));
    try {
        std::unique_ptr<WindowWatch> watch;
        if (window) watch = std::make_unique<WindowWatch>();
        for (int r = 0; r < runs; ++r) {
            for (Program& p : programs) {
                if (!freshData.empty()) {
                    const std::string folder = freshData + "/" + p.label + "-" + std::to_string(r);
                    std::filesystem::create_directories(folder);
                    setenv("XDG_DATA_HOME", folder.c_str(), 1); // the child inherits it
                }
                if (window) {
                    timeWindow(p, *watch, timeout, settle);
                } else {
                    timeExit(p, timeout);
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "launch_timer: %s\n", e.what());
        return 1;
    }
    bool failed = false;
    for (const Program& p : programs) {
        report(p, runs, window);
        failed = failed || !p.failures.empty();
    }
    return failed ? 1 : 0;
}
