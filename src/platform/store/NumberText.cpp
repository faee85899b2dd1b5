#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace plonkaro {
namespace {

// A positive finite number as digits d1 d2 … dk and the place of the
// decimal point: value = 0.d1d2…dk × 10^point, with k as small as a
// round trip allows.
struct Decimal {
    std::string digits;
    int point;
};

Decimal shortestDecimal(double positive) {
    // to_chars without a precision gives the shortest round-trip form,
    // here as "d.ddde±x".
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, positive, std::chars_format::scientific).ptr;
    const std::string text(buffer, end);
#else
    // A library without to_chars for double (the browser build's): the
    // fewest digits, correctly rounded, that read back as the same number.
    int length = 0;
    for (int precision = 0; precision <= 17; ++precision) {
        length = std::snprintf(buffer, sizeof buffer, "%.*e", precision, positive);
        if (std::strtod(buffer, nullptr) == positive) break;
    }
    const std::string text(buffer, static_cast<size_t>(length));
#endif
    const auto e = text.find('e');
    Decimal result;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') result.digits += text[i];
    }
    result.point = std::atoi(text.c_str() + e + 1) + 1;
    return result;
}

std::string nonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

} // namespace

std::string numberText(double value) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    if (value == 0) return "0";
    if (value < 0) return "-" + numberText(-value);

    const Decimal decimal = shortestDecimal(value);
    const std::string& digits = decimal.digits;
    const int k = static_cast<int>(digits.size());
    const int n = decimal.point;
    if (k <= n && n <= 21) return digits + std::string(static_cast<size_t>(n - k), '0');
    if (0 < n && n <= 21) return digits.substr(0, static_cast<size_t>(n)) + "." + digits.substr(static_cast<size_t>(n));
    if (-6 < n && n <= 0) return "0." + std::string(static_cast<size_t>(-n), '0') + digits;

    const int exponent = n - 1;
    std::string text = digits.substr(0, 1);
    if (k > 1) text += "." + digits.substr(1);
    return text + (exponent < 0 ? "e-" : "e+") + std::to_string(std::abs(exponent));
}

std::string wholeNumberText(double value) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    const double whole = std::trunc(value);
    if (whole == 0) return "0";
    if (whole < 0) return "-" + wholeNumberText(-whole);
    // A whole number needs no digits after the point, so its shortest
    // digits all lie before it (k <= point).
    const Decimal decimal = shortestDecimal(whole);
    return decimal.digits + std::string(static_cast<size_t>(decimal.point) - decimal.digits.size(), '0');
}

} // namespace plonkaro
