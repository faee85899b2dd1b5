#include "Scroller.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

namespace {

// The finger's speed is judged over its last tenth of a second, so a finger
// that stops before lifting throws nothing.
constexpr double kVelocityWindowMs = 100;
// Speed kept per millisecond while coasting: a fast throw runs for about
// two seconds.
constexpr double kDecayPerMs = 0.997;
// Below this (units per ms, about half a unit per frame) the content rests.
constexpr float kRestSpeed = 0.015f;
// A throw faster than this is taken at this speed.
constexpr float kMaxSpeed = 8.0f;

} // namespace

Scroller::Scroller(Scheduler& scheduler, float width, float height)
    : scheduler_(scheduler), width_(width), height_(height) {
    pressed.bind(this, &Scroller::onPressed);
}

void Scroller::setVisibleSize(float width, float height) {
    width_ = width;
    height_ = height;
    setScrollPosition(position_);
}

void Scroller::setViewport(std::shared_ptr<Node> viewport) {
    stopCoasting();
    dragging_ = false;
    if (viewport_) removeChild(*viewport_);
    viewport_ = std::move(viewport);
    position_ = 0;
    if (viewport_) {
        addChild(viewport_);
        viewport_->x = 0;
    }
}

float Scroller::contentRight() const {
    if (!viewport_) return 0;
    const auto b = viewport_->bounds();
    if (!b) return 0;
    // Measured with the content unscrolled.
    Affine unscrolled = viewport_->localTransform();
    unscrolled.tx = 0;
    return unscrolled.mapBounds(*b).right();
}

float Scroller::maxScrollPosition() const { return std::max(0.0f, contentRight() - width_); }

void Scroller::setScrollPosition(float position) {
    position_ = std::clamp(position, 0.0f, maxScrollPosition());
    if (viewport_) viewport_->x = -position_;
}

float Scroller::fingerX(Vec2 stagePoint) const { return globalToLocal(stagePoint).x; }

bool Scroller::claimsDrag(Vec2 pressStage, Vec2 nowStage) {
    if (!viewport_) return false;
    // The threshold is in stage pixels whatever the scroller's scale:
    // it is about how far a finger moves, not how far the content does.
    const Vec2 pressLocal = globalToLocal(pressStage);
    const Vec2 nowLocal = globalToLocal(nowStage);
    const float movedPx = std::abs(nowLocal.x - pressLocal.x) * globalTransform().scaleX();
    if (movedPx <= kDragThresholdPx) return false;
    stopCoasting();
    dragging_ = true;
    pressFingerX_ = pressLocal.x;
    pressPosition_ = position_;
    samples_.clear();
    rememberSample();
    return true;
}

void Scroller::followFinger(Vec2 stagePoint) {
    // Anchored at the press: the point first touched stays under the finger.
    setScrollPosition(pressPosition_ - (fingerX(stagePoint) - pressFingerX_));
    rememberSample();
}

void Scroller::dragMoved(Vec2 nowStage) {
    if (!dragging_) return;
    followFinger(nowStage);
}

void Scroller::dragEnded(Vec2 nowStage) {
    if (!dragging_) return;
    followFinger(nowStage);
    dragging_ = false;
    startCoasting(releaseVelocity());
    samples_.clear();
}

void Scroller::rememberSample() {
    const double now = scheduler_.now();
    samples_.push_back({now, position_});
    while (samples_.size() > 1 && samples_.front().at < now - kVelocityWindowMs) samples_.pop_front();
}

float Scroller::releaseVelocity() const {
    if (samples_.size() < 2) return 0;
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    // Moves that arrive within one frame are taken as spread over that frame.
    const double span = std::max(last.at - first.at, Scheduler::kFrameMs);
    const float velocity = static_cast<float>((last.position - first.position) / span);
    return std::clamp(velocity, -kMaxSpeed, kMaxSpeed);
}

void Scroller::startCoasting(float velocity) {
    const bool blocked = (velocity < 0 && position_ <= 0) || (velocity > 0 && position_ >= maxScrollPosition());
    if (std::abs(velocity) < kRestSpeed || blocked) {
        stopCoasting();
        return;
    }
    velocity_ = velocity;
    coasting_ = true;
    scheduler_.frame.bind(this, &Scroller::onFrame);
}

void Scroller::stopCoasting() {
    coasting_ = false;
    velocity_ = 0;
    scheduler_.frame.unbind(this, &Scroller::onFrame);
}

void Scroller::onFrame() {
    if (!coasting_) {
        stopCoasting();
        return;
    }
    const float wanted = position_ + velocity_ * static_cast<float>(Scheduler::kFrameMs);
    setScrollPosition(wanted);
    velocity_ *= static_cast<float>(std::pow(kDecayPerMs, Scheduler::kFrameMs));
    const bool hitEnd = position_ != wanted;
    if (hitEnd || std::abs(velocity_) < kRestSpeed) stopCoasting();
}

void Scroller::onPressed(PointerEvent&) {
    // A finger on moving content stops it, as it would stop a sheet of paper.
    stopCoasting();
    // A gesture the stage dropped (input blocked by a transition) never
    // ended here; a new press starts afresh.
    dragging_ = false;
}

} // namespace plonkaro
