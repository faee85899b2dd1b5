/*
 * Supplies the city words in the entry order that the picker's draw turns into odds.
 */
#include "views/WordCatalogue.h"

namespace plonkaro {

// Cities by the names a German player uses for them ("rom", "prag", "peking").
const WordCatalogue& cityWords() {
    // With nothing solved, "berlin" comes up for u below 0.03 (entries 0 and 1), "hamburg" for the
    // next 0.02 and "innsbruck", at index 50, only for the last 0.01.
    static constexpr WordCatalogue words = {
        "berlin",    "berlin",    "hamburg",   "bremen",    "dresden",   "leipzig",   "hannover", "bonn",     "kiel",
        "mainz",     "dortmund",  "augsburg",  "rostock",   "potsdam",   "ulm",       "kassel",   "wien",     "bern",
        "basel",     "paris",     "london",    "rom",       "madrid",    "athen",     "prag",     "warschau", "moskau",
        "oslo",      "dublin",    "mailand",   "venedig",   "florenz",   "budapest",  "istanbul", "kairo",    "tokio",
        "peking",    "sydney",    "chicago",   "salzburg",  "genf",      "kapstadt",  "hongkong", "helsinki", "bangkok",
        "frankfurt", "stockholm", "amsterdam", "barcelona", "marseille", "innsbruck",
    };
    return words;
}

} // namespace plonkaro
