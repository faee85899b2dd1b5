/*
 * Checks what isSet, textForm, readInt, readPlain and readTextList make of a value. One table of
 * cases feeds two tests: the first writes the values to a SQLite file and reads them from a
 * reopened store, the second hands them over straight from memory. The remaining tests cover the
 * integer reading of texts, the writing of whole numbers, and the two together.
 */
#include "StoreTestSupport.h"

#include "platform/store/Readings.h"
#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <cmath>
#include <limits>

namespace plonkaro {
namespace {

using test_support::TempFolder;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// This list and the two functions after it hold the same 10000 words as Json, as plain texts and
// as one joined text. The row for the long list compares them, so a change to one has to be made
// in all three.
Json manyWords() {
    Json words = Json::array();
    for (int i = 0; i < 10000; ++i) words.push_back("wort" + std::to_string(i));
    return words;
}

std::vector<std::string> manyWordTexts() {
    std::vector<std::string> words;
    for (int i = 0; i < 10000; ++i) words.push_back("wort" + std::to_string(i));
    return words;
}

std::string manyWordsText() {
    std::string text;
    // The comma goes before every word but the first, as in "wort0,wort1".
    for (int i = 0; i < 10000; ++i) text += (i ? ",wort" : "wort") + std::to_string(i);
    return text;
}

// Every kind of value a store may hold, and what each reading makes of it.
struct ReadingCase {
    // Also the key the value is stored under, so two rows with the same name would overwrite each
    // other.
    const char* name;
    std::optional<Json> written; // nullopt: the key is never written
    bool set;
    std::string text; // the text form; unused when absent
    // A double, because the reading can go past the range of the integer types, as 1e20 does.
    std::optional<double> integer;
    // Given only for finite values that are numbers themselves: the text "42" has an integer
    // reading of 42 but no plain one.
    std::optional<double> plain;
    // Given only for an array whose items are all texts. An empty array gives an empty list, which
    // is not the same as none.
    std::optional<std::vector<std::string>> list;
};

std::vector<ReadingCase> readingCases() {
    using List = std::vector<std::string>;
    // The integer column follows from the text column: 1e20 is written out and reads as 1e20,
    // while 1e21 becomes "1e+21" and reads as 1, up to the e. In the same way 1e-7 reads as 1, and
    // the list of 1 and 2 becomes "1,2" and reads as 1. What counts as set goes by the value
    // instead: the number 0 and the empty text do not, the text "0" and the empty list do.
    return {
        {"absent", std::nullopt, false, "", std::nullopt, std::nullopt, std::nullopt},
        {"null", Json(nullptr), false, "null", std::nullopt, std::nullopt, std::nullopt},
        {"false", Json(false), false, "false", std::nullopt, std::nullopt, std::nullopt},
        {"true", Json(true), true, "true", std::nullopt, std::nullopt, std::nullopt},
        {"zero", Json(0), false, "0", 0.0, 0.0, std::nullopt},
        {"zero as a real", Json(0.0), false, "0", 0.0, 0.0, std::nullopt},
        {"minus five", Json(-5), true, "-5", -5.0, -5.0, std::nullopt},
        {"twelve point seven", Json(12.7), true, "12.7", 12.0, 12.7, std::nullopt},
        {"minus twelve point seven", Json(-12.7), true, "-12.7", -12.0, -12.7, std::nullopt},
        {"a half", Json(0.5), true, "0.5", 0.0, 0.5, std::nullopt},
        {"1e308", Json(1e308), true, "1e+308", 1.0, 1e308, std::nullopt},
        {"1e21", Json(1e21), true, "1e+21", 1.0, 1e21, std::nullopt},
        {"1e20", Json(1e20), true, "100000000000000000000", 1e20, 1e20, std::nullopt},
        {"1e-7", Json(1e-7), true, "1e-7", 1.0, 1e-7, std::nullopt},
        {"NaN written", Json(kNaN), false, "null", std::nullopt, std::nullopt, std::nullopt},
        {"infinity written", Json(kInfinity), false, "null", std::nullopt, std::nullopt, std::nullopt},
        {"empty text", Json(""), false, "", std::nullopt, std::nullopt, std::nullopt},
        {"abc", Json("abc"), true, "abc", std::nullopt, std::nullopt, std::nullopt},
        {"-5abc", Json("-5abc"), true, "-5abc", -5.0, std::nullopt, std::nullopt},
        {"text of a number", Json("42"), true, "42", 42.0, std::nullopt, std::nullopt},
        {"text 0", Json("0"), true, "0", 0.0, std::nullopt, std::nullopt},
        {"text an", Json("an"), true, "an", std::nullopt, std::nullopt, std::nullopt},
        {"empty list", Json::array(), true, "", std::nullopt, std::nullopt, List{}},
        {"list of a", Json::array({"a"}), true, "a", std::nullopt, std::nullopt, List{"a"}},
        {"list of 7", Json::array({"7"}), true, "7", 7.0, std::nullopt, List{"7"}},
        {"list of 1 and 2", Json::array({1, 2}), true, "1,2", 1.0, std::nullopt, std::nullopt},
        {"list of a text and a number", Json::array({"a", 1}), true, "a,1", std::nullopt, std::nullopt, std::nullopt},
        {"list holding null", Json::array({nullptr}), true, "null", std::nullopt, std::nullopt, std::nullopt},
        {"list of 10000 words", manyWords(), true, manyWordsText(), std::nullopt, std::nullopt, manyWordTexts()},
        {"object", Json{{"a", 1}}, true, "{\"a\":1}", std::nullopt, std::nullopt, std::nullopt},
    };
}

// Compares all readings of one value with its row. An absent value has no text form, so that check
// is left out for it; the other readings take the optional itself and must cope with nothing being
// there.
void expectReadings(const ReadingCase& c, const std::optional<Json>& value) {
    EXPECT_EQ(isSet(value), c.set);
    if (value) {
        EXPECT_EQ(textForm(*value), c.text);
    }
    EXPECT_EQ(readInt(value), c.integer);
    EXPECT_EQ(readPlain(value), c.plain);
    EXPECT_EQ(readTextList(value), c.list);
}

// The readings are taken of what the store gives back, so that each row
// also shows the value surviving its trip through the file.
TEST(Readings, OfEveryKindOfStoredValue) {
    TempFolder dir;
    const auto cases = readingCases();
    {
        // The inner block closes this store before the next one is opened, so the values checked
        // below come out of the file and not from what the first store held.
        Store store(openSqliteBackend(dir / "store.db"));
        for (const auto& c : cases) {
            if (c.written) store.write(c.name, *c.written);
        }
    }
    Store store(openSqliteBackend(dir / "store.db"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectReadings(c, store.read(c.name));
    }
}

// Values that never went through the store: a NaN in memory is not yet null.
TEST(Readings, OfValuesInMemory) {
    for (const auto& c : readingCases()) {
        // The table gives NaN and infinity the readings of null, which they become only by being
        // stored, so they are left out here and checked below. The kind is tested first because
        // get<double>() throws on a text or a list.
        if (!c.written || (c.written->is_number_float() && !std::isfinite(c.written->get<double>()))) continue;
        SCOPED_TRACE(c.name);
        expectReadings(c, c.written);
    }
    const std::optional<Json> nan = Json(kNaN);
    EXPECT_FALSE(isSet(nan));
    EXPECT_EQ(textForm(*nan), "NaN");
    EXPECT_EQ(readInt(nan), std::nullopt);
    EXPECT_EQ(readPlain(nan), std::nullopt);
    const std::optional<Json> infinity = Json(-kInfinity);
    // Infinity counts as set and NaN does not, though neither has an integer or a plain reading.
    EXPECT_TRUE(isSet(infinity));
    EXPECT_EQ(textForm(*infinity), "-Infinity");
    EXPECT_EQ(readInt(infinity), std::nullopt);
    EXPECT_EQ(readPlain(infinity), std::nullopt);
}

// The reading skips leading white space, takes at most one sign, then decimal digits up to the
// first other character. "-12.9" gives -12, while ".5" and "- 3" give nothing because no digit
// stands where one is needed. Too many digits give infinity, not an absent reading.
TEST(Readings, IntegerReadingOfTexts) {
    struct Case {
        std::string text;
        std::optional<double> integer;
    };
    const Case cases[] = {
        {"+3", 3.0},
        {"-0", 0.0},
        {"  42x", 42.0},
        {"\t\r\n\v\f7", 7.0},
        {"\xC2\xA0"
         "8",
         8.0}, // no-break space
        {"\xE3\x80\x80"
         "9",
         9.0}, // ideographic space
        {"\xE2\x80\xA8"
         "6",
         6.0}, // line separator
        {"\xEF\xBB\xBF"
         "4",
         4.0}, // byte order mark
        {"1e+308", 1.0},
        {"12.9", 12.0},
        {"-12.9", -12.0},
        {"007", 7.0},
        {"0x10", 0.0}, // decimal only: the 0 before the x
        {"100000000000000000000", 1e20},
        {"-1234567890123456789012345", -1234567890123456789012345.0},
        {"9007199254740993", 9007199254740992.0}, // rounded as a double holds it
        {"1" + std::string(400, '0'), kInfinity},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"- 3", std::nullopt},
        {"+-3", std::nullopt},
        {".5", std::nullopt},
        {"\xEF\xBC\x99", std::nullopt}, // a full-width digit is not a digit
        {"x42", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        const auto result = readInt(Json(c.text));
        EXPECT_EQ(result, c.integer);
        // 0.0 and -0.0 compare equal, so the sign needs its own check; "-0" is the row that
        // depends on it.
        if (result && *result == 0) {
            EXPECT_FALSE(std::signbit(*result)) << "negative zero";
        }
    }
}

// Unlike textForm, formatWhole has no exponent form at 1e21 and writes out the digits. Fractions
// are cut towards zero, so -12.7 gives "-12", and -0.5 gives "0" without a sign.
TEST(Readings, FormatWhole) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {23, "23"},
        {-100, "-100"},
        {0, "0"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {1e21, "1000000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {9007199254740992.0, "9007199254740992"},
        {12.7, "12"},
        {-12.7, "-12"},
        {-0.5, "0"},
        {kNaN, "NaN"},
        {kInfinity, "Infinity"},
        {-kInfinity, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatWhole(c.value), c.text) << "value " << c.value;
}

// The readings meet the values the program's own writers produce: the
// integer reading gives a stored whole number back unchanged.
TEST(Readings, IntegerReadingOfWholeNumbersIsTheNumber) {
    // All of these are below 1e21 in size. From there on the text form of a number has an
    // exponent, and the reading of the number itself would stop at it: 1e21 reads as 1.
    const double wholes[] = {0, 1, -1, 49, 50, -100, 123456, -987654321, 9007199254740992.0, 1e20, -1e20};
    for (double whole : wholes) {
        EXPECT_EQ(readInt(Json(whole)), whole) << formatWhole(whole);
        EXPECT_EQ(readInt(Json(formatWhole(whole))), whole) << formatWhole(whole);
    }
}

} // namespace
} // namespace plonkaro
