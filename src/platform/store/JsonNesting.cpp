/*
 * Scans the text in one loop with a depth counter, so the check itself never recurses.
 */
#include "JsonNesting.h"

namespace plonkaro {

bool nestsWithin(std::string_view text, int limit) {
    int depth = 0;
    JsonStringTracker strings;
    for (char c : text) {
        if (strings.inString(c)) continue;
        if (c == '[' || c == '{') {
            // At limit 1, "[[1]]" fails on its second bracket.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

} // namespace plonkaro
