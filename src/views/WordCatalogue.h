#pragma once

#include <array>
#include <string_view>

namespace plonkaro {

// The words of one category, as the picker indexes them: 51 entries, of which
// entry 0 repeats entry 1, so the 50 distinct words sit at 1..50 and the first
// of them can also be reached from a start index of 0. Every word is lowercase
// a-z with at most two copies of a letter, so it can be laid out in tiles.
using WordCatalogue = std::array<std::string_view, 51>;

const WordCatalogue& animalWords();
const WordCatalogue& sportWords();
const WordCatalogue& foodWords();
const WordCatalogue& cityWords();

} // namespace plonkaro
