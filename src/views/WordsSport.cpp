/*
 * Supplies the sport category's words, in which related terms such as "pokal" and "fit" stand
 * beside the sports themselves.
 */
#include "views/WordCatalogue.h"

namespace plonkaro {

const WordCatalogue& sportWords() {
    // Replace words rather than remove them: a list shorter than 51 still compiles, and leaves
    // empty words at its end.
    static constexpr WordCatalogue words = {
        "tennis",     "tennis",     "golf",       "boxen",     "rudern",   "segeln",  "reiten",  "turnen",
        "laufen",     "springen",   "handball",   "hockey",    "rugby",    "judo",    "karate",  "ringen",
        "fechten",    "surfen",     "tor",        "ball",      "netz",     "abseits", "trainer", "pokal",
        "medaille",   "sieger",     "rekord",     "stadion",   "marathon", "sprint",  "staffel", "schwimmen",
        "tauchen",    "klettern",   "skifahren",  "radfahren", "joggen",   "schach",  "trikot",  "turnier",
        "halbzeit",   "badminton",  "eishockey",  "kanu",      "ski",      "fit",     "schnell", "basketball",
        "weitsprung", "hochsprung", "mannschaft",
    };
    return words;
}

} // namespace plonkaro
