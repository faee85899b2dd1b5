#pragma once

#include "app/Program.h"
#include "platform/store/Store.h"

#include <cstdint>
#include <string>

namespace plonkaro {

// What the device was asked that the program's state includes.
struct DeviceRequests {
    bool quit = false;      // the program asked to end
    bool keepAwake = false; // the program asked to keep the screen on
};

// The state of the program as one JSON object: what the headless runner's
// `dump` prints and the browser build's page reports to its tests.
Json dump(Program& program, const DeviceRequests& device, std::uint64_t seed);

// The visible named controls of the top view (and of what lies over it),
// with their top-left corner and size in stage pixels.
struct ControlBox {
    std::string name;
    Node* node;
    Rect box;
};
std::vector<ControlBox> visibleControls(Program& program);

} // namespace plonkaro
