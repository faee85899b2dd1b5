/*
 * Checks the three-way merge of a single stored value, held as JSON text: from the value both
 * sides started with, ours and the late one, it expects one merged text.
 */
#include "platform/store/browser/LateDocumentMerge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

TEST(LateDocumentMerge, EachSideKeepsWhatItChanged) {
    // An empty optional is an absent value, unlike the text "null": a null in ours is a reset and
    // beats theirs, while a default written over an absent base yields to a value in theirs.
    struct Case {
        const char* what;
        std::optional<std::string> base;
        std::string ours;
        std::optional<std::string> theirs;
        std::optional<std::string> merged;
    };
    // Numbers changed on both sides give theirs + (ours - base): 250 + (130 - 100) = 280, and 250
    // + (40 - 100) = 190. Words we appended follow theirs, unless already there.
    const std::vector<Case> cases = {
        {"only ours changed", "1", "2", "1", "2"},
        {"only theirs changed", "1", "1", "5", "5"},
        {"both the same", "1", "7", "7", "7"},
        {"a default over an absent value, theirs set", std::nullopt, "0", "500", "500"},
        {"a default over an absent value, theirs absent", std::nullopt, "0", std::nullopt, "0"},
        {"a text both changed", R"("an")", R"("aus")", R"("x")", R"("x")"},
        {"numbers both changed: our change added to theirs", "100", "130", "250", "280"},
        {"a number taken down by a reset", "100", "40", "250", "190"},
        {"numbers from no number: theirs", "null", "30", "250", "250"},
        {"lists both appended to", R"(["a"])", R"(["a","b"])", R"(["a","c"])", R"(["a","c","b"])"},
        {"a list appended to, the late one holds it already", R"(["a"])", R"(["a","b"])", R"(["b","a"])",
         R"(["b","a"])"},
        {"an empty list written as a default", std::nullopt, "[]", R"(["a"])", R"(["a"])"},
        {"a reset (null) since the start stands", R"(["a"])", "null", R"(["a","c"])", "null"},
        {"unreadable text on one side: theirs", "1", "2", "{", "{"},
        {"a value nested too deep: theirs", "[]", std::string(1000, '[') + std::string(1000, ']'), "[1]", "[1]"},
    };
    for (const Case& c : cases) {
        // A mismatch names its row and the remaining rows still run.
        EXPECT_EQ(mergeLateValue(c.base, c.ours, c.theirs), c.merged) << c.what;
    }
}

} // namespace
} // namespace plonkaro
