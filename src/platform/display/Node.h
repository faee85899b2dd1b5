#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/runtime/Signal.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plonkaro {

class Node;

// A finger (or mouse) event on the display tree. target is the node that
// was hit, currentTarget the node whose handlers are running as the event
// travels from the target up through its ancestors.
struct PointerEvent {
    Vec2 stage;
    Node* target = nullptr;
    Node* currentTarget = nullptr;
};

// An element of the display tree: position, scale, rotation in degrees,
// visibility, opacity and children drawn in order (later ones on top).
// Nodes are shared: a view keeps the controls it needs and the tree keeps
// what it shows, so a control can leave the tree and come back.
class Node : public Receiver, public std::enable_shared_from_this<Node> {
public:
    Node() = default;
    ~Node() override;

    std::string name;
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0; // degrees, clockwise on screen
    bool visible = true;
    float alpha = 1;
    // When false the node itself is never hit, though its children may be.
    bool mouseEnabled = true;

    void setPosition(float px, float py) {
        x = px;
        y = py;
    }
    void setScale(float s) { scaleX = scaleY = s; }

    Node* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    std::size_t numChildren() const { return children_.size(); }

    // Adds on top of the other children; a node that has a parent moves here.
    void addChild(std::shared_ptr<Node> child);
    void addChildAt(std::shared_ptr<Node> child, std::size_t index);
    // Returns the child that was removed, or null when it was not a child.
    std::shared_ptr<Node> removeChild(Node& child);
    void removeChildren();
    void removeFromParent();
    bool contains(const Node& node) const; // node is this or a descendant
    void setChildIndex(Node& child, std::size_t index);
    std::size_t childIndex(const Node& child) const;

    Affine localTransform() const { return Affine::compose(x, y, scaleX, scaleY, rotation); }
    // Where a display that shows motion between the program's frames draws
    // the node in a picture that will be seen leadMs from now: its own place
    // unless the node moves in steps it can draw in between (a tile moved
    // once per world step).
    virtual Affine drawnTransform(double leadMs) const {
        (void)leadMs;
        return localTransform();
    }
    // From this node's units to the root's (the stage's pixels).
    Affine globalTransform() const;
    Vec2 localToGlobal(Vec2 p) const { return globalTransform().apply(p); }
    Vec2 globalToLocal(Vec2 p) const { return globalTransform().inverse().apply(p); }

    // True when the node and all its ancestors are visible.
    bool visibleOnStage() const;
    // The root of the tree this node is in.
    const Node& root() const;

    // Own content (not children) in own units, if the node draws anything.
    virtual std::optional<Rect> contentBounds() const { return std::nullopt; }
    // Whether a point in own units lies on the node's own content.
    virtual bool hitsContent(Vec2 local) const;
    // Bounds of content and visible children, in own units.
    std::optional<Rect> bounds() const;
    // Bounds in the parent's units: where and how large the node is drawn.
    Rect displayedBounds() const;
    float width() const { return displayedBounds().w; }
    float height() const { return displayedBounds().h; }
    // Bounds in stage pixels.
    Rect stageBounds() const;

    // The front-most visible node under a stage point, or null.
    Node* hitTest(Vec2 stagePoint);

    // Called on each ancestor of a pressed node, nearest first, while the
    // finger moves with the press held. A node that returns true takes the
    // gesture over: the press will tap nothing and further moves and the
    // release go to dragMoved / dragEnded.
    virtual bool claimsDrag(Vec2 pressStage, Vec2 nowStage) {
        (void)pressStage;
        (void)nowStage;
        return false;
    }
    virtual void dragMoved(Vec2 nowStage) { (void)nowStage; }
    virtual void dragEnded(Vec2 nowStage) { (void)nowStage; }

    // Pointer events reach the target and then its ancestors.
    Signal<PointerEvent&> pressed;
    Signal<PointerEvent&> released;
    Signal<PointerEvent&> tapped; // press and release on the same target

    // Incremented whenever what the node itself draws changes.
    std::uint64_t contentVersion() const { return contentVersion_; }

protected:
    void contentChanged() { ++contentVersion_; }
    Node* hitTestLocal(const Affine& toLocalOfParent, Vec2 stagePoint);

private:
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::uint64_t contentVersion_ = 0;
};

// A node that only groups its children.
class Container : public Node {};

template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    return std::make_shared<T>(std::forward<A>(args)...);
}

} // namespace plonkaro
