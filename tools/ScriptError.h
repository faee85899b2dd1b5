#pragma once

#include <stdexcept>
#include <string>

namespace plonkaro::script {

// A line of a script that cannot be carried out as written: an unknown
// command, a bad argument, a control that is not there. Exit status 2.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program did not do what the script asked of it (an autoplay that did
// not finish in time). Exit status 1.
class ProgramFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace plonkaro::script
