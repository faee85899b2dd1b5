#include "Readings.h"

#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <version>

namespace plonkaro {
namespace {

// The length of the white space character (UTF-8) that starts at text[at],
// or 0: the white space that the integer reading skips before the number
// (tab, line feed, vertical tab, form feed, carriage return, space, the
// Unicode space separators, line and paragraph separator, byte order mark).
size_t whiteSpaceLength(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
    const unsigned first = byte(0);
    if (first == ' ' || (first >= 0x09 && first <= 0x0D)) return 1;
    if (first == 0xC2 && byte(1) == 0xA0) return 2;                    // U+00A0
    if (first == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3; // U+1680
    if (first == 0xE2 && byte(1) == 0x80) {
        const unsigned third = byte(2);
        if ((third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF)
            return 3; // U+2000-200A, 2028, 2029, 202F
    }
    if (first == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3; // U+205F
    if (first == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3; // U+3000
    if (first == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return 3; // U+FEFF
    return 0;
}

// The leading decimal integer of a text after its white space, with its
// sign, rounded to the nearest double as the digits say.
std::optional<double> leadingInteger(std::string_view text) {
    size_t at = 0;
    while (size_t length = whiteSpaceLength(text, at)) at += length;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const size_t first = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == first) return std::nullopt;

    double magnitude = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(text.data() + first, text.data() + at, magnitude);
    if (error == std::errc::result_out_of_range) magnitude = std::numeric_limits<double>::infinity();
#else
    // A library without from_chars for double (the browser build's): strtod
    // rounds the same way and gives HUGE_VAL, an infinity, when out of range.
    const std::string digits(text.substr(first, at - first));
    magnitude = std::strtod(digits.c_str(), nullptr);
#endif
    if (magnitude == 0) return 0.0; // "-0" reads as 0, not as -0
    return negative ? -magnitude : magnitude;
}

} // namespace

bool isSet(const std::optional<Json>& value) {
    if (!value) return false;
    switch (value->type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return false;
    case Json::value_t::boolean:
        return value->get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: {
        const double number = value->get<double>();
        return number != 0 && !std::isnan(number);
    }
    case Json::value_t::string:
        return !value->get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
    case Json::value_t::binary:
        return true;
    }
    return true;
}

std::string textForm(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        // Every stored number is a double, however the JSON text spelled it.
        return numberText(value.get<double>());
    case Json::value_t::string:
        return value.get<std::string>();
    case Json::value_t::array: {
        std::string text;
        for (size_t i = 0; i < value.size(); ++i) {
            if (i > 0) text += ',';
            text += textForm(value[i]);
        }
        return text;
    }
    case Json::value_t::object:
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    case Json::value_t::binary:
    case Json::value_t::discarded:
        return "";
    }
    return "";
}

std::optional<double> readInt(const std::optional<Json>& value) {
    if (!value || value->is_null()) return std::nullopt;
    return leadingInteger(textForm(*value));
}

std::optional<double> readPlain(const std::optional<Json>& value) {
    if (!value || !value->is_number()) return std::nullopt;
    const double number = value->get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<std::vector<std::string>> readTextList(const std::optional<Json>& value) {
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(value->size());
    for (const Json& item : *value) {
        if (!item.is_string()) return std::nullopt;
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

std::string formatWhole(double value) { return wholeNumberText(value); }

} // namespace plonkaro
