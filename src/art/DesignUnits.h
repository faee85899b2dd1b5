#pragma once

// Layout lengths and pictures are measured in design units, which a view
// turns into stage pixels with its scale factor: a puzzle view's unit is
// the stage width divided by kPuzzleDesignWidth, the menu's the stage
// height divided by kMenuDesignHeight. The menu's background is painted
// that many units high, so it always fills the stage from top to bottom.
namespace plonkaro::design {

inline constexpr float kPuzzleDesignWidth = 1100;
inline constexpr float kMenuDesignHeight = 550;

// A puzzle view's scale factor, in the precision the puzzle keeps it.
inline constexpr double puzzleScale(int stageWidth) { return stageWidth / static_cast<double>(kPuzzleDesignWidth); }

} // namespace plonkaro::design
