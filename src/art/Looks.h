#pragma once

#include "Palette.h"
#include "Shapes.h"

#include <cstdint>
#include <string_view>

// The recurring looks of the game's pictures: wood, buttons, panels,
// ribbons, stars and text with a shadow. Each picture is composed of these,
// so a change of style is made in one place.
namespace plonkaro::art {

// What is painted over a shadow's shape next. An opaque shape hides the
// shadow under itself, so the shadow is then only painted round it: most
// of a large card's shadow lies under the card, and each of its faint
// copies would otherwise be blended into every pixel of it.
enum class ShapeOver { Translucent, Opaque };

// Soft shadows, made of a few grown, faint copies of the shape.
void roundedRectShadow(Canvas& canvas, Rect r, float radius, Vec2 offset, float blur, float alpha,
                       ShapeOver over = ShapeOver::Translucent);
void circleShadow(Canvas& canvas, Vec2 center, float radius, Vec2 offset, float blur, float alpha,
                  ShapeOver over = ShapeOver::Translucent);

// Fills a path with a dark copy below it: the way symbols sit on buttons.
void fillRaised(Canvas& canvas, const Path& path, Color color, float shadowOffset, float shadowAlpha = 0.25f);

// Grain lines along a piece of wood, inside the convex outline `clip`.
void woodGrain(Canvas& canvas, Rect area, const Polygon& clip, std::uint32_t seed, Color color, float strength);
// Light wood filling all of r: grain that depends on seed, and a soft bevel.
void woodFace(Canvas& canvas, Rect r, std::uint32_t seed);
// A dark letter pressed into wood, centred in r.
void engravedLetter(Canvas& canvas, Rect r, std::string_view letter, float fontSize);
// The letter of a playfield tile's face r, where it stands above the mark.
void tileLetter(Canvas& canvas, Rect r, std::string_view letter);
// The mark of a letter tile's lower edge: a short groove under the letter,
// centred on the edge it stands on. The area it covers, for a face r.
Rect baselineMarkArea(Rect r);
void baselineMark(Canvas& canvas, Rect r);
// A whole loose tile (shadow, face, letter and outline), as seen outside the playfield.
void letterTile(Canvas& canvas, Rect r, std::string_view letter, std::uint32_t seed);

// A round, glossy button of radius r (its shadow reaches about r * 0.12 below).
void roundButton(Canvas& canvas, Vec2 center, float radius, const palette::ButtonColors& colors);
// A rectangular glossy button; with radius = height / 2 it is a pill.
void rectButton(Canvas& canvas, Rect r, float radius, const palette::ButtonColors& colors);

struct PanelColors {
    Color frameTop;
    Color frameBottom;
    Color rim;
    Color cardTop;
    Color cardBottom;
    float frameWidth;
    bool grained; // a wooden frame
};
inline constexpr PanelColors kWoodPanel{
    rgb(0xE39A48), rgb(0xB86A2A), rgb(0x7A421A), palette::cream, palette::creamDeep, 16, true};
inline constexpr PanelColors kGoldPanel{rgb(0xFFD75A), rgb(0xE59A0C), rgb(0x9C5E00), palette::cream, rgb(0xFCEBC2), 16,
                                        false};
// A framed card. Returns the card's inner rectangle.
Rect panel(Canvas& canvas, Rect r, float radius, const PanelColors& colors);

// A banner across `band` with folded tails hanging back behind both ends.
void ribbon(Canvas& canvas, Rect band, float tail, Color face, Color back);

// A golden, faceted star, and the faint pressed-in shape where a star is yet to come.
void goldStar(Canvas& canvas, Vec2 center, float radius);
void starSlot(Canvas& canvas, Vec2 center, float radius);

// Text whose capitals are vertically centred on `center`.
void centredText(Canvas& canvas, std::string_view text, Vec2 center, float size, Color color, bool bold = true);
// The same with a soft dark copy below it, for text on colour.
void raisedText(Canvas& canvas, std::string_view text, Vec2 center, float size, Color color, float shadowOffset,
                float shadowAlpha = 0.3f);

} // namespace plonkaro::art
