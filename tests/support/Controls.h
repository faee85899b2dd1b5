#pragma once

#include "platform/ui/View.h"

#include <string_view>

namespace plonkaro::test_support {

// The view's control of that name (as the runner's tap-on names it), shown
// or not; nullptr when it has none.
inline Node* namedControl(View& view, std::string_view name) {
    for (const NamedControl& c : view.controls()) {
        if (c.name == name) return c.node;
    }
    return nullptr;
}

// The same, only while it is on the stage and shown: what a finger can tap.
inline Node* visibleControl(View& view, std::string_view name) {
    Node* node = namedControl(view, name);
    return node && node->parent() && node->visibleOnStage() ? node : nullptr;
}

} // namespace plonkaro::test_support
