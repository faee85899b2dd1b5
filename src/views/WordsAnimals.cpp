#include "views/WordCatalogue.h"

namespace plonkaro {

// "lachs" is also in the food words on purpose: it is plainly both, and each
// category keeps its own solved list, so it is solved separately in each.
const WordCatalogue& animalWords() {
    static constexpr WordCatalogue words = {
        "hund",    "hund",     "katze",     "maus",       "pferd",      "kuh",        "schaf",   "ziege",  "schwein",
        "hase",    "fuchs",    "wolf",      "elefant",    "giraffe",    "zebra",      "tiger",   "affe",   "hamster",
        "igel",    "eule",     "ente",      "gans",       "huhn",       "taube",      "adler",   "storch", "papagei",
        "pinguin", "krokodil", "schlange",  "frosch",     "kamel",      "delfin",     "hai",     "wal",    "lachs",
        "biene",   "ameise",   "spinne",    "schnecke",   "panda",      "koala",      "nashorn", "dachs",  "esel",
        "hirsch",  "maulwurf", "regenwurm", "fledermaus", "schimpanse", "nachtigall",
    };
    return words;
}

} // namespace plonkaro
