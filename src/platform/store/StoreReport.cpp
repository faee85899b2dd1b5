/*
 * Flattens line breaks in its own copy of the text, then prints it.
 */
#include "StoreReport.h"

#include <cstdio>

namespace plonkaro {

void reportStoreProblem(std::string line) {
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::fprintf(stderr, "plonkaro store: %s\n", line.c_str());
}

} // namespace plonkaro
