/*
 * A change of a node's scale on the stage stamps its record with the frame number, and the age of
 * that stamp picks the scale. choose() writes the records and peek() reads them. endFrame() moves
 * the frame number on, so it comes after a frame's calls.
 */
#include "ScaleTracker.h"

namespace plonkaro {

float ScaleTracker::choose(const Node& node, PaintScale wanted) {
    History& history = nodes_[&node];
    // Backdating by kFramesToSettle cannot wrap below zero, because frame_ starts at that value.
    if (history.owner.lock().get() != &node) {
        // Seen for the first time: at rest, whatever its scale.
        history = History{node.weak_from_this(), wanted.onStage, frame_ - kFramesToSettle, frame_};
    } else if (history.onStage != wanted.onStage) {
        history.onStage = wanted.onStage;
        history.changedAt = frame_;
    }
    history.seenAt = frame_;
    // A change at frame 20 gives the animated scale in frames 20 to 27 and the exact one from 28.
    return frame_ - history.changedAt < kFramesToSettle ? wanted.animated : wanted.exact;
}

float ScaleTracker::peek(const Node& node, PaintScale wanted) const {
    const auto found = nodes_.find(&node);
    if (found == nodes_.end() || found->second.owner.lock().get() != &node) return wanted.exact;
    const History& history = found->second;
    if (history.onStage != wanted.onStage) return wanted.animated;
    return frame_ - history.changedAt < kFramesToSettle ? wanted.animated : wanted.exact;
}

void ScaleTracker::endFrame(std::uint64_t framesKept) {
    std::erase_if(nodes_, [&](const auto& item) { return frame_ - item.second.seenAt > framesKept; });
    ++frame_;
}

} // namespace plonkaro
