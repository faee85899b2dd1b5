#pragma once

#include <span>
#include <string_view>

namespace plonkaro::script {

class ScriptRunner;
struct ScriptLine;

// What follows a command's name on its line.
enum class Arguments {
    None,           // release, back, dump ...
    Amount,         // wait MS, frames N
    OptionalAmount, // solve [MS]
    Point,          // press X Y
    AmountAndPoint, // drag-tile I X Y
    Name,           // tap-on NAME, shot FILE
    ViewClass,      // open CLASS
    KeyAndJson,     // set KEY JSON
};

// The number a command takes and the range it must lie in; `what` names it
// in the messages about a bad one ("bad duration 'x'").
struct Amount {
    const char* what = nullptr;
    double low = 0;
    double high = 0;
    bool whole = false;
    double byDefault = 0; // when an optional amount is left out
};

// One command of the runner's scripts: the parser reads its name and
// arguments, the runner calls `run` with the parsed line. Each command is
// spelt here and nowhere else.
struct ScriptCommand {
    std::string_view name;
    Arguments arguments;
    Amount amount;
    // Still called once the program has asked to end: commands that check
    // their line against the program's state (and then do nothing) or only
    // look at it. The others are skipped then.
    bool runsAfterEnd;
    void (ScriptRunner::*run)(const ScriptLine&);
    std::string_view does;
};

// Every command, in the order the README lists them.
std::span<const ScriptCommand> scriptCommands();
// The command of that name, or nullptr.
const ScriptCommand* findScriptCommand(std::string_view name);

} // namespace plonkaro::script
