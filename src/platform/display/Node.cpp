/*
 * Keeps the links of the display tree in step and derives transforms, bounds and hits from them.
 * Children are held by shared_ptr but parent_ is a plain pointer, so whatever takes a node out of
 * children_ for good must also clear its parent_. Nothing derived is cached: stage transforms walk
 * up to the root and bounds walk down the subtree at each call.
 */
#include "Node.h"

#include <algorithm>

namespace plonkaro {

Node::~Node() {
    // Children held elsewhere outlive this node and would keep a dangling parent_.
    for (auto& child : children_) child->parent_ = nullptr;
}

void Node::addChild(std::shared_ptr<Node> child) { addChildAt(std::move(child), children_.size()); }

void Node::addChildAt(std::shared_ptr<Node> child, std::size_t index) {
    // Adding a node to itself or to its own descendant would close a loop, and walks up parent_
    // would never end.
    if (!child || child.get() == this || child->contains(*this)) return;
    // Leaves the old parent first, which may be this node, so the index is clamped to the
    // shortened list: of 3 children, the first re-added at 3 goes in at 2, the end.
    if (child->parent_) child->parent_->removeChild(*child);
    child->parent_ = this;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

std::shared_ptr<Node> Node::removeChild(Node& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    // Held before the erase, as the list may have the last reference to the child.
    std::shared_ptr<Node> removed = std::move(*it);
    children_.erase(it);
    removed->parent_ = nullptr;
    return removed;
}

void Node::removeChildren() {
    auto old = std::move(children_);
    children_.clear();
    for (auto& child : old) child->parent_ = nullptr;
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(*this);
}

bool Node::contains(const Node& node) const {
    for (const Node* n = &node; n; n = n->parent_) {
        if (n == this) return true;
    }
    return false;
}

void Node::setChildIndex(Node& child, std::size_t index) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    std::shared_ptr<Node> keep = std::move(*it);
    children_.erase(it);
    // The index counts the list without the child: in A, B, C, moving A to 1 gives B, A, C.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(keep));
}

std::size_t Node::childIndex(const Node& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == &child) return i;
    }
    // The number of children stands for "not found".
    return children_.size();
}

Affine Node::globalTransform() const {
    Affine t = localTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

bool Node::visibleOnStage() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible) return false;
    }
    return true;
}

const Node& Node::root() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return *n;
}

bool Node::hitsContent(Vec2 local) const {
    const auto b = contentBounds();
    return b && b->contains(local);
}

std::optional<Rect> Node::bounds() const {
    std::optional<Rect> result = contentBounds();
    for (const auto& child : children_) {
        if (!child->visible) continue;
        const auto cb = child->bounds();
        if (!cb) continue;
        const Rect mapped = child->localTransform().mapBounds(*cb);
        result = result ? result->united(mapped) : mapped;
    }
    return result;
}

Rect Node::displayedBounds() const {
    const auto b = bounds();
    if (!b) return {x, y, 0, 0};
    return localTransform().mapBounds(*b);
}

Rect Node::stageBounds() const {
    const auto b = bounds();
    const Affine t = globalTransform();
    if (!b) {
        const Vec2 p = t.apply({0, 0});
        return {p.x, p.y, 0, 0};
    }
    return t.mapBounds(*b);
}

Node* Node::hitTest(Vec2 stagePoint) {
    Affine parentToStage{};
    // Stops at the parent because hitTestLocal() applies this node's own transform itself.
    if (parent_) parentToStage = parent_->globalTransform();
    return hitTestLocal(parentToStage, stagePoint);
}

Node* Node::hitTestLocal(const Affine& parentToStage, Vec2 stagePoint) {
    if (!visible) return nullptr;
    const Affine toStage = parentToStage * localTransform();
    // Last child first, and children before own content, since what is drawn later lies on top.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (Node* hit = (*it)->hitTestLocal(toStage, stagePoint)) return hit;
    }
    if (mouseEnabled && hitsContent(toStage.inverse().apply(stagePoint))) return this;
    return nullptr;
}

} // namespace plonkaro
