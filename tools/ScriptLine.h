#pragma once

#include "ScriptCommands.h"
#include "platform/geometry/Geometry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace plonkaro::script {

// The ranges a script's arguments must lie in. An hour of clock time is far
// more than any scene needs and still runs in seconds; a finger may stray
// one stage beyond each edge of the stage, no further.
struct ScriptLimits {
    static constexpr double kLongestWaitMs = 3'600'000;
    static constexpr double kMostFrames = kLongestWaitMs * 30 / 1000;
    int stageWidth = 1280;
    int stageHeight = 720;
};

// One line of a script, checked on its own, without the program: the
// command, the number of its arguments and their ranges, as its row of the
// command table (ScriptCommands.h) says. What depends on the program's
// state (a control that must be visible, a tile that must exist) is checked
// when the line runs. Throws ScriptError.
struct ScriptLine {
    const ScriptCommand* command = nullptr; // none for a blank line or a comment
    double number = 0;                      // the command's amount: wait, frames, solve; drag-tile: the tile
    Vec2 point{};                           // press, move, tap, drag-tile
    std::string name;                       // tap-on, open, shot, set: the control, class, file or key
    nlohmann::json value;                   // set

    static ScriptLine parse(std::string_view text, const ScriptLimits& limits);
    bool empty() const { return command == nullptr; }
};

} // namespace plonkaro::script
