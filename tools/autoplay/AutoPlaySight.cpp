/*
 * Reads the running puzzle afresh on each call: a snapshot of the view becomes a list of tiles
 * with centre, tilt and bounds, which the left-to-right reading then sorts. Nothing is cached, so
 * a result describes only the moment it was taken. The view is held by reference and must outlive
 * this object.
 */
#include "AutoPlaySight.h"

#include "views/PuzzleView.h"
#include "views/userData.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

namespace {
constexpr float kDegrees = 3.14159265358979323846f / 180.0f;
} // namespace

float SeenTile::tilt() const {
    // fmod keeps the sign of its dividend, hence the lift below: -50 gives -5, then 85, then a
    // tilt of 40; 80 gives 35, then -10.
    float t = std::fmod(rotation + 45.0f, 90.0f);
    if (t < 0) t += 90.0f;
    return t - 45.0f;
}

Sight::Sight(PuzzleView& view) : view_(view) {}

std::vector<SeenTile> Sight::tiles() const {
    std::vector<SeenTile> seen;
    const PuzzleSnapshot shot = view_.snapshot();
    const float halfSide = shot.geometry.tileSide / 2;
    for (std::size_t i = 0; i < shot.tiles.size(); ++i) {
        const Node* sprite = shot.tiles[i].sprite;
        // One missing sprite empties the whole list, so an index into a non-empty result is also
        // the word position, which AutoPlayer::solve relies on.
        if (!sprite) return {};
        SeenTile tile;
        tile.position = i;
        tile.letter = shot.tiles[i].letter.empty() ? '?' : shot.tiles[i].letter[0];
        tile.centre = {sprite->x, sprite->y};
        tile.rotation = sprite->rotation;
        const float t = tile.tilt() * kDegrees;
        // A turned square reaches further: the factor is 1 when upright and about 1.41 at 45
        // degrees.
        tile.half = halfSide * (std::fabs(std::cos(t)) + std::fabs(std::sin(t)));
        seen.push_back(tile);
    }
    return seen;
}

std::string Sight::readLeftToRight() const {
    std::vector<SeenTile> seen = tiles();
    // Stable, so tiles with equal centres stay in word order.
    std::stable_sort(seen.begin(), seen.end(),
                     [](const SeenTile& a, const SeenTile& b) { return a.centre.x < b.centre.x; });
    std::string letters;
    for (const SeenTile& tile : seen) letters += tile.letter;
    return letters;
}

Vec2 Sight::toStage(Vec2 layerPoint) const {
    const PuzzleSnapshot shot = view_.snapshot();
    // The sprite's parent carries the layer's actual transform; without one, the fixed layer
    // offset within the view stands in.
    if (!shot.tiles.empty() && shot.tiles[0].sprite && shot.tiles[0].sprite->parent()) {
        return shot.tiles[0].sprite->parent()->localToGlobal(layerPoint);
    }
    return view_.localToGlobal(
        {layerPoint.x + PlayfieldGeometry::kLayerOffset, layerPoint.y + PlayfieldGeometry::kLayerOffset});
}

std::optional<Rect> Sight::menuButton() const {
    for (const NamedControl& control : view_.controls()) {
        if (control.name == "calloutB" && control.node && control.node->visibleOnStage()) {
            return control.node->stageBounds();
        }
    }
    return std::nullopt;
}

} // namespace plonkaro
