/*
 * Holds the table of word categories and hands it out whole or by number. The table is constant
 * and its numbering is checked at compile time, so a lookup needs no search: the number less one
 * is the index.
 */
#include "Category.h"

#include "StoreKeys.h"

#include <stdexcept>
#include <string>

namespace plonkaro {

namespace {

constexpr Category kCategories[] = {
    {1, "Game", keys::kSolvedAnimals, keys::kPointsAnimals, &animalWords, "_tiereBox", "tiereBox", "tiereBoxGeloest",
     "lblFortschrittLvl1", 0xCC9900, "button1_clickHandler", "loadLevels", "loadLevels2", false, true},
    {2, "Game2Sport", keys::kSolvedSport, keys::kPointsSport, &sportWords, "_sportBox", "sportBox", "sportBoxGeloest",
     "lblFortschrittLvl2", 0x3366CC, "button2_clickHandler", "loadLevels3", "loadLevels4", true, false},
    {3, "Game3Nahrung", keys::kSolvedFood, keys::kPointsFood, &foodWords, "_nahrungBox", "nahrungBox",
     "nahrungBoxGeloest", "lblFortschrittLvl3", 0x339900, "button5_clickHandler", "loadLevels5", "loadLevels6", true,
     false},
    {4, "Game4Staedte", keys::kSolvedCities, keys::kPointsCities, &cityWords, "_staedteBox", "staedteBox",
     "staedteBoxGeloest", "lblFortschrittLvl4", 0xCE0000, "button6_clickHandler", "loadLevels7", "loadLevels8", true,
     false},
};

// A row out of place would make category(n) answer with another category.
constexpr bool numberedInOrder() {
    int expected = 1;
    for (const Category& c : kCategories) {
        // The comparison uses the old value and then steps on, so the first row must hold 1 and
        // the second 2.
        if (c.number != expected++) return false;
    }
    return true;
}
static_assert(numberedInOrder(), "each category's number is its place in the table, from 1");

} // namespace

std::span<const Category> categories() { return kCategories; }

const Category& category(int number) {
    // Zero would pass the size test and then index far outside the table, so the lower bound has
    // its own test. With four rows, 1 to 4 pass and 5 throws.
    if (number < 1 || static_cast<std::size_t>(number) > categories().size()) {
        throw std::out_of_range("no category " + std::to_string(number));
    }
    return categories()[static_cast<std::size_t>(number - 1)];
}

} // namespace plonkaro
