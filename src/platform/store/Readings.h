#pragma once

#include "Store.h"

#include <optional>
#include <string>
#include <vector>

namespace plonkaro {

// The three ways the program reads a stored value, and the text forms
// they rest on.

// Set test: not set when absent, null, false, the number 0, not-a-number or
// the empty text; any list, even an empty one, counts as set. Anything else
// (true, an object) counts as set.
bool isSet(const std::optional<Json>& value);

// The text form of a value: a number as the shortest text that reads back
// as the same number, with an exponent from 1e21 on ("12.7", "1e+308",
// "-5", "1e-7" below 1e-6, "0" for -0, "NaN", "Infinity"); a text as it
// stands; a list as the text forms of its items joined with ","; true/false
// as "true"/"false"; null as "null"; an object as its JSON text.
std::string textForm(const Json& value);

// Integer reading: the leading integer, with its sign, of the value's text
// form after leading white space: 12.7 -> 12, "-5abc" -> -5, 1e308 -> 1
// (its text form is "1e+308"), ["7"] -> 7. nullopt (not-a-number) when
// absent, null, or when the text form has no leading integer ("abc", true).
// The result is a whole number held as a double, as large as the text says
// ("100000000000000000000" -> 1e20; more digits than a double can hold give
// infinity); "-0" gives 0. The white space skipped is tab, line feed,
// vertical tab, form feed, carriage return, space, the Unicode space
// separators, the line and paragraph separators and the byte order mark.
std::optional<double> readInt(const std::optional<Json>& value);

// Plain reading: the stored number taken directly into arithmetic; nullopt
// (not-a-number) for anything that is not a finite number.
std::optional<double> readPlain(const std::optional<Json>& value);

// A solved list: the list of texts, or nullopt when the value is not a list
// of texts (absent, null, a number, a list holding a non-text).
std::optional<std::vector<std::string>> readTextList(const std::optional<Json>& value);

// A whole number in plain decimal, without fraction or exponent: 23 -> "23",
// -100 -> "-100", 1e20 -> "100000000000000000000". Not-a-number -> "NaN",
// infinities -> "Infinity" / "-Infinity"; a fraction is dropped (toward 0).
std::string formatWhole(double value);

} // namespace plonkaro
