#pragma once

#include "platform/runtime/Random.h"
#include "views/WordCatalogue.h"

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plonkaro {

// Index of the first entry of `list` that equals `word` (exact, case-sensitive
// comparison), or -1. A real number because that is how the game reads it:
// only "below 0" means the word is not in the list.
double _isInArray(std::string_view word, const std::vector<std::string>& list);

// A solved list with more entries than this is complete: the picker picks no
// word. Entries are counted, not distinct words, and words that are not in the
// catalogue count too.
inline constexpr std::size_t kMostSolvedEntriesForAPick = 49;
inline bool isSolvedListComplete(const std::vector<std::string>& solved) {
    return solved.size() > kMostSolvedEntriesForAPick;
}

// The start index of one draw from u in [0, 1): u * 50 rounded half up, so 0
// and 50 each get half the share of the indices between them.
std::size_t drawStartIndex(double u);

// One pass over the catalogue from `start`: the smallest index at or after it
// whose word is not solved, or nothing when every word from `start` to the
// last is solved. The pass never wraps around to the front; the caller draws
// a new start instead, which is what gives the later words their shares.
std::optional<std::size_t> runTestChain(const WordCatalogue& catalogue, const std::vector<std::string>& solved,
                                        std::size_t start);

// What the picker decided: either the word at a catalogue index, or that the
// solved list is complete and the puzzle view shows its completion notice.
class WordPick {
public:
    static constexpr WordPick wordAt(std::size_t index) { return WordPick(index); }
    static constexpr WordPick listComplete() { return WordPick(std::nullopt); }

    constexpr bool isListComplete() const { return !index_.has_value(); }
    // The catalogue index of the picked word; throws std::bad_optional_access
    // when the list is complete.
    constexpr std::size_t index() const { return index_.value(); }

    constexpr bool operator==(const WordPick&) const = default;

private:
    constexpr explicit WordPick(std::optional<std::size_t> index) : index_(index) {}
    std::optional<std::size_t> index_;
};

template <typename Source>
concept UniformSource = requires(Source& source) {
    { source.uniform() } -> std::convertible_to<double>;
};

// Picks the puzzle's word: an unsolved catalogue word, with the first word
// three times as likely as the last and the others twice. Every draw takes
// exactly one number from `random`, also the one that finds the list complete
// and every redraw, so a seeded run picks the same words every time.
template <UniformSource Source>
WordPick pickWord(const WordCatalogue& catalogue, const std::vector<std::string>& solved, Source& random) {
    // With at most 49 entries some catalogue word is unsolved, so some start
    // index finds it and the redraws end.
    for (;;) {
        const std::size_t start = drawStartIndex(random.uniform());
        if (isSolvedListComplete(solved)) {
            return WordPick::listComplete();
        }
        if (const std::optional<std::size_t> index = runTestChain(catalogue, solved, start)) {
            return WordPick::wordAt(*index);
        }
    }
}

} // namespace plonkaro
