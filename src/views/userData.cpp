#include "userData.h"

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

} // namespace plonkaro
