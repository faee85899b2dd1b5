#include "views/WordCatalogue.h"

namespace plonkaro {

// "lachs" is also in the animal words on purpose; no other word of the two
// lists names an animal.
const WordCatalogue& foodWords() {
    static constexpr WordCatalogue words = {
        "brot",      "brot",      "apfel",     "banane",    "birne",     "kirsche",  "tomate",  "gurke",   "nudeln",
        "reis",      "suppe",     "pizza",     "salat",     "wurst",     "schinken", "milch",   "butter",  "honig",
        "zucker",    "salz",      "kuchen",    "torte",     "keks",      "wasser",   "kaffee",  "saft",    "bier",
        "wein",      "limonade",  "zitrone",   "orange",    "melone",    "karotte",  "zwiebel", "paprika", "spinat",
        "bohnen",    "pilze",     "mais",      "joghurt",   "quark",     "sahne",    "pudding", "brezel",  "lachs",
        "kartoffel", "knoblauch", "schnitzel", "spaghetti", "marmelade", "kakao",
    };
    return words;
}

} // namespace plonkaro
