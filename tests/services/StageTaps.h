#pragma once

#include "platform/display/Stage.h"

namespace plonkaro::test_support {

inline Vec2 centreOf(const Node& node) {
    const Rect r = node.stageBounds();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// A press and release at one stage point, as a finger tap.
inline void tapAt(Stage& stage, Vec2 p) {
    stage.pointerDown(p);
    stage.pointerUp(p);
}

inline void tapOn(Stage& stage, const Node& node) { tapAt(stage, centreOf(node)); }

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
