#pragma once

#include "platform/geometry/Geometry.h"

#include <algorithm>
#include <cstdint>

// The colours the game's pictures share, so that buttons, panels and tiles
// painted in different files still look like one set.
namespace plonkaro::art {

inline constexpr Color rgb(std::uint32_t value, float alpha = 1) { return Color{value, alpha}; }

// c0 at t = 0, c1 at t = 1; alpha is mixed as well.
inline Color mix(Color c0, Color c1, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto channel = [t](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint32_t>(a + (b - a) * t + 0.5f); };
    return Color{(channel(c0.r(), c1.r()) << 16) | (channel(c0.g(), c1.g()) << 8) | channel(c0.b(), c1.b()),
                 c0.alpha + (c1.alpha - c0.alpha) * t};
}
inline Color lighter(Color c, float t) { return mix(c, Color{0xFFFFFF, c.alpha}, t); }
inline Color darker(Color c, float t) { return mix(c, Color{0x000000, c.alpha}, t); }
inline Color withAlpha(Color c, float alpha) { return Color{c.rgb, alpha}; }

namespace palette {

// The categories' colours (a box's row names its own).
inline constexpr Color animals = rgb(0xCC9900);
inline constexpr Color sport = rgb(0x3366CC);
inline constexpr Color food = rgb(0x339900);
inline constexpr Color cities = rgb(0xCE0000);

// Light wood of the letter tiles and dark ink of their letters.
inline constexpr Color woodLight = rgb(0xF7E2B4);
inline constexpr Color woodMid = rgb(0xEDCB8E);
inline constexpr Color woodDeep = rgb(0xE0B473);
inline constexpr Color woodGrain = rgb(0xB98247);
inline constexpr Color ink = rgb(0x3B2413);
// The groove under each tile's letter that marks its lower edge: darker
// than the wood, lighter than the ink.
inline constexpr Color markGroove = rgb(0x9A6434);

// Dark wood of the floor and of frames.
inline constexpr Color floorTop = rgb(0x7A5234);
inline constexpr Color floorPlank = rgb(0x5A3921);
inline constexpr Color floorGap = rgb(0x22140A);

// Cream of cards and panels.
inline constexpr Color cream = rgb(0xFFF8EA);
inline constexpr Color creamDeep = rgb(0xF6E6C6);

inline constexpr Color white = rgb(0xFFFFFF);
inline constexpr Color black = rgb(0x000000);

// Gold of stars, coins and medals.
inline constexpr Color goldLight = rgb(0xFFE36E);
inline constexpr Color gold = rgb(0xFFC21A);
inline constexpr Color goldDeep = rgb(0xD98E00);

// Colours of the buttons: a light top, the body, and the rim.
struct ButtonColors {
    Color top;
    Color body;
    Color rim;
};
inline constexpr ButtonColors orangeButton{rgb(0xFFC04D), rgb(0xF28A12), rgb(0xB65A06)};
inline constexpr ButtonColors greenButton{rgb(0x9BDC5A), rgb(0x4DA82F), rgb(0x2F7A1C)};
inline constexpr ButtonColors redButton{rgb(0xFF8A7A), rgb(0xE2483A), rgb(0xA3281E)};
inline constexpr ButtonColors blueButton{rgb(0x7EC3FF), rgb(0x3A7FDB), rgb(0x22529C)};
inline constexpr ButtonColors greyButton{rgb(0xD3D3D3), rgb(0x9A9A9A), rgb(0x666666)};

} // namespace palette
} // namespace plonkaro::art
