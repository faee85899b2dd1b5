// plonkaro-script: the game without a window, driven by a script.
//
//   plonkaro-script [--store FILE] [--size WxH] [--seed N] [--fail-ads]
//                   [--fail-rating] [SCRIPT]
//
// One command a line (see the README); the script comes from SCRIPT or from
// standard input. Exit status 0 when every line ran, 2 for a bad line or
// bad arguments (with "line N: ..." on stderr), 1 when the program failed.

#include "ScriptError.h"
#include "ScriptRunner.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using plonkaro::script::RunnerOptions;

int usage(const std::string& why) {
    std::fprintf(stderr,
                 "plonkaro-script: %s\n"
                 "usage: plonkaro-script [--store FILE] [--size WxH] [--seed N] [--fail-ads] [--fail-rating] "
                 "[SCRIPT]\n",
                 why.c_str());
    return 2;
}

bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const char* b = text.data();
    const auto r1 = std::from_chars(b, b + x, w);
    const auto r2 = std::from_chars(b + x + 1, b + text.size(), h);
    return r1.ec == std::errc{} && r1.ptr == b + x && r2.ec == std::errc{} && r2.ptr == b + text.size() && w >= 200 &&
           h >= 200 && w <= 8192 && h <= 8192;
}

} // namespace

int main(int argc, char** argv) {
    RunnerOptions options;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(std::string(what) + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--store") {
                options.store = value("--store");
            } else if (arg == "--size") {
                if (!parseSize(value("--size"), options.width, options.height)) return usage("bad --size");
            } else if (arg == "--seed") {
                const std::string s = value("--seed");
                const auto r = std::from_chars(s.data(), s.data() + s.size(), options.seed);
                if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return usage("bad --seed");
            } else if (arg == "--fail-ads") {
                options.failAds = true;
            } else if (arg == "--fail-rating") {
                options.failRating = true;
            } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
                return usage("unknown option " + arg);
            } else if (scriptPath.empty()) {
                scriptPath = arg;
            } else {
                return usage("more than one script");
            }
        } catch (const std::invalid_argument& e) {
            return usage(e.what());
        }
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    if (!scriptPath.empty() && scriptPath != "-") {
        file.open(scriptPath);
        if (!file) return usage("cannot read " + scriptPath);
        in = &file;
    }

    int lineNumber = 0;
    try {
        plonkaro::script::ScriptRunner runner(options, std::cout);
        std::string line;
        while (std::getline(*in, line)) {
            ++lineNumber;
            runner.run(line);
        }
    } catch (const plonkaro::script::ScriptError& e) {
        std::fprintf(stderr, "line %d: %s\n", lineNumber, e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "line %d: %s\n", lineNumber, e.what());
        return 1;
    }
    return 0;
}
