/*
 * Turns the text of one script line into a ScriptLine, or throws ScriptError with a message fit to
 * show the script's writer. The comment is cut off first, the rest is split into words, and the
 * first word picks a row of the command table. That row's argument kind then decides how many
 * words must follow and which helpers convert and check them. Nothing is kept from one line to the
 * next.
 */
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

// Splits at any run of whitespace, so a '\r' left at the end of a line by a file read in binary
// mode disappears too. A blank line gives an empty vector.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> result;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) result.push_back(w);
    return result;
}

std::string shown(double value) {
    std::ostringstream out;
    // The default precision of 6 would print the limit 3600000 as 3.6e+06.
    out.precision(15);
    out << value;
    return out.str();
}

// A finite number written out in full ("nan", "inf" and "1e999" are not).
double number(const std::string& text, const char* what) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it can't use, so "12ms" is caught only by
    // comparing the end pointer. It also reads "nan" and "inf" without an error, which leaves
    // those to isfinite.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        throw ScriptError(std::string("bad ") + what + " '" + text + "'");
    }
    return value;
}

double inRange(const std::string& text, const char* what, double low, double high) {
    const double value = number(text, what);
    // Both bounds are allowed values. A NaN would slip through these comparisons, so number() has
    // to reject it beforehand.
    if (value < low || value > high) {
        throw ScriptError(std::string(what) + " " + text + " out of range (" + shown(low) + " to " + shown(high) + ")");
    }
    return value;
}

double amount(const std::string& text, const Amount& a) {
    const double value = inRange(text, a.what, a.low, a.high);
    // Tests the value, not the spelling: "3.0" and "1e2" pass as whole numbers, "2.5" does not.
    if (a.whole && value != std::floor(value)) throw ScriptError(std::string("bad ") + a.what + " '" + text + "'");
    return value;
}

Vec2 stagePoint(const std::string& x, const std::string& y, const ScriptLimits& limits) {
    const double w = limits.stageWidth, h = limits.stageHeight;
    // On a 1280 by 720 stage x may run from -1280 to 2560 and y from -720 to 1440. The check is
    // made on the double, before narrowing to float.
    return {static_cast<float>(inRange(x, "x", -w, 2 * w)), static_cast<float>(inRange(y, "y", -h, 2 * h))};
}

// The line up to its comment: a '#' starts one, but not inside a JSON
// string ("a#b" is a value, not the start of a comment).
std::string_view withoutComment(std::string_view line) {
    JsonStringTracker strings;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The tracker has to see every character in order, so inString() comes first; with the '#'
        // test in front, short-circuiting would hide the quotes from it. No blank is needed before
        // the '#': tap-on a#b names the control "a".
        if (!strings.inString(line[i]) && line[i] == '#') return line.substr(0, i);
    }
    return line;
}

void expectArgs(const std::vector<std::string>& w, std::size_t count) {
    // The command itself is w[0], hence the one extra word; w must not be empty.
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
    // The command stays null here, which is what empty() reports.
    if (w.empty()) return parsed;
    const ScriptCommand* command = findScriptCommand(w[0]);
    if (!command) throw ScriptError("unknown command '" + w[0] + "'");
    parsed.command = command;

    // Each case fills only the fields its kind of argument uses; the others keep their defaults.
    switch (command->arguments) {
    case Arguments::None:
        expectArgs(w, 0);
        break;
    case Arguments::Amount:
        expectArgs(w, 1);
        parsed.number = amount(w[1], command->amount);
        break;
    case Arguments::OptionalAmount:
        if (w.size() > 2) throw ScriptError("'" + w[0] + "' takes at most 1 argument");
        parsed.number = w.size() == 2 ? amount(w[1], command->amount) : command->amount.byDefault;
        break;
    case Arguments::Point:
        expectArgs(w, 2);
        parsed.point = stagePoint(w[1], w[2], limits);
        break;
    case Arguments::AmountAndPoint:
        expectArgs(w, 3);
        parsed.number = amount(w[1], command->amount);
        parsed.point = stagePoint(w[2], w[3], limits);
        break;
    case Arguments::Name:
        expectArgs(w, 1);
        parsed.name = w[1];
        break;
    case Arguments::ViewClass:
        expectArgs(w, 1);
        // Checked here rather than when the line runs, so a script file with a wrong class is
        // refused before its first command.
        if (!isViewClass(w[1])) throw ScriptError("no view class '" + w[1] + "'");
        parsed.name = w[1];
        break;
    case Arguments::KeyAndJson: {
        if (w.size() < 3) throw ScriptError("'" + w[0] + "' takes a key and a JSON value");
        // The value is cut from the raw line because joining the words again would lose the
        // spacing inside JSON strings. The search for the key starts after the command's name: in
        // "set e 1" a search from the start would find the "e" of "set" at 1 instead of the key at
        // 4.
        const std::size_t keyAt = line.find(w[1], line.find(w[0]) + w[0].size());
        const std::string valueText(line.substr(keyAt + w[1].size()));
        // Writing the value and printing it recurse once per level: a value
        // nested deeper than the store reads would overflow the stack.
        if (!nestsWithin(valueText, kDeepestStoredNesting)) {
            throw ScriptError("JSON value nested deeper than " + std::to_string(kDeepestStoredNesting) + " levels");
        }
        try {
            parsed.value = nlohmann::json::parse(valueText);
        } catch (const nlohmann::json::exception&) {
            // Rethrown as ScriptError so that main reports a bad line with status 2; the library's
            // own exception would end in its general handler with status 1.
            throw ScriptError("bad JSON value '" + valueText + "'");
        }
        parsed.name = w[1];
        break;
    }
    }
    return parsed;
}

} // namespace plonkaro::script
