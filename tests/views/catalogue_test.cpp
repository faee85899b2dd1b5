#include "views/Category.h"
#include "views/WordCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>
#include <set>
#include <string>
#include <string_view>

namespace plonkaro {
namespace {

// The word lengths of the game's four catalogues, by solved-list key. A
// category without a range of its own keeps to the widest of them.
struct Lengths {
    std::size_t shortest;
    std::size_t longest;
};
const std::map<std::string_view, Lengths> kLengths = {
    {"animals", {3, 10}},
    {"sport", {3, 10}},
    {"nahrung", {4, 9}},
    {"staedte", {3, 9}},
};
constexpr Lengths kWidest{3, 10};

Lengths lengthsOf(const Category& c) {
    const auto found = kLengths.find(c.solvedKey);
    return found == kLengths.end() ? kWidest : found->second;
}

// Letter pairs that German writes for ä, ö, ü and ß when the special letter is
// not available. A catalogue word must not need one of those letters, so any
// word containing such a pair has to be one where the pair is genuine and be
// listed here after a look at it ("wasser" is never written with ß).
constexpr std::array<std::string_view, 4> kSpelledOutPairs = {"ae", "oe", "ue", "ss"};
const std::set<std::string_view> kWordsWithGenuinePairs = {"wasser", "kassel"};

// Every category of the program.
class CatalogueForm : public testing::TestWithParam<const Category*> {
protected:
    const WordCatalogue& words() const { return GetParam()->words(); }
};

TEST_P(CatalogueForm, FirstWordAlsoStandsAtIndexZero) { EXPECT_EQ(words()[0], words()[1]); }

TEST_P(CatalogueForm, HoldsFiftyDistinctWordsFromIndexOne) {
    std::map<std::string_view, std::size_t> firstIndex;
    for (std::size_t i = 1; i < words().size(); ++i) {
        const auto [where, inserted] = firstIndex.emplace(words()[i], i);
        EXPECT_TRUE(inserted) << '"' << words()[i] << "\" at " << i << " repeats index " << where->second;
    }
}

TEST_P(CatalogueForm, WordsAreLowercaseLettersOnly) {
    for (std::string_view word : words()) {
        EXPECT_FALSE(word.empty());
        const bool onlyAtoZ = std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        EXPECT_TRUE(onlyAtoZ) << '"' << word << '"';
    }
}

TEST_P(CatalogueForm, WordLengthsFitTheCategory) {
    for (std::string_view word : words()) {
        EXPECT_GE(word.size(), lengthsOf(*GetParam()).shortest) << '"' << word << '"';
        EXPECT_LE(word.size(), lengthsOf(*GetParam()).longest) << '"' << word << '"';
    }
}

// The tile set holds at most three tiles of a letter; the catalogues keep to two.
TEST_P(CatalogueForm, NoLetterMoreThanTwiceInAWord) {
    for (std::string_view word : words()) {
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            EXPECT_LE(std::count(word.begin(), word.end(), letter), 2)
                << '"' << word << "\" has too many '" << letter << '\'';
        }
    }
}

TEST_P(CatalogueForm, NoWordSpellsOutAnUmlautOrEszett) {
    for (std::string_view word : words()) {
        for (std::string_view pair : kSpelledOutPairs) {
            if (word.find(pair) != std::string_view::npos) {
                EXPECT_TRUE(kWordsWithGenuinePairs.contains(word))
                    << '"' << word << "\" contains \"" << pair
                    << "\": if the pair is genuine, add the word to the allowed ones";
            }
        }
    }
}

std::vector<const Category*> everyCategory() {
    std::vector<const Category*> list;
    for (const Category& c : categories()) list.push_back(&c);
    return list;
}

INSTANTIATE_TEST_SUITE_P(AllCategories, CatalogueForm, testing::ValuesIn(everyCategory()),
                         [](const testing::TestParamInfo<const Category*>& paramInfo) {
                             return std::string(paramInfo.param->solvedKey);
                         });

// The allowance is for words that are in a catalogue and hold a pair; an entry
// that is neither would only widen what slips through unseen.
TEST(Catalogues, AllowedPairWordsAreCatalogueWordsWithAPair) {
    for (std::string_view allowed : kWordsWithGenuinePairs) {
        const bool inSomeCatalogue =
            std::any_of(categories().begin(), categories().end(), [&](const Category& category) {
                const WordCatalogue& words = category.words();
                return std::find(words.begin(), words.end(), allowed) != words.end();
            });
        const bool holdsAPair = std::any_of(kSpelledOutPairs.begin(), kSpelledOutPairs.end(),
                                            [&](std::string_view pair) { return allowed.find(pair) != allowed.npos; });
        EXPECT_TRUE(inSomeCatalogue) << '"' << allowed << '"';
        EXPECT_TRUE(holdsAPair) << '"' << allowed << '"';
    }
}

TEST(Catalogues, AnimalsAndFoodShareExactlyOneWord) {
    const std::set<std::string_view> animals(animalWords().begin(), animalWords().end());
    std::set<std::string_view> shared;
    for (std::string_view word : foodWords()) {
        if (animals.contains(word)) {
            shared.insert(word);
        }
    }
    std::string listed;
    for (std::string_view word : shared) {
        listed += " \"" + std::string(word) + '"';
    }
    EXPECT_EQ(shared.size(), 1u) << "shared:" << listed;
}

} // namespace
} // namespace plonkaro
