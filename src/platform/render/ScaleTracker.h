#pragma once

#include "RasterScale.h"
#include "platform/display/Node.h"

#include <cstdint>
#include <map>
#include <memory>

namespace plonkaro {

// Tells a node at rest from one whose scale an animation is changing, and
// picks the scale its content is painted at: the exact one at rest, the
// animated one from a change of its scale on the stage until that has held
// still for a few frames.
class ScaleTracker {
public:
    // Frames a scale must hold still to count as at rest.
    static constexpr std::uint64_t kFramesToSettle = 8;

    float choose(const Node& node, PaintScale wanted);
    // What choose() would pick this frame, without noting anything.
    float peek(const Node& node, PaintScale wanted) const;
    // Ends a frame; nodes not seen for `framesKept` frames are forgotten.
    void endFrame(std::uint64_t framesKept);

private:
    struct History {
        std::weak_ptr<const Node> owner; // tells the node from a later one at its address
        float onStage = 0;
        std::uint64_t changedAt = 0;
        std::uint64_t seenAt = 0;
    };

    std::uint64_t frame_ = kFramesToSettle;
    std::map<const Node*, History> nodes_;
};

} // namespace plonkaro
