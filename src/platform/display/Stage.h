#pragma once

#include "Node.h"

#include <memory>

namespace plonkaro {

// The root of the display tree and the one finger. The stage is the
// program's drawing area, width x height pixels; it turns raw pointer input
// into press, release and tap events on the nodes under the finger.
class Stage {
public:
    // density: stage pixels per density-independent pixel (Density.h); 1
    // on the desktop, the device pixel ratio in a phone's browser.
    Stage(int width, int height, float density = 1);

    int width() const { return width_; }
    int height() const { return height_; }
    float density() const { return density_; }
    Node& root() { return *root_; }
    const Node& root() const { return *root_; }

    // Layers of the root, bottom to top: views, pop-ups (callouts, dialogs),
    // the advertising banner.
    Node& viewLayer() { return *viewLayer_; }
    Node& popupLayer() { return *popupLayer_; }
    Node& bannerLayer() { return *bannerLayer_; }

    // While a modal node is set, the finger reaches only that node's subtree.
    void setModal(const std::shared_ptr<Node>& node) { modal_ = node; }
    void clearModal() { modal_.reset(); }
    std::shared_ptr<Node> modal() const { return modal_.lock(); }
    // While blocked (a view transition runs), input is dropped.
    void setInputBlocked(bool blocked);
    bool inputBlocked() const { return blocked_; }

    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);

    Vec2 pointer() const { return pointer_; }
    bool pointerIsDown() const { return down_; }

private:
    Node* hit(Vec2 p);
    static void bubble(Signal<PointerEvent&> Node::*signal, Node* target, Vec2 p);

    int width_;
    int height_;
    float density_;
    std::shared_ptr<Node> root_;
    std::shared_ptr<Node> viewLayer_;
    std::shared_ptr<Node> popupLayer_;
    std::shared_ptr<Node> bannerLayer_;
    std::weak_ptr<Node> modal_;
    bool blocked_ = false;

    Vec2 pointer_{};
    bool down_ = false;
    Vec2 pressAt_{};
    std::weak_ptr<Node> pressTarget_;
    std::weak_ptr<Node> dragOwner_;
    bool tapCancelled_ = false;
};

} // namespace plonkaro
