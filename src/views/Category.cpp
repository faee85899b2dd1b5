/*
 * Keeps the one table of the four word categories and hands out its rows, either all in order or
 * one by its number. Row n must stand at index n - 1, because lookups by number rely on it.
 */
#include "Category.h"

#include "StoreKeys.h"

#include <stdexcept>
#include <string>

namespace plonkaro {

const std::array<Category, 4>& categories() {
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid.
    static const std::array<Category, 4> table{{
        {1, "Game", keys::kSolvedAnimals, keys::kPointsAnimals, &animalWords, "_tiereBox", "tiereBox",
         "tiereBoxGeloest", "lblFortschrittLvl1", 0xCC9900, false, true},
        {2, "Game2Sport", keys::kSolvedSport, keys::kPointsSport, &sportWords, "_sportBox", "sportBox",
         "sportBoxGeloest", "lblFortschrittLvl2", 0x3366CC, true, false},
        {3, "Game3Nahrung", keys::kSolvedFood, keys::kPointsFood, &foodWords, "_nahrungBox", "nahrungBox",
         "nahrungBoxGeloest", "lblFortschrittLvl3", 0x339900, true, false},
        {4, "Game4Staedte", keys::kSolvedCities, keys::kPointsCities, &cityWords, "_staedteBox", "staedteBox",
         "staedteBoxGeloest", "lblFortschrittLvl4", 0xCE0000, true, false},
    }};
    return table;
}

const Category& category(int number) {
    // Checked before the subtraction: number 0 would turn into a huge index, while 3 gives index
    // 2, the food row.
    if (number < 1 || number > 4) throw std::out_of_range("no category " + std::to_string(number));
    return categories()[static_cast<std::size_t>(number - 1)];
}

} // namespace plonkaro
