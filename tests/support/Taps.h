#pragma once

#include "platform/display/Node.h"

namespace plonkaro::test_support {

// The centre of a node's bounds on the stage, where a finger aims at it.
inline Vec2 centreOf(const Node& node) {
    const Rect r = node.stageBounds();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// A press and release at one stage point with no frame between, as a
// finger's tap; `finger` is anything with pointerDown and pointerUp (a
// Stage, a Program).
template <class Finger>
void tapAt(Finger& finger, Vec2 p) {
    finger.pointerDown(p);
    finger.pointerUp(p);
}

// A tap at the centre of a node.
template <class Finger>
void tapOn(Finger& finger, const Node& node) {
    tapAt(finger, centreOf(node));
}

} // namespace plonkaro::test_support
