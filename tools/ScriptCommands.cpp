/*
 * Holds the one table that ties each command's name to the shape and range of its arguments, the
 * runner method that carries it out and its help text. ScriptLine::parse looks a row up by name
 * and lets it steer the checking of the line, and the parsed line keeps a pointer to that row. The
 * rows are filled by position, so their values must stay in the order of ScriptCommand's fields.
 */
#include "ScriptCommands.h"

#include "ScriptLine.h"
#include "ScriptRunner.h"

#include <algorithm>

namespace plonkaro::script {

namespace {

constexpr Amount kDuration{"duration", 0, ScriptLimits::kLongestWaitMs};
// The upper bound works out as 3,600,000 * 30 / 1000 = 108,000 frames; the final true turns away
// fractions such as 2.5.
constexpr Amount kFrameCount{"frame count", 0, ScriptLimits::kMostFrames, true};
constexpr Amount kTile{"tile", 0, 1000, true};
// The default of 120,000 ms is used without a range check when the argument is left out, so it
// must itself lie between the two bounds.
constexpr Amount kSolveTime{"duration", 1, ScriptLimits::kLongestWaitMs, false, 120000};

using R = ScriptRunner;
using A = Arguments;

// The README's runner section describes the same commands for those who
// write scripts.
constexpr ScriptCommand kCommands[] = {
    {"wait", A::Amount, kDuration, false, &R::runWait, "let MS ms of clock time pass, frames and timers in order"},
    {"frames", A::Amount, kFrameCount, false, &R::runFrames, "let exactly N frames pass"},
    {"press", A::Point, {}, false, &R::runPress, "put the finger down at (X, Y)"},
    {"move", A::Point, {}, false, &R::runMove, "move the finger to (X, Y)"},
    {"release", A::None, {}, false, &R::runRelease, "lift the finger where it is"},
    {"tap", A::Point, {}, false, &R::runTap, "press and release at (X, Y) with no frame between"},
    {"tap-on", A::Name, {}, true, &R::runTapOn, "tap the centre of the top view's visible control NAME"},
    {"back", A::None, {}, false, &R::runBack, "the device's back key"},
    {"deactivate", A::None, {}, false, &R::runDeactivate, "the app loses focus"},
    {"activate", A::None, {}, false, &R::runActivate, "the app regains focus"},
    {"open", A::ViewClass, {}, false, &R::runOpen, "push a new view of CLASS as the navigator does"},
    {"set", A::KeyAndJson, {}, false, &R::runSet, "write the store value KEY as the program would"},
    {"drag-tile", A::AmountAndPoint, kTile, true, &R::runDragTile, "carry tile I to (X, Y) and let go once it rests"},
    {"solve", A::OptionalAmount, kSolveTime, true, &R::runSolve, "play the puzzle to its result within MS"},
    {"shot", A::Name, {}, true, &R::runShot, "write a PNG of the stage as drawn now"},
    {"dump", A::None, {}, true, &R::runDump, "print the program's state as one line of JSON"},
};

} // namespace

std::span<const ScriptCommand> scriptCommands() { return kCommands; }

// The match is exact, case included. The result points into a table that lives as long as the
// program, so callers may keep it.
const ScriptCommand* findScriptCommand(std::string_view name) {
    const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [name](const ScriptCommand& c) { return c.name == name; });
    return found == std::end(kCommands) ? nullptr : found;
}

} // namespace plonkaro::script
