#include "userData.h"

#include "platform/runtime/Scheduler.h"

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

void userData::moveTo(float px, float py, float degrees) {
    const std::int64_t frame = clock_ ? clock_->framesRun() : 0;
    if (frame != movedOn_) {
        before_ = {x, y, rotation};
        movedOn_ = frame;
    }
    x = px;
    y = py;
    rotation = degrees;
}

userData::Pose userData::drawnPose(double leadMs) const {
    if (!clock_ || clock_->framesRun() != movedOn_) return {x, y, rotation};
    const float f = static_cast<float>(clock_->framePhase(leadMs));
    return {before_.x + (x - before_.x) * f, before_.y + (y - before_.y) * f,
            before_.rotation + (rotation - before_.rotation) * f};
}

Affine userData::drawnTransform(double leadMs) const {
    const Pose p = drawnPose(leadMs);
    return Affine::compose(p.x, p.y, scaleX, scaleY, p.rotation);
}

} // namespace plonkaro
