/*
 * Measures a running puzzle from its live sprites. Playfield derives the box from the stage size,
 * and Sight::tiles() combines that tile side with each sprite's pose to get letters, centres and
 * bounds, which readLeftToRight() then sorts. Sight keeps only a reference to the view, so each
 * call reads the current state and the view must outlive it. Tiles and box are in layer pixels, so
 * points must pass through toStage() before being compared with menuButton().
 */
#include "AutoPlaySight.h"

#include "views/PuzzleView.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

namespace {
constexpr float kDegrees = 3.14159265358979323846f / 180.0f;
} // namespace

float SeenTile::tilt() const {
    // fmod keeps the sign of its dividend, so negative remainders are shifted up: -50 gives -5,
    // then 85, and a tilt of 40.
    float t = std::fmod(rotation + 45.0f, 90.0f);
    if (t < 0) t += 90.0f;
    return t - 45.0f;
}

Playfield Playfield::ofStage(int stageWidth, int stageHeight) {
    const float s = static_cast<float>(stageWidth) / 1100.0f;
    // Integer division comes first, so an odd stage width loses one pixel.
    const float halfWidth = static_cast<float>(stageWidth / 2);
    const float height = static_cast<float>(stageHeight - 50);
    Playfield field;
    field.side = 100 * s;
    field.left = 0;
    field.right = 2 * halfWidth - 30 * s;
    field.ceiling = 3;
    field.floor = height - 115 * s;
    return field;
}

Sight::Sight(PuzzleView& view) : view_(view) {}

std::vector<SeenTile> Sight::tiles() const {
    std::vector<SeenTile> seen;
    const float halfSide = Playfield::ofStage(view_.stageWidth(), view_.stageHeight()).side / 2;
    for (std::size_t i = 0; i < view_.my_array4.size(); ++i) {
        const Node* sprite = view_.tileSprite(i);
        // One missing sprite empties the whole result, so in a non-empty one index and word
        // position agree.
        if (!sprite) return {};
        SeenTile tile;
        tile.position = i;
        tile.letter = view_.my_array4[i].empty() ? '?' : view_.my_array4[i][0];
        tile.centre = {sprite->x, sprite->y};
        tile.rotation = sprite->rotation;
        const float t = tile.tilt() * kDegrees;
        // With a side of 100, half is 50 upright and about 70.7 at 45 degrees.
        tile.half = halfSide * (std::fabs(std::cos(t)) + std::fabs(std::sin(t)));
        seen.push_back(tile);
    }
    return seen;
}

std::string Sight::readLeftToRight() const {
    std::vector<SeenTile> seen = tiles();
    // Tiles with equal centres keep their word order.
    std::stable_sort(seen.begin(), seen.end(),
                     [](const SeenTile& a, const SeenTile& b) { return a.centre.x < b.centre.x; });
    std::string letters;
    for (const SeenTile& tile : seen) letters += tile.letter;
    return letters;
}

Vec2 Sight::toStage(Vec2 layerPoint) const {
    if (const Node* sprite = view_.tileSprite(0); sprite && sprite->parent()) {
        return sprite->parent()->localToGlobal(layerPoint);
    }
    // The tile layer lies 10 pixels right of and below the view's origin.
    return view_.localToGlobal({layerPoint.x + 10, layerPoint.y + 10});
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
