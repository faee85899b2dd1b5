#pragma once

#include "platform/display/Stage.h"

namespace plonkaro::test_support {

// A node covering the whole stage that remembers whether a finger reached it.
class TouchRecorder : public Receiver {
public:
    explicit TouchRecorder(Node& node) {
        node.pressed.bind(this, &TouchRecorder::onPress);
        node.tapped.bind(this, &TouchRecorder::onTap);
    }
    bool pressed = false;
    bool tapped = false;

private:
    void onPress(PointerEvent&) { pressed = true; }
    void onTap(PointerEvent&) { tapped = true; }
};

} // namespace plonkaro::test_support
