#pragma once

#include <string>

namespace plonkaro {

// The decimal text of a number as the program shows and reads it: the
// fewest significant digits that read back as the same double, without a
// trailing ".0", in exponent form from 1e21 on and below 1e-6: "12.7",
// "-5", "1e+21", "1e-7", "NaN", "Infinity". -0 is "0".
std::string numberText(double value);

// The whole part of a number in plain decimal, never with an exponent:
// the same significant digits as numberText, padded with zeros
// (1e21 -> "1000000000000000000000"). "NaN", "Infinity" and "-Infinity"
// for the values that have no digits.
std::string wholeNumberText(double value);

} // namespace plonkaro
