#pragma once

#include "platform/display/Node.h"
#include "platform/runtime/Scheduler.h"

#include <deque>
#include <memory>

namespace plonkaro {

// A horizontal touch scroller, visibleWidth x visibleHeight units, over one
// viewport node. The scrollable width is the viewport's extent from x = 0 to
// its right edge, so an empty Spacer at the end of the content lengthens it.
//
// A press on the content that then moves sideways by more than
// kDragThresholdPx stage pixels becomes a scroll: the press taps nothing and
// the content follows the finger. On release the content keeps the finger's
// speed and slows down frame by frame until it rests or reaches an end.
// Scrolling is always on, even when the content fits.
//
// The scroller and the gaps between its content are never hit, so what lies
// beneath them stays tappable; only the content catches presses.
class Scroller : public Node {
public:
    static constexpr float kDragThresholdPx = 8;

    Scroller(Scheduler& scheduler, float width, float height);

    float visibleWidth() const { return width_; }
    float visibleHeight() const { return height_; }
    void setVisibleSize(float width, float height);

    // Replaces the content; the scroll position goes back to 0.
    void setViewport(std::shared_ptr<Node> viewport);
    Node* viewport() const { return viewport_.get(); }

    float scrollPosition() const { return position_; }
    // How far the content can move: max(0, content right - visible width).
    float maxScrollPosition() const;
    // Clamped to [0, maxScrollPosition()].
    void setScrollPosition(float position);

    bool dragging() const { return dragging_; }
    // True while the content still moves after a release.
    bool coasting() const { return coasting_; }

    std::optional<Rect> contentBounds() const override { return Rect{0, 0, width_, height_}; }
    bool hitsContent(Vec2) const override { return false; }

    bool claimsDrag(Vec2 pressStage, Vec2 nowStage) override;
    void dragMoved(Vec2 nowStage) override;
    void dragEnded(Vec2 nowStage) override;

private:
    struct Sample {
        double at;
        float position;
    };

    float contentRight() const;
    float fingerX(Vec2 stagePoint) const; // in own units
    void followFinger(Vec2 stagePoint);
    void rememberSample();
    float releaseVelocity() const; // units per ms
    void startCoasting(float velocity);
    void stopCoasting();
    void onFrame();
    void onPressed(PointerEvent& event);

    Scheduler& scheduler_;
    float width_;
    float height_;
    std::shared_ptr<Node> viewport_;
    float position_ = 0;

    bool dragging_ = false;
    float pressFingerX_ = 0;
    float pressPosition_ = 0;
    std::deque<Sample> samples_;

    bool coasting_ = false;
    float velocity_ = 0;
};

} // namespace plonkaro
