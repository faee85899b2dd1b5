#pragma once

#include "WordCatalogue.h"

#include <array>
#include <cstdint>

namespace plonkaro {

// Everything that differs from one word category to the next, one row per
// category. The menu and the puzzle views read it; no other code spells a
// category's keys, view, pictures or colour.
struct Category {
    int number;             // 1 animals, 2 sport, 3 food, 4 cities
    const char* puzzleView; // the view class the menu pushes
    const char* solvedKey;  // store key of the solved list
    const char* pointsKey;  // store key of the category's points
    const WordCatalogue& (*words)();
    const char* boxField; // the menu's box control
    const char* boxPicture;
    const char* solvedBoxPicture;
    const char* progressLabel; // the menu's progress text control
    std::uint32_t color;       // colour of the progress text
    // The menu's completion notice brings its container above everything.
    bool noticeToFront;
    // The in-puzzle completion notice grows with the view's scale factor;
    // otherwise its pictures keep their size and its offsets are pixels.
    bool puzzleNoticeScaled;
};

const std::array<Category, 4>& categories();
// The category with this number (1 to 4).
const Category& category(int number);

} // namespace plonkaro
