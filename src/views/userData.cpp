#include "userData.h"

#include "platform/runtime/Scheduler.h"

#include <algorithm>

namespace plonkaro {

userData::userData(std::int32_t number, const std::vector<b2Vec2>& vertices, BitmapRef bitmap)
    : id(number), texture(std::move(bitmap)) {
    Graphics::Polygon face;
    for (const b2Vec2& v : vertices)
        face.points.push_back({v.x * physics::kPixelsPerMetre, v.y * physics::kPixelsPerMetre});
    face.fillBitmap = texture;
    // The picture's centre on the sprite's origin: the fill starts half a
    // bitmap up and to the left.
    face.fillTransform.tx = -static_cast<float>(texture->width()) / 2;
    face.fillTransform.ty = -static_cast<float>(texture->height()) / 2;
    face.repeat = true;
    face.smooth = true;
    face.line = {1, {0x000000, 1}};
    graphics().polygon(std::move(face));
}

void userData::moveTo(float px, float py, float degrees, Motion motion) {
    const std::int64_t frame = clock_ ? clock_->framesRun() : 0;
    if (frame != movedOn_) {
        // Where the tile was drawn ahead to as the next frame became due.
        const float h = physics::kStepSeconds;
        reached_ = {x + motion_.x * h, y + motion_.y * h, rotation + motion_.rotation * h};
        before_ = {x, y, rotation};
        movedOn_ = frame;
    }
    x = px;
    y = py;
    rotation = degrees;
    motion_ = motion;
}

void userData::followFinger(bool on) {
    if (on == followsFinger_) return;
    const double phase = clock_ ? clock_->framePhase() : 0;
    aheadFrom_ = aheadWeight(phase);
    followedOn_ = clock_ ? clock_->framesRun() : 0;
    followsFinger_ = on;
}

float userData::aheadWeight(double phase) const {
    // Frames (and the part of one) since the tile was taken or let go: the
    // weight changes with the clock, not at the frames, so that the drawn
    // tile never jumps.
    const std::int64_t frame = clock_ ? clock_->framesRun() : 0;
    const double since = static_cast<double>(frame - followedOn_) + phase;
    const double change = since / kAheadEaseFrames;
    const double weight = followsFinger_ ? aheadFrom_ + change : aheadFrom_ - change;
    return static_cast<float>(std::clamp(weight, 0.0, 1.0));
}

userData::Pose userData::drawnPose(double leadMs) const {
    if (!clock_ || clock_->framesRun() != movedOn_) return {x, y, rotation};
    const double phase = clock_->framePhase(leadMs);
    const float f = static_cast<float>(phase);
    const Pose between{before_.x + (x - before_.x) * f, before_.y + (y - before_.y) * f,
                       before_.rotation + (rotation - before_.rotation) * f};
    const float ahead = aheadWeight(phase);
    if (ahead <= 0) return between;
    // The phase stops at the next frame, so the tile is never drawn more
    // than one frame's way on from where the last frame left it.
    const float t = f * physics::kStepSeconds;
    const float g = 1 - f;
    const Pose onward{x + motion_.x * t + (reached_.x - x) * g, y + motion_.y * t + (reached_.y - y) * g,
                      rotation + motion_.rotation * t + (reached_.rotation - rotation) * g};
    return {between.x + (onward.x - between.x) * ahead, between.y + (onward.y - between.y) * ahead,
            between.rotation + (onward.rotation - between.rotation) * ahead};
}

Affine userData::drawnTransform(double leadMs) const {
    const Pose p = drawnPose(leadMs);
    return Affine::compose(p.x, p.y, scaleX, scaleY, p.rotation);
}

} // namespace plonkaro
