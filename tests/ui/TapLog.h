/*
 * Helpers for display tests: a receiver that logs taps by node name, and a maker of named, filled
 * rectangles to tap on.
 */
#pragma once

#include "platform/display/Node.h"
#include "platform/display/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace plonkaro::fixtures {

// Remembers, in order, the names of the nodes whose taps it heard.
class TapLog : public Receiver {
public:
    // One log may listen to many nodes, so nodes need different names to be told apart in taps.
    void listen(Node& node) { node.tapped.bind(this, &TapLog::onTap); }
    void onTap(PointerEvent& event) { taps.push_back(event.currentTarget->name); }
    void clear() { taps.clear(); }

    std::vector<std::string> taps;
};

// The rectangle is drawn from the sprite's own origin and the sprite is then moved, so rect is in
// the parent's coordinates and a test can move the box later through x and y.
inline std::shared_ptr<Sprite> box(const std::string& name, Rect rect, std::uint32_t rgb = 0x808080) {
    auto sprite = make<Sprite>();
    sprite->name = name;
    sprite->graphics().fillRect({0, 0, rect.w, rect.h}, {rgb, 1});
    sprite->setPosition(rect.x, rect.y);
    return sprite;
}

} // namespace plonkaro::fixtures
