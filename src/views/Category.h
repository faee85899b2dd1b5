#pragma once

#include "WordCatalogue.h"

#include <cstdint>
#include <span>

namespace plonkaro {

// Everything that differs from one word category to the next, one row per
// category. The menu and the puzzle views read it; no other code spells a
// category's keys, view, pictures or colour. A new category is a new row
// (with its words, its store keys and its box pictures): the menu, the
// navigator, the dump and the tests that go through every category take
// their list from here.
struct Category {
    int number;             // the row's place, from 1 (1 animals, 2 sport, ...)
    const char* puzzleView; // the view class the menu pushes
    const char* solvedKey;  // store key of the solved list
    const char* pointsKey;  // store key of the category's points
    const WordCatalogue& (*words)();
    const char* boxField; // the menu's box control
    const char* boxPicture;
    const char* solvedBoxPicture;
    const char* progressLabel; // the menu's progress text control
    std::uint32_t color;       // colour of the progress text
    // The menu's handlers of this category by their names in the game's
    // description: the tap on its box or progress text, the end of the
    // loading second, forward on its completion notice. The menu binds one
    // handler object per category (CategoryHandlers); the names say which
    // of them the dump and the runner mean.
    const char* tapHandler;
    const char* loadingHandler;
    const char* forwardHandler;
    // The menu's completion notice brings its container above everything.
    bool noticeToFront;
    // The in-puzzle completion notice grows with the view's scale factor;
    // otherwise its pictures keep their size and its offsets are pixels.
    bool puzzleNoticeScaled;
};

// Every category, in the menu's order (row i holds number i + 1).
std::span<const Category> categories();
// The category with this number (1 to the number of categories).
const Category& category(int number);

} // namespace plonkaro
