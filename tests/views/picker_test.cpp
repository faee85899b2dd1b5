#include "views/WordPicker.h"

#include "platform/runtime/Random.h"
#include "views/Category.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plonkaro {
namespace {

// The picker is the same for every category; the animal words stand for all.
const WordCatalogue& words() { return animalWords(); }

std::string wordAt(std::size_t index) { return std::string(words()[index]); }

std::vector<std::string> wordsFromTo(std::size_t first, std::size_t last) {
    std::vector<std::string> list;
    for (std::size_t i = first; i <= last; ++i) {
        list.push_back(wordAt(i));
    }
    return list;
}

std::vector<std::string> allWordsExcept(std::initializer_list<std::size_t> unsolved) {
    std::vector<std::string> list;
    for (std::size_t i = 1; i <= 50; ++i) {
        if (std::find(unsolved.begin(), unsolved.end(), i) == unsolved.end()) {
            list.push_back(wordAt(i));
        }
    }
    return list;
}

std::vector<std::string> withOneWordTwice(std::vector<std::string> list) {
    list.push_back(list.front());
    return list;
}

// Sport words: what a solved list holds that is not in the animal catalogue.
std::vector<std::string> sportWordsUpTo(std::size_t count) {
    std::vector<std::string> list;
    for (std::size_t i = 1; i <= count; ++i) {
        list.emplace_back(sportWords()[i]);
    }
    return list;
}

std::string describe(const WordPick& pick) {
    return pick.isListComplete() ? "list complete" : "index " + std::to_string(pick.index());
}

// Hands out the given numbers in order. A picker that asks for more has drawn
// where it should not have, which ends its pick with an exception.
class ScriptedSource {
public:
    explicit ScriptedSource(std::vector<double> values) : values_(std::move(values)) {}

    double uniform() {
        if (next_ == values_.size()) {
            throw std::runtime_error("drew more numbers than the script holds");
        }
        return values_[next_++];
    }
    std::size_t used() const { return next_; }

private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

// The game's random source, counting the numbers taken. The budget stops a
// picker that would redraw forever.
class CountingSource {
public:
    CountingSource(std::uint64_t seed, long long budget) : random_(seed), budget_(budget) {}

