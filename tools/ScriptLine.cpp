#include "ScriptLine.h"

#include "ScriptError.h"
#include "platform/store/JsonNesting.h"
#include "views/ViewClasses.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace plonkaro::script {

namespace {

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> result;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) result.push_back(w);
    return result;
}

std::string shown(double value) {
    std::ostringstream out;
    out.precision(15);
    out << value;
    return out.str();
}

// A finite number written out in full ("nan", "inf" and "1e999" are not).
double number(const std::string& text, const char* what) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        throw ScriptError(std::string("bad ") + what + " '" + text + "'");
    }
    return value;
}

double inRange(const std::string& text, const char* what, double low, double high) {
    const double value = number(text, what);
    if (value < low || value > high) {
        throw ScriptError(std::string(what) + " " + text + " out of range (" + shown(low) + " to " + shown(high) + ")");
    }
    return value;
}

double whole(const std::string& text, const char* what, double low, double high) {
    const double value = inRange(text, what, low, high);
    if (value != std::floor(value)) throw ScriptError(std::string("bad ") + what + " '" + text + "'");
    return value;
}

Vec2 stagePoint(const std::string& x, const std::string& y, const ScriptLimits& limits) {
    const double w = limits.stageWidth, h = limits.stageHeight;
    return {static_cast<float>(inRange(x, "x", -w, 2 * w)), static_cast<float>(inRange(y, "y", -h, 2 * h))};
}

// The line up to its comment: a '#' starts one, but not inside a JSON
// string ("a#b" is a value, not the start of a comment).
std::string_view withoutComment(std::string_view line) {
    JsonStringTracker strings;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!strings.inString(line[i]) && line[i] == '#') return line.substr(0, i);
    }
    return line;
}

void expectArgs(const std::vector<std::string>& w, std::size_t count) {
    if (w.size() != count + 1) {
        throw ScriptError("'" + w[0] + "' takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
    }
}

} // namespace

ScriptLine ScriptLine::parse(std::string_view text, const ScriptLimits& limits) {
    // A NUL would end the line early for every C string it passes through.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        throw ScriptError("a NUL byte at column " + std::to_string(nul + 1));
    }
    const std::string_view line = withoutComment(text);
    const auto w = words(line);
    ScriptLine parsed;
    if (w.empty()) return parsed;
    parsed.command = w[0];
    const std::string& cmd = w[0];

    if (cmd == "wait") {
        expectArgs(w, 1);
        parsed.number = inRange(w[1], "duration", 0, ScriptLimits::kLongestWaitMs);
    } else if (cmd == "frames") {
        expectArgs(w, 1);
        parsed.number = whole(w[1], "frame count", 0, ScriptLimits::kMostFrames);
    } else if (cmd == "press" || cmd == "move" || cmd == "tap") {
        expectArgs(w, 2);
        parsed.point = stagePoint(w[1], w[2], limits);
    } else if (cmd == "release" || cmd == "back" || cmd == "deactivate" || cmd == "activate" || cmd == "dump") {
        expectArgs(w, 0);
    } else if (cmd == "tap-on" || cmd == "shot") {
        expectArgs(w, 1);
        parsed.name = w[1];
    } else if (cmd == "open") {
        expectArgs(w, 1);
        if (!isViewClass(w[1])) throw ScriptError("no view class '" + w[1] + "'");
        parsed.name = w[1];
    } else if (cmd == "set") {
        if (w.size() < 3) throw ScriptError("'set' takes a key and a JSON value");
        const std::size_t keyAt = line.find(w[1], line.find("set") + 3);
        const std::string valueText(line.substr(keyAt + w[1].size()));
        // Writing the value and printing it recurse once per level: a value
        // nested deeper than the store reads would overflow the stack.
        if (!nestsWithin(valueText, kDeepestStoredNesting)) {
            throw ScriptError("JSON value nested deeper than " + std::to_string(kDeepestStoredNesting) + " levels");
        }
        try {
            parsed.value = nlohmann::json::parse(valueText);
        } catch (const nlohmann::json::exception&) {
            throw ScriptError("bad JSON value '" + valueText + "'");
        }
        parsed.name = w[1];
    } else if (cmd == "drag-tile") {
        expectArgs(w, 3);
        parsed.number = whole(w[1], "tile", 0, 1000);
        parsed.point = stagePoint(w[2], w[3], limits);
    } else if (cmd == "solve") {
        if (w.size() > 2) throw ScriptError("'solve' takes at most 1 argument");
        parsed.number = w.size() == 2 ? inRange(w[1], "duration", 1, ScriptLimits::kLongestWaitMs) : 120000;
    } else {
        throw ScriptError("unknown command '" + cmd + "'");
    }
    return parsed;
}

} // namespace plonkaro::script
