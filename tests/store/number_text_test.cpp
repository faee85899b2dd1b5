/*
 * Checks the text that textForm gives for numbers held as Json. One table fixes the exact spelling
 * of chosen values, a second test does the same for integer kinds, and a random sweep checks that
 * the text parses back to the same double with no digit to spare.
 */
#include "platform/store/Readings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace plonkaro {
namespace {

TEST(NumberText, FormsOfNumbers) {
    struct Case {
        double value;
        const char* text;
    };
    // The form changes at two places: 1e20 is written out and 1e21 takes an exponent, 1e-6 is
    // written out and 1e-7 is not.
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-5, "-5"},
        {12.7, "12.7"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {-2.0 / 3, "-0.6666666666666666"},
        {100, "100"},
        {123.456, "123.456"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {999999999999999900000.0, "999999999999999900000"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {-1e21, "-1e+21"},
        {1e308, "1e+308"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {1e-6, "0.000001"},
        {0.000123, "0.000123"},
        {1.5e-6, "0.0000015"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {-1e-7, "-1e-7"},
        {5e-324, "5e-324"},
        {9007199254740992.0, "9007199254740992"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(textForm(Json(c.value)), c.text) << "value " << c.value;
}

// JSON text may spell a number as an integer; it is the same double.
TEST(NumberText, IntegersAreTakenAsDoubles) {
    EXPECT_EQ(textForm(Json(5)), "5");
    EXPECT_EQ(textForm(Json(-5LL)), "-5");
    // 18446744073709551615 rounds to 2^64 as a double; the shortest digits for that are
    // 18446744073709552, filled up with zeros.
    EXPECT_EQ(textForm(Json(std::numeric_limits<std::uint64_t>::max())), "18446744073709552000");
    // Too long for a 64-bit integer, so the parser itself makes it a double.
    EXPECT_EQ(textForm(Json::parse("12345678901234567890123")), "1.2345678901234568e+22");
}

// The significant digits of a text form (no sign, point, exponent, or zeros
// at either end).
std::string significantDigits(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c == 'e') break;
        if (c >= '0' && c <= '9') digits += c;
    }
    // "0.00012" was collected as 000012 and ends as 12; "100" ends as 1. A zero has no digit left
    // and gives an empty text.
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "";
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// Over doubles of every magnitude: the text reads back as the very same
// double, and one significant digit fewer could not have done so.
TEST(NumberText, ShortestTextThatReadsBack) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        // Random bits taken as a double reach very large and very small exponents alike; the fixed
        // seed makes a failure repeatable.
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        if (i % 2) value = std::round(value / std::pow(10.0, static_cast<int>(random() % 20))); // whole numbers too

        const std::string text = textForm(Json(value));
        SCOPED_TRACE(text);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value);
        ASSERT_EQ(text.find(".0e"), std::string::npos);
        // With an exponent the last character belongs to it, as in 1.5e-10, so only plain decimals
        // are held to this.
        if (text.find('.') != std::string::npos && text.find('e') == std::string::npos) {
            ASSERT_NE(text.back(), '0');
        }

        const size_t digits = significantDigits(text).size();
        if (digits > 1) {
            char shorter[64];
            // %e prints one digit before the point plus the precision, hence digits - 2: 0.25 has
            // two digits, prints here as 2e-01 and reads back as 0.2. A single digit would make
            // the precision negative.
            std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits) - 2, value);
            ASSERT_NE(std::strtod(shorter, nullptr), value) << "also reads back: " << shorter;
        }
    }
}

} // namespace
} // namespace plonkaro
