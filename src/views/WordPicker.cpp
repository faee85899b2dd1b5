#include "views/WordPicker.h"

namespace plonkaro {

double _isInArray(std::string_view word, const std::vector<std::string>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == word) {
            return static_cast<double>(i);
        }
    }
    return -1.0;
}

std::size_t drawStartIndex(double u) {
    const long long start = roundHalfUp(u * 50.0);
    // A source that keeps to [0, 1) never leaves 0..50; clamping keeps a bad
    // one from pointing outside the catalogue.
    if (start < 0) {
        return 0;
    }
    if (start > 50) {
        return 50;
    }
    return static_cast<std::size_t>(start);
}

std::optional<std::size_t> runTestChain(const WordCatalogue& catalogue, const std::vector<std::string>& solved,
                                        std::size_t start) {
    // Every index from 0 to the last is tested in turn, but a test acts only
    // when the current index has reached it: a solved word hands on to the
    // next index within the same pass, an unsolved one ends the pass.
    std::size_t current = start;
    for (std::size_t k = 0; k < catalogue.size(); ++k) {
        if (current != k) {
            continue;
        }
        if (_isInArray(catalogue[k], solved) < 0) {
            return k;
        }
        ++current;
    }
    return std::nullopt;
}

} // namespace plonkaro
