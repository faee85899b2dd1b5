/*
 * Walks the category table in its own order and turns each entry into one JSON object, with the
 * colour as hex text and the words copied into strings, so a reader of the result needs no access
 * to the table itself.
 */
#include "CategoriesDump.h"

#include "views/Category.h"

#include <cstdio>

namespace plonkaro {

namespace {

// "0xCC9900", as the colour is written in the game's description.
std::string colourText(std::uint32_t colour) {
    // The prefix, six digits and the closing null fill the nine characters exactly. The mask keeps
    // it so: 0xFF00CC99 loses its top byte and becomes "0x00CC99".
    char text[9];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

} // namespace

Json categoriesJson() {
    Json list = Json::array();
    for (const Category& c : categories()) {
        // Entry 0 of a catalogue repeats entry 1: the 50 words are 1 to 50.
        Json words = Json::array();
        const WordCatalogue& catalogue = c.words();
        for (std::size_t i = 1; i < catalogue.size(); ++i) words.push_back(std::string(catalogue[i]));
        list.push_back(
            {{"number", c.number},
             {"key", c.solvedKey},
             {"points", c.pointsKey},
             {"view", c.puzzleView},
             {"box", c.boxField},
             {"boxPicture", c.boxPicture},
             {"solvedBoxPicture", c.solvedBoxPicture},
             {"progress", c.progressLabel},
             {"color", colourText(c.color)},
             {"handlers", {{"tap", c.tapHandler}, {"loading", c.loadingHandler}, {"forward", c.forwardHandler}}},
             {"words", words}});
    }
    return list;
}

} // namespace plonkaro
