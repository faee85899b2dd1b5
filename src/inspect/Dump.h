#pragma once

#include "app/Program.h"
#include "platform/runtime/RecordingSystem.h"
#include "platform/store/Store.h"

#include <cstdint>
#include <string>

namespace plonkaro::script {

// The state of the program as one JSON object, for `dump`.
Json dump(Program& program, const RecordingSystem& system, std::uint64_t seed);

// The visible named controls of the top view (and of what lies over it),
// with their top-left corner and size in stage pixels.
struct ControlBox {
    std::string name;
    Node* node;
    Rect box;
};
std::vector<ControlBox> visibleControls(Program& program);

} // namespace plonkaro::script
