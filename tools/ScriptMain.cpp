// plonkaro-script: the game without a window, driven by a script.
//
//   plonkaro-script [--store FILE] [--size WxH] [--seed N] [--fail-ads]
//                   [--fail-rating] [SCRIPT]
//
// One command a line (see the README); the script comes from SCRIPT or from
// standard input. Exit status 0 when every line ran, 2 for a bad line or
// bad arguments (with "line N: ..." on stderr), 1 when the program failed
// or nothing of the run could be saved.

#include "ScriptError.h"
#include "ScriptLine.h"
#include "ScriptRunner.h"
#include "StoreFileCheck.h"
#include "platform/store/Store.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using plonkaro::script::RunnerOptions;
using plonkaro::script::ScriptLine;
using plonkaro::script::whyNotAStoreFile;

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

    if (options.store) {
        if (const auto why = whyNotAStoreFile(*options.store)) {
            std::fprintf(stderr, "plonkaro-script: --store %s: %s; it is left as it is\n",
                         options.store->string().c_str(), why->c_str());
            return 2;
        }
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    const bool fromFile = !scriptPath.empty() && scriptPath != "-";
    if (fromFile) {
        file.open(scriptPath, std::ios::binary);
        if (!file) return usage("cannot read " + scriptPath);
        in = &file;
    }

    int lineNumber = 0;
    try {
        plonkaro::script::ScriptRunner runner(options, std::cout);
        if (fromFile) {
            // A script from a file is checked whole before anything runs.
            std::vector<ScriptLine> lines;
            for (std::string text; std::getline(*in, text);) {
                ++lineNumber;
                lines.push_back(ScriptLine::parse(text, runner.limits()));
            }
            lineNumber = 0;
            for (const ScriptLine& line : lines) {
                ++lineNumber;
                runner.run(line);
            }
        } else {
            // Standard input may be a conversation: each line runs as it comes.
            for (std::string text; std::getline(*in, text);) {
                ++lineNumber;
                runner.run(ScriptLine::parse(text, runner.limits()));
            }
        }
        runner.start();
        if (!runner.program().store().saving()) {
            std::fprintf(stderr, "plonkaro-script: nothing of this run could be saved\n");
            return 1;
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