    double uniform() {
        if (draws_ == budget_) {
            throw std::runtime_error("no pick within the draw budget");
        }
        ++draws_;
        return random_.uniform();
    }
    long long draws() const { return draws_; }

private:
    Random random_;
    long long budget_;
    long long draws_ = 0;
};

// The checks below take any picker, so that they can be shown to reject the
// flawed ones further down.
struct ThePicker {
    template <typename Source>
    WordPick operator()(const WordCatalogue& catalogue, const std::vector<std::string>& solved, Source& random) const {
        return pickWord(catalogue, solved, random);
    }
};

// ---------------------------------------------------------------------------
// Single picks from chosen numbers: the rounding at the edges and at exact
// ties, the chain of tests, the redraws and the completion test, each with the
// exact count of numbers drawn.

struct ScriptedCase {
    std::string what;
    std::vector<std::string> solved;
    std::vector<double> numbers;
    WordPick expected;
};

std::vector<ScriptedCase> scriptedCases() {
    // u * 50 is exact for these, so the cases sit right on the rounding edges.
    const double largestU = std::nextafter(1.0, 0.0);
    const double fortyNinePointSix = 0.9921875; // 49.609375
    const std::vector<std::string> twoLeftByDuplicate = withOneWordTwice(allWordsExcept({20, 40}));
    return {
        {"fresh list, u = 0 takes the first word by index 0", {}, {0.0}, WordPick::wordAt(0)},
        {"fresh list, 0.390625 rounds down", {}, {0.0078125}, WordPick::wordAt(0)},
        {"fresh list, 12.5 rounds up", {}, {0.25}, WordPick::wordAt(13)},
        {"fresh list, 37.5 rounds up", {}, {0.75}, WordPick::wordAt(38)},
        {"fresh list, 49.609375 rounds to the last index", {}, {fortyNinePointSix}, WordPick::wordAt(50)},
        {"fresh list, the largest u starts at the last index", {}, {largestU}, WordPick::wordAt(50)},
        {"first word solved: index 0 hands on through index 1 to 2", {wordAt(1)}, {0.0}, WordPick::wordAt(2)},
        {"words 10 to 19 solved: a start at 13 goes on to 20", wordsFromTo(10, 19), {0.25}, WordPick::wordAt(20)},
        {"last word solved: a start at 50 draws again rather than wrap to 0",
         {wordAt(50)},
         {fortyNinePointSix, 0.5},
         WordPick::wordAt(25)},
        {"words 30 to 50 solved: two starts past the end, then one before",
         wordsFromTo(30, 50),
         {0.75, largestU, 0.25},
         WordPick::wordAt(13)},
        {"49 words of another category block nothing", sportWordsUpTo(49), {0.5}, WordPick::wordAt(25)},
        {"49 entries with one twice: a start at 13 finds 20", twoLeftByDuplicate, {0.25}, WordPick::wordAt(20)},
        {"49 entries with one twice: a start at 25 finds 40", twoLeftByDuplicate, {0.5}, WordPick::wordAt(40)},
        {"49 entries with one twice: a start past 40 draws again",
         twoLeftByDuplicate,
         {fortyNinePointSix, 0.25},
         WordPick::wordAt(20)},
        {"50 entries: complete, after one number drawn", allWordsExcept({}), {0.5}, WordPick::listComplete()},
        {"50 entries with one twice: complete although a word is unsolved",
         withOneWordTwice(allWordsExcept({20})),
         {0.5},
         WordPick::listComplete()},
        {"50 words of another category: complete", sportWordsUpTo(50), {0.5}, WordPick::listComplete()},
    };
}

template <typename Picker>
testing::AssertionResult picksAsScripted(const Picker& picker) {
    std::ostringstream failures;
    for (const ScriptedCase& scripted : scriptedCases()) {
        ScriptedSource source(scripted.numbers);
        try {
            const WordPick pick = picker(words(), scripted.solved, source);
            if (pick != scripted.expected) {
                failures << scripted.what << ": " << describe(pick) << " instead of " << describe(scripted.expected)
                         << '\n';
            }
            if (source.used() != scripted.numbers.size()) {
                failures << scripted.what << ": drew " << source.used() << " of " << scripted.numbers.size()
                         << " numbers\n";
            }
        } catch (const std::exception& error) {
            failures << scripted.what << ": " << error.what() << '\n';
        }
    }
    if (failures.str().empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << failures.str();
}

TEST(WordPicker, PicksAsScriptedNumbersLead) { EXPECT_TRUE(picksAsScripted(ThePicker{})); }

// ---------------------------------------------------------------------------
// Frequencies over many picks from the seeded source.
//
// A draw starts at r with 1/100 for r = 0 and r = 50 and 2/100 for each r in
// between, and goes to the first unsolved word at or after r. So each word
// has a share of the draws, given here in hundredths by its index 1..50 (the
// first word's share includes r = 0). Draws that find no word are repeated:
// picks fall in proportion to the shares, and the draws that pick at all are
// the sum of the shares.

using SharesOfDraws = std::array<int, 51>;

SharesOfDraws sharesOfAFreshList() {
    SharesOfDraws shares{};
    shares[1] = 3;
    for (std::size_t i = 2; i <= 49; ++i) {
        shares[i] = 2;
    }
    shares[50] = 1;
    return shares;
}

SharesOfDraws sharesWithTenToNineteenSolved() {
    SharesOfDraws shares = sharesOfAFreshList();
    for (std::size_t i = 10; i <= 19; ++i) {
        shares[i] = 0;
    }
    shares[20] = 22; // its own 2/100 and the 20/100 of the ten solved words before it
    return shares;
}

// A lone unsolved word at p is picked by every start r <= p.
SharesOfDraws sharesOfOnlyWordLeftAt(std::size_t p) {
    SharesOfDraws shares{};
    shares[p] = p == 50 ? 100 : 1 + 2 * static_cast<int>(p);
    return shares;
}

SharesOfDraws sharesWithOnlyTwentyAndFortyLeft() {
    SharesOfDraws shares{};
    shares[20] = 41;
    shares[40] = 40;
    return shares;
}

struct FrequencyScenario {
    std::string name;
    std::vector<std::string> solved;
    SharesOfDraws shares;
    int picks;
};

void PrintTo(const FrequencyScenario& scenario, std::ostream* out) { *out << scenario.name; }

const std::vector<FrequencyScenario>& frequencyScenarios() {
    static const std::vector<FrequencyScenario> scenarios = {
        {"FreshList", {}, sharesOfAFreshList(), 200000},
        {"TenToNineteenSolved", wordsFromTo(10, 19), sharesWithTenToNineteenSolved(), 200000},
        {"OnlyFirstWordLeft", allWordsExcept({1}), sharesOfOnlyWordLeftAt(1), 4000},
        {"OnlyWordTwoLeft", allWordsExcept({2}), sharesOfOnlyWordLeftAt(2), 4000},
        {"OnlyWordTwentyFiveLeft", allWordsExcept({25}), sharesOfOnlyWordLeftAt(25), 4000},
        {"OnlyWordFortyNineLeft", allWordsExcept({49}), sharesOfOnlyWordLeftAt(49), 20000},
        {"OnlyLastWordLeft", allWordsExcept({50}), sharesOfOnlyWordLeftAt(50), 4000},
        {"TwoLeftBesideADuplicate", withOneWordTwice(allWordsExcept({20, 40})), sharesWithOnlyTwentyAndFortyLeft(),
         20000},
        {"OtherCategoryWordsOnly", sportWordsUpTo(49), sharesOfAFreshList(), 100000},
    };
    return scenarios;
}

const FrequencyScenario& frequencyScenario(const std::string& name) {
    for (const FrequencyScenario& scenario : frequencyScenarios()) {
        if (scenario.name == name) {
            return scenario;
        }
    }
    throw std::invalid_argument("no frequency scenario " + name);
}

// Every count must lie within six standard deviations of its exact
// expectation: loose enough that a correct picker passes for any seed, tight
// enough that the flaws below shift some count far outside. A count whose
// expectation is certain (0 or all) must match exactly.
template <typename Picker>
testing::AssertionResult picksWithTheirShares(const Picker& picker, const FrequencyScenario& scenario) {
    constexpr std::uint64_t seed = 20250611;
    constexpr double sigmas = 6.0;
    CountingSource source(seed, 100LL * scenario.picks);
    std::array<long long, 51> picked{};
    try {
        for (int i = 0; i < scenario.picks; ++i) {
            const WordPick pick = picker(words(), scenario.solved, source);
            if (pick.isListComplete()) {
                return testing::AssertionFailure() << "found the list complete";
            }
            // Indices 0 and 1 hold the same word.
            ++picked.at(std::max<std::size_t>(pick.index(), 1));
        }
    } catch (const std::exception& error) {
        return testing::AssertionFailure() << error.what();
    }

    std::ostringstream failures;
    const int totalShare = std::accumulate(scenario.shares.begin(), scenario.shares.end(), 0);
    for (std::size_t i = 1; i <= 50; ++i) {
        const double p = static_cast<double>(scenario.shares[i]) / totalShare;
        const double expected = p * scenario.picks;
        const double bound = sigmas * std::sqrt(scenario.picks * p * (1.0 - p));
        if (std::abs(static_cast<double>(picked[i]) - expected) > bound) {
            failures << "word " << i << " \"" << words()[i] << "\" picked " << picked[i] << " times, expected "
                     << expected << " +- " << bound << '\n';
        }
    }
    // Each draw picks with probability q, independently of the others, so the
    // picks fall short of q times the draws by about sqrt(picks * (1 - q)).
    const double q = totalShare / 100.0;
    const double shortfall = scenario.picks - q * static_cast<double>(source.draws());
    const double bound = sigmas * std::sqrt(scenario.picks * (1.0 - q));
    if (std::abs(shortfall) > bound) {
        failures << scenario.picks << " picks took " << source.draws() << " draws; expected a pick in " << q
                 << " of the draws\n";
    }
    if (failures.str().empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << failures.str();
}

class WordPickerFrequencies : public testing::TestWithParam<FrequencyScenario> {};

TEST_P(WordPickerFrequencies, MatchTheExactShares) { EXPECT_TRUE(picksWithTheirShares(ThePicker{}, GetParam())); }

INSTANTIATE_TEST_SUITE_P(Scenarios, WordPickerFrequencies, testing::ValuesIn(frequencyScenarios()),
                         [](const testing::TestParamInfo<FrequencyScenario>& paramInfo) {
                             return paramInfo.param.name;
                         });

// ---------------------------------------------------------------------------
// Flawed pickers, each with one mistake that is easy to make, to show that the
// checks above catch it.

enum class Flaw {
    TruncatedStart,
    RoundHalfDownStart,
    WrapsAroundFromTheEnd,
    ChainMissesTheLastIndex,
    ChainMissesIndexZero,
    CompleteAtFortyNineEntries,
    TestsCompletionBeforeDrawing,
};

struct FlawedPicker {
    Flaw flaw;

    template <typename Source>
    WordPick operator()(const WordCatalogue& catalogue, const std::vector<std::string>& solved, Source& random) const {
        const std::size_t mostEntries = flaw == Flaw::CompleteAtFortyNineEntries ? 48 : 49;
        const std::size_t firstTested = flaw == Flaw::ChainMissesIndexZero ? 1 : 0;
        const std::size_t lastTested = flaw == Flaw::ChainMissesTheLastIndex ? 49 : 50;
        const auto unsolved = [&](std::size_t i) { return _isInArray(catalogue[i], solved) < 0; };
        for (;;) {
            if (flaw == Flaw::TestsCompletionBeforeDrawing && solved.size() > mostEntries) {
                return WordPick::listComplete();
            }
            const double scaled = random.uniform() * 50.0;
            double start = std::floor(scaled + 0.5);
            if (flaw == Flaw::TruncatedStart) {
                start = std::floor(scaled);
            } else if (flaw == Flaw::RoundHalfDownStart) {
                start = std::ceil(scaled - 0.5);
            }
            const auto r = static_cast<std::size_t>(start);
            if (solved.size() > mostEntries) {
                return WordPick::listComplete();
            }
            if (r < firstTested) {
                continue;
            }
            for (std::size_t i = r; i <= lastTested; ++i) {
                if (unsolved(i)) {
                    return WordPick::wordAt(i);
                }
            }
            if (flaw == Flaw::WrapsAroundFromTheEnd) {
                for (std::size_t i = 0; i < r; ++i) {
                    if (unsolved(i)) {
                        return WordPick::wordAt(i);
                    }
                }
            }
        }
    }
};

struct FlawCase {
    const char* name;
    Flaw flaw;
    bool caughtByScriptedPicks;
    std::vector<std::string> caughtByFrequenciesOf;
};

void PrintTo(const FlawCase& flawCase, std::ostream* out) { *out << flawCase.name; }

class FlawedPickers : public testing::TestWithParam<FlawCase> {};

TEST_P(FlawedPickers, AreRejected) {
    const FlawedPicker picker{GetParam().flaw};
    if (GetParam().caughtByScriptedPicks) {
        EXPECT_FALSE(picksAsScripted(picker));
    }
    for (const std::string& scenario : GetParam().caughtByFrequenciesOf) {
        EXPECT_FALSE(picksWithTheirShares(picker, frequencyScenario(scenario))) << scenario;
    }
}

// Rounding half down differs from rounding half up only where u * 50 ends in
// exactly .5, which a random sample all but never hits: only the scripted
// ties can see it.
INSTANTIATE_TEST_SUITE_P(
    Flaws, FlawedPickers,
    testing::Values(
        FlawCase{"TruncatedStart", Flaw::TruncatedStart, true, {"FreshList", "OnlyFirstWordLeft"}},
        FlawCase{"RoundHalfDownStart", Flaw::RoundHalfDownStart, true, {}},
        FlawCase{"WrapsAroundFromTheEnd",
                 Flaw::WrapsAroundFromTheEnd,
                 true,
                 {"OnlyFirstWordLeft", "OnlyWordTwentyFiveLeft", "TwoLeftBesideADuplicate"}},
        FlawCase{"ChainMissesTheLastIndex", Flaw::ChainMissesTheLastIndex, true, {"FreshList", "OnlyLastWordLeft"}},
        FlawCase{"ChainMissesIndexZero", Flaw::ChainMissesIndexZero, true, {"FreshList", "OnlyFirstWordLeft"}},
        FlawCase{"CompleteAtFortyNineEntries",
                 Flaw::CompleteAtFortyNineEntries,
                 true,
                 {"OtherCategoryWordsOnly", "TwoLeftBesideADuplicate"}},
        FlawCase{"TestsCompletionBeforeDrawing", Flaw::TestsCompletionBeforeDrawing, true, {}}),
    [](const testing::TestParamInfo<FlawCase>& paramInfo) { return std::string(paramInfo.param.name); });

// ---------------------------------------------------------------------------

TEST(WordPicker, FindsTheFirstEqualEntryExactly) {
    struct Case {
        std::string_view word;
        std::vector<std::string> list;
        double expected;
    };
    const Case cases[] = {
        {"hund", {}, -1.0},
        {"hund", {"katze", "hund", "hund"}, 1.0},
        {"hund", {"hund", "katze"}, 0.0},
        {"Hund", {"hund"}, -1.0},
        {"hund", {"Hund", "HUND", "hund "}, -1.0},
        {"hun", {"hund"}, -1.0},
        {"hund", {"hun", "hunde"}, -1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_isInArray(c.word, c.list), c.expected) << '"' << c.word << '"';
    }
}

// Playing a category through: every puzzle gets a word not solved before,
// and once all fifty are solved the picker reports the list complete.
// Every category of the program.
class CatalogueRun : public testing::TestWithParam<const Category*> {};

TEST_P(CatalogueRun, PicksEveryWordOnceThenReportsCompletion) {
    const WordCatalogue& catalogue = GetParam()->words();
    Random random(7);
    std::vector<std::string> solved;
    while (solved.size() < 50) {
        const WordPick pick = pickWord(catalogue, solved, random);
        ASSERT_FALSE(pick.isListComplete()) << "after " << solved.size() << " words";
        const std::string word(catalogue[pick.index()]);
        ASSERT_LT(_isInArray(word, solved), 0) << '"' << word << "\" was solved already";
        solved.push_back(word);
    }
    EXPECT_TRUE(pickWord(catalogue, solved, random).isListComplete());
}

std::vector<const Category*> everyCategory() {
    std::vector<const Category*> list;
    for (const Category& c : categories()) list.push_back(&c);
    return list;
}

INSTANTIATE_TEST_SUITE_P(AllCategories, CatalogueRun, testing::ValuesIn(everyCategory()),
                         [](const testing::TestParamInfo<const Category*>& paramInfo) {
                             return std::string(paramInfo.param->solvedKey);
                         });

} // namespace
} // namespace plonkaro
