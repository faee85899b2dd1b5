/*
 * Turns a set of tables into one text with a checked header, and back. Encoding dumps the body
 * first, because the header states its length and checksum. Decoding cuts the header off field by
 * field from a shrinking view, then compares length, checksum and shape in that order. The first
 * mismatch ends it with a reason in problem and no document.
 */
#include "StoreDocument.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>

namespace plonkaro {
namespace {

constexpr std::string_view kMagic = "plonkaro-store ";

// The bytes are taken as unsigned, since a negative char would spread its sign over the upper bits
// of the hash. The product wraps at 64 bits.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string hex(std::uint64_t value) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

// Reads an unsigned number up to the given separator; advances past it.
template <typename Number>
bool readField(std::string_view& rest, char separator, int base, Number& value) {
    // An empty field fails like a missing separator. The number must also reach right up to the
    // separator: "12x " stops at the x and is refused.
    const std::size_t end = rest.find(separator);
    if (end == std::string_view::npos || end == 0) return false;
    const auto [at, ec] = std::from_chars(rest.data(), rest.data() + end, value, base);
    if (ec != std::errc{} || at != rest.data() + end) return false;
    rest.remove_prefix(end + 1);
    return true;
}

} // namespace

// Sequence 7 with the table "store" holding "1" under "a" gives the body {"store":{"a":"1"}}, so
// the header reads "plonkaro-store 7 19 ", then 16 hex digits and a line feed.
std::string encodeStoreDocument(const StoreDocument& document) {
    nlohmann::json body = nlohmann::json::object();
    for (const auto& [table, rows] : document.tables) {
        nlohmann::json& out = body[table];
        out = nlohmann::json::object();
        for (const auto& [key, text] : rows) out[key] = text;
    }
    // Length and checksum are taken from this text, after bytes that are not UTF-8 were replaced,
    // so they match what is written.
    const std::string bodyText = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return std::string(kMagic) + std::to_string(document.sequence) + " " + std::to_string(bodyText.size()) + " " +
           hex(fnv1a(bodyText)) + "\n" + bodyText;
}

std::optional<StoreDocument> decodeStoreDocument(const std::string& text, std::string& problem) {
    std::string_view rest = text;
    if (rest.substr(0, kMagic.size()) != kMagic) {
        problem = "it is not a store document";
        return std::nullopt;
    }
    rest.remove_prefix(kMagic.size());
    StoreDocument document;
    std::size_t length = 0;
    std::uint64_t checksum = 0;
    if (!readField(rest, ' ', 10, document.sequence) || !readField(rest, ' ', 10, length) ||
        !readField(rest, '\n', 16, checksum)) {
        problem = "its header is damaged";
        return std::nullopt;
    }
    if (rest.size() != length) {
        problem = "it is " + std::to_string(rest.size()) + " bytes long instead of " + std::to_string(length);
        return std::nullopt;
    }
    if (fnv1a(rest) != checksum) {
        problem = "its checksum does not match";
        return std::nullopt;
    }
    // A failed parse gives a discarded value, which is no object either, so the next test catches
    // both.
    const nlohmann::json body = nlohmann::json::parse(rest, nullptr, /*allow_exceptions=*/false);
    if (!body.is_object()) {
        problem = "its body is not a table of tables";
        return std::nullopt;
    }
    for (const auto& [table, rows] : body.items()) {
        if (!rows.is_object()) {
            problem = "its table " + table + " is not a table";
            return std::nullopt;
        }
        // Taken before the rows are read, so a table without rows is kept too.
        auto& into = document.tables[table];
        for (const auto& [key, value] : rows.items()) {
            if (!value.is_string()) {
                problem = "its value of \"" + key + "\" is not a text";
                return std::nullopt;
            }
            into.emplace(key, value.get<std::string>());
        }
    }
    return document;
}

} // namespace plonkaro
