/*
 * Turns one pointer's down, move and up calls into pressed, released and tapped signals that climb
 * from the node hit through its ancestors. pointerDown records the press; pointerMove offers the
 * movement to the pressed node and its ancestors until one claims it as a drag; pointerUp ends the
 * drag, sends the releases and then decides on a tap. Moves and ups count only after an unblocked
 * pointerDown.
 */
#include "Stage.h"

#include <vector>

namespace plonkaro {

// A density of zero, below zero or NaN becomes 1.
Stage::Stage(int width, int height, float density)
    : width_(width),
      height_(height),
      density_(density > 0 ? density : 1),
      root_(make<Container>()),
      viewLayer_(make<Container>()),
      popupLayer_(make<Container>()),
      bannerLayer_(make<Container>()) {
    root_->name = "stage";
    root_->addChild(viewLayer_);
    root_->addChild(popupLayer_);
    root_->addChild(bannerLayer_);
}

void Stage::setInputBlocked(bool blocked) {
    blocked_ = blocked;
    if (blocked) {
        // A gesture that began before the block ends without a tap.
        down_ = false;
        pressTarget_.reset();
        dragOwner_.reset();
    }
}

Node* Stage::hit(Vec2 p) {
    if (auto modal = modal_.lock()) return modal->hitTest(p);
    return root_->hitTest(p);
}

namespace {

// Keeps every node on the way alive while handlers run: a handler may
// remove the very node that was pressed.
std::vector<std::shared_ptr<Node>> pathUp(Node* target) {
    std::vector<std::shared_ptr<Node>> path;
    for (Node* n = target; n; n = n->parent()) path.push_back(n->shared_from_this());
    return path;
}

} // namespace

void Stage::bubble(Signal<PointerEvent&> Node::*signal, Node* target, Vec2 p) {
    if (!target) return;
    PointerEvent event{p, target, nullptr};
    // The path is collected before the first handler runs, so reparenting midway does not change
    // who is told.
    for (const auto& node : pathUp(target)) {
        event.currentTarget = node.get();
        ((*node).*signal).emit(event);
    }
}

void Stage::pointerDown(Vec2 p) {
    pointer_ = p;
    if (blocked_) return;
    down_ = true;
    pressAt_ = p;
    tapCancelled_ = false;
    dragOwner_.reset();
    Node* target = hit(p);
    pressTarget_ = target ? target->weak_from_this() : std::weak_ptr<Node>{};
    // Emitted last: a handler that blocks input clears the press state set above.
    bubble(&Node::pressed, target, p);
}

void Stage::pointerMove(Vec2 p) {
    pointer_ = p;
    if (blocked_ || !down_) return;
    if (auto owner = dragOwner_.lock()) {
        owner->dragMoved(p);
        return;
    }
    auto target = pressTarget_.lock();
    // The nearest claimant wins and gets later moves directly; if it is destroyed, the search runs
    // again.
    for (Node* n = target.get(); n; n = n->parent()) {
        if (n->claimsDrag(pressAt_, p)) {
            dragOwner_ = n->weak_from_this();
            tapCancelled_ = true;
            n->dragMoved(p);
            return;
        }
    }
}

void Stage::pointerUp(Vec2 p) {
    pointer_ = p;
    if (blocked_ || !down_) return;
    down_ = false;
    if (auto owner = dragOwner_.lock()) owner->dragEnded(p);
    dragOwner_.reset();
    Node* target = hit(p);
    const auto keepTarget = target ? target->shared_from_this() : nullptr;
    auto pressed = pressTarget_.lock();
    pressTarget_.reset();
    bubble(&Node::released, target, p);
    // A finger lifted somewhere else (over the banner, off the stage) still
    // ends the press for the nodes it began on.
    if (pressed && pressed.get() != target) {
        PointerEvent event{p, pressed.get(), nullptr};
        for (const auto& node : pathUp(pressed.get())) {
            // Pressed on A, lifted on its sibling B: A is told here, and their parent, already
            // reached from B, stops the climb.
            if (target && node->contains(*target)) break;
            event.currentTarget = node.get();
            node->released.emit(event);
        }
    }
    // A claimed drag rules out a tap even when the finger returns to the pressed node.
    if (!tapCancelled_ && target && pressed && target == pressed.get()) {
        bubble(&Node::tapped, target, p);
    }
}

} // namespace plonkaro
